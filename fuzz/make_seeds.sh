#!/usr/bin/env bash
# Writes the small seed corpus of the fuzz harnesses into fuzz/corpus/{wav,formats,bank}: a few
# tiny valid files in the encodings and formats a user may drop, and near-valid ones (a header
# that claims more data than follows, a missing data chunk, odd chunks). The output is
# committed; rerun this only to change the seeds. Needs python3, sox and ffmpeg.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wav="$here/corpus/wav"
formats="$here/corpus/formats"
bank="$here/corpus/bank"
mkdir -p "$wav" "$formats" "$bank"

# Encodings through sox: 10 ms of tone each.
tone() { sox -q -n -r "$1" -c "$2" "${@:4}" "$wav/$3" synth 0.004 sine 440 vol 0.5; }
tone 24000 1 pcm16_mono_24k.wav -b 16 -e signed-integer
tone 44100 2 pcm16_stereo_44k.wav -b 16 -e signed-integer
tone 8000 1 pcm8_mono_8k.wav -b 8 -e unsigned-integer
tone 48000 1 pcm24_mono_48k.wav -b 24 -e signed-integer
tone 22050 3 float32_3ch_22k.wav -b 32 -e floating-point
tone 8000 1 ulaw_8k.wav -e u-law
tone 8000 1 imaadpcm_8k.wav -e ima-adpcm
tone 8000 1 msadpcm_8k.wav -e ms-adpcm

# The other formats, 10 ms of tone each: the containers through sox (without dither, so that a
# rerun gives the same samples; its AIFF files keep a comment chunk with the time they were
# written), AIFF-C's other encodings, the lossy codecs and ALAC through ffmpeg (without its
# encoder tag and metadata, so that a rerun gives the same bytes).
sox_tone() { sox -q -D -n -r "$1" -c "$2" "${@:4}" "$formats/$3" synth 0.01 sine 440 vol 0.5; }
sox_tone 44100 1 pcm16_mono_44k.flac -b 16
sox_tone 48000 2 pcm24_stereo_48k.flac -b 24
sox_tone 22050 1 pcm16_mono_22k.aiff -b 16
sox_tone 8000 2 pcm8_stereo_8k.aif -b 8
sox_tone 22050 1 aifc_pcm16_mono_22k.aiff -b 16 -t aifc
sox_tone 8000 1 pcm16_mono_8k.caf -b 16
sox_tone 8000 1 float32_mono_8k.caf -b 32 -e floating-point
sox_tone 22050 2 pcm16_stereo_22k.w64 -b 16
ff_tone() {
  ffmpeg -hide_banner -loglevel error -y -f lavfi \
    -i "sine=frequency=440:sample_rate=$1:duration=0.01" -ac "$2" -bitexact -map_metadata -1 \
    "${@:4}" "$formats/$3"
}
ff_tone 8000 1 aifc_ulaw_8k.aiff -c:a pcm_mulaw
ff_tone 8000 2 aifc_sowt_stereo_8k.aiff -c:a pcm_s16le
ff_tone 44100 1 alac_flags_0_mono_44k.caf -c:a alac
# ffmpeg leaves ALAC's format flags at 0 where they give the source's bit depth (1: 16 bits), and
# libsndfile refuses that; the copy with the flag set reaches the ALAC decoder.
/usr/bin/env python3 - "$formats" <<'PY'
import struct, sys
src = open(f"{sys.argv[1]}/alac_flags_0_mono_44k.caf", "rb").read()
desc = src.index(b"desc")
flags = desc + 12 + 8 + 4  # tag, size, sample rate, format id
open(f"{sys.argv[1]}/alac_16bit_mono_44k.caf", "wb").write(
    src[:flags] + struct.pack(">I", 1) + src[flags + 4:])
PY
ff_tone 48000 1 vorbis_mono_48k.ogg -c:a libvorbis -q:a 0
ff_tone 48000 1 opus_mono_48k.opus -c:a libopus -b:a 16k
ff_tone 44100 1 xing_mono_44k.mp3 -c:a libmp3lame -b:a 32k -id3v2_version 0
ff_tone 44100 1 no_xing_mono_44k.mp3 -c:a libmp3lame -b:a 32k -id3v2_version 0 -write_xing 0
ff_tone 22050 2 id3_no_xing_stereo_22k.mp3 -c:a libmp3lame -b:a 32k -id3v2_version 3 \
  -write_xing 0

/usr/bin/env python3 - "$wav" "$bank" <<'PY'
import struct, sys
wav, bank = sys.argv[1], sys.argv[2]

def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad

def fmt(channels, rate, bits, tag=1):
    align = channels * bits // 8
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, (rate * align) & 0xFFFFFFFF,
                                             align & 0xFFFF, bits))

def riff(*chunks, size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if size is None else size) + body

samples = struct.pack("<16h", *[(i * 2000) - 16000 for i in range(16)])
files = {
    "canonical.wav": riff(fmt(1, 24000, 16), chunk(b"data", samples)),
    "empty_data.wav": riff(fmt(1, 24000, 16), chunk(b"data", b"")),
    # The data chunk claims 1 MB; 32 bytes follow.
    "data_longer_than_file.wav": riff(fmt(1, 24000, 16))
        + b"data" + struct.pack("<I", 1_000_000) + samples,
    "no_data_chunk.wav": riff(fmt(2, 44100, 16)),
    "list_before_data.wav": riff(fmt(1, 11025, 16),
        chunk(b"LIST", b"INFOINAM" + struct.pack("<I", 3) + b"ab\0\0"), chunk(b"data", samples)),
    "odd_fact_chunk.wav": riff(fmt(1, 24000, 16), chunk(b"fact", b"\x10\0\0"),
        chunk(b"data", samples)),
    "riff_size_zero.wav": riff(fmt(1, 24000, 16), chunk(b"data", samples), size=0),
    "rate_1hz.wav": riff(fmt(1, 1, 16), chunk(b"data", samples)),
    "channels_65535.wav": riff(fmt(65535, 24000, 16), chunk(b"data", samples)),
}
# WAVE_FORMAT_EXTENSIBLE, 32-bit float, two channels.
ext = struct.pack("<HHIIHHHHI", 0xFFFE, 2, 32000, 32000 * 8, 8, 32, 22, 32, 3) + \
    bytes.fromhex("0300000000001000800000aa00389b71")
files["extensible_float.wav"] = riff(chunk(b"fmt ", ext),
    chunk(b"data", struct.pack("<8f", *[0.1 * i for i in range(8)])))
# RF64 with its ds64 chunk.
rf = b"WAVE" + chunk(b"ds64", struct.pack("<QQQI", 0, len(samples), 16, 0)) + \
    fmt(1, 24000, 16) + b"data" + struct.pack("<I", 0xFFFFFFFF) + samples
files["rf64.wav"] = b"RF64" + struct.pack("<I", 0xFFFFFFFF) + rf
for name, data in files.items():
    open(f"{wav}/{name}", "wb").write(data)

# Banks: SMF format 0, 480 ticks per quarter note, with the bank's System Exclusive messages.
def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))

def sysex(delta, data):
    return vlq(delta) + b"\xF0" + vlq(len(data) + 1) + data + b"\xF7"

HEAD = bytes([0x00, 0x48, 0x05, 0x7F])
def groups(n, count):
    return bytes((n >> (7 * (count - 1 - i))) & 0x7F for i in range(count))

def data_msg(section, codes):
    return HEAD + b"\x30" + groups(section, 2) + bytes(codes)

def setting_msg(number, start, length):
    return HEAD + b"\x31" + bytes([number]) + groups(start, 3) + groups(length, 3)

def play(number):
    cc = b""
    for i, (c, v) in enumerate(((99, 11), (98, number), (6, 0), (38, 0))):
        cc += vlq(480 if i == 0 else 0) + bytes([0xB0, c, v])
    return cc

def smf(events, fmt_=0, ntracks=1):
    track = b"\x00\xFF\x51\x03" + (1_000_000).to_bytes(3, "big") + events + b"\x00\xFF\x2F\x00"
    return b"MThd" + struct.pack(">IHHH", 6, fmt_, ntracks, 480) + \
        b"MTrk" + struct.pack(">I", len(track)) + track

codes = [64 + (i % 20) - 10 for i in range(128)]
reset = sysex(0, HEAD + b"\x00\x00")
one = reset + sysex(1, data_msg(0, codes)) + sysex(1, setting_msg(0, 0, 100)) + play(0)
two = sysex(0, data_msg(0, codes)) + sysex(1, data_msg(1, [64] * 128)) + \
    sysex(1, setting_msg(0, 0, 128)) + sysex(1, setting_msg(1, 128, 20)) + play(0) + play(1)
banks = {
    "one_sound.mid": smf(one),
    "two_sounds_no_reset.mid": smf(two),
    "no_bank.mid": smf(b"\x00\x90\x3C\x40\x81\x70\x80\x3C\x00"),
    "setting_past_data.mid": smf(sysex(0, data_msg(0, codes)) + sysex(1, setting_msg(0, 100, 200))),
    "truncated.mid": smf(one)[:60],
}
for name, data in banks.items():
    open(f"{bank}/{name}", "wb").write(data)
PY
ls -l "$wav" "$formats" "$bank" | awk 'NR>1 {s += $5} END {print s " bytes of seeds"}'
