// The bank reader: banks written by the encoder read back exactly; legal variants of the MIDI
// file that other tools may produce (format 1, running status, split tracks, End of Track late)
// read the same; every broken file is refused with its own message and the place it is found.
#include "bank/bank_reader.hpp"
#include "encoder/sample_conv.hpp"
#include "error.hpp"
#include "midi/smf_writer.hpp"
#include "temp_dir.hpp"
#include "zelklib/ulaw.hpp"

#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using zelk::bank::BankContents;
using zelk::bank::readBank;

constexpr std::size_t kFirstTrackData = 22; // header chunk (14) and track chunk header (8)

/// A signal that reaches every code: a fixed pseudo-random walk over the 16-bit range.
std::vector<std::int16_t> testSignal(std::size_t n, std::uint32_t seed = 1) {
    std::vector<std::int16_t> samples(n);
    std::uint32_t state = seed;
    for (auto& s : samples) {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform.
        // The upper 16 bits are used because the low bits of such a generator repeat quickly. Seed
        // 1 gives state 1015568748 and a first sample of 15496.
        state = state * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(state >> 16);
    }
    return samples;
}

Bytes codesOf(const std::vector<std::int16_t>& samples) {
    Bytes codes;
    for (const auto s : samples) {
        codes.push_back(zelklib::ulaw::encodeSample(s));
    }
    return codes;
}

// Sounds lie back to back in the bank: each start is the sum of the lengths before it, and `total`
// is the number of samples.
struct Layout {
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> lengths;
    std::int64_t total = 0;
};

// Lengths {300, 0, 17} give starts 0, 300, 300 and a total of 317; an empty sound shares its start
// with the next one. No lengths give a total of 0.
Layout layoutOf(const std::vector<std::int64_t>& lengths) {
    Layout layout;
    layout.lengths = lengths;
    for (const auto n : lengths) {
        layout.starts.push_back(layout.total);
        layout.total += n;
    }
    return layout;
}

Bytes encoderBank(const std::vector<std::int16_t>& samples, const Layout& layout, bool reset,
                  bool play) {
    return zelk::buildBankFile(samples, static_cast<int>(layout.lengths.size()), layout.starts,
                               layout.lengths, reset, play);
}

// --- Hand assembly of MIDI files -------------------------------------------------------------

struct Track {
    Bytes bytes;

    std::size_t size() const { return bytes.size(); }
    // The appending methods return the track itself so that events can be chained. Nothing is
    // checked, which lets the refusal tests write broken events.
    Track& raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    // Every event begins with its delta time in the variable-length form: 0 takes one byte, 480
    // takes two (83 60).
    Track& delta(std::uint32_t ticks) {
        zelk::midi::appendVarLen(bytes, ticks);
        return *this;
    }
    // The three data bytes are 1,000,000 microseconds per quarter note. With the division of 480
    // that smf() writes, 480 ticks last one second. With a delta of 0 the event takes 7 bytes, a
    // size the offset checks below rely on.
    Track& tempo(std::uint32_t ticks = 0) {
        return delta(ticks).raw({0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
    }
    // The length field counts the closing F7 but not the F0, hence the + 1. A message of 6 data
    // bytes is written as 00 F0 07, the data and F7, 10 bytes in all.
    Track& sysex(std::uint32_t ticks, const Bytes& data) {
        delta(ticks).raw({0xF0});
        zelk::midi::appendVarLen(bytes, static_cast<std::uint32_t>(data.size() + 1));
        return raw(data).raw({0xF7});
    }
    // Without the status byte the event relies on running status, so the event before it must be a
    // control change on the same channel.
    Track& cc(std::uint32_t ticks, int controller, int value, bool withStatus = true) {
        delta(ticks);
        if (withStatus) {
            raw({0xB0});
        }
        return raw({static_cast<std::uint8_t>(controller), static_cast<std::uint8_t>(value)});
    }
    // The caller has to add this event; smf() does not. With a delta of 0 it takes 4 bytes, the
    // number that the case without an End of Track cuts off.
    Track& end(std::uint32_t ticks = 0) { return delta(ticks).raw({0xFF, 0x2F, 0x00}); }
};

// Writes the lowest `count` bytes, highest first: 480 in 2 bytes becomes 01 E0. Higher bits are
// dropped silently.
void putBigEndian(Bytes& out, std::uint32_t value, int count) {
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The first track's chunk header starts at offset 14, so its length occupies bytes 18 to 21. The
// low bytes of the format and the track count are at 9 and 11. The refusal cases patch these bytes
// directly.
Bytes smf(int format, const std::vector<Track>& tracks) {
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    putBigEndian(out, static_cast<std::uint32_t>(format), 2);
    putBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    putBigEndian(out, 480, 2);
    for (const auto& track : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        putBigEndian(out, static_cast<std::uint32_t>(track.size()), 4);
        out.insert(out.end(), track.bytes.begin(), track.bytes.end());
    }
    return out;
}

Bytes resetMessage() {
    return {0x00, 0x48, 0x05, 0x7F, 0x00, 0x00};
}

// Builds 135 data bytes: 7 of header and 128 codes. MIDI data bytes have 7 bits, so the section
// number is split in two: section 200 becomes 1 and 72, and 9374, the last of a full bank, becomes
// 73 and 30.
Bytes dataMessage(int index, const Bytes& codes, std::size_t first) {
    Bytes m = {0x00,
               0x48,
               0x05,
               0x7F,
               0x30,
               static_cast<std::uint8_t>((index >> 7) & 0x7F),
               static_cast<std::uint8_t>(index & 0x7F)};
    for (std::size_t i = first; i < first + 128; ++i) {
        // Past the end of the codes the section is filled with 64, the code for zero. With 200
        // codes, section 1 carries codes 128 to 199 and then 56 fillers.
        m.push_back(i < codes.size() ? codes[i] : 64);
    }
    return m;
}

// Start and length take three 7-bit bytes each, highest first, which makes 12 data bytes. A start
// of 36000 becomes 2, 25, 32, since 2 × 16384 + 25 × 128 + 32 = 36000.
Bytes settingMessage(int number, std::int64_t start, std::int64_t length) {
    Bytes m = {0x00, 0x48, 0x05, 0x7F, 0x31, static_cast<std::uint8_t>(number)};
    for (const auto v : {start, length}) {
        for (int shift = 14; shift >= 0; shift -= 7) {
            m.push_back(static_cast<std::uint8_t>((v >> shift) & 0x7F));
        }
    }
    return m;
}

/// Where each kind of event landed, as byte offsets in the file (single-track files).
struct Marks {
    // Each offset is taken before the event is appended, so it points at the delta time and not at
    // the status byte.
    std::vector<std::size_t> sections;
    std::vector<std::size_t> settings;
    std::vector<std::size_t> plays;
};

struct BankTrackOptions {
    bool reset = true;
    bool play = true;
    bool runningStatus = false;
};

/// The bank's events as the format lays them out, added to `track`.
Marks putBank(Track& track, const Bytes& codes, const Layout& layout,
              const BankTrackOptions& options = {}) {
    Marks marks;
    if (options.reset) {
        track.sysex(0, resetMessage());
    }
    // Rounds up to whole sections: 290 codes need (290 + 127) / 128 = 3, and no codes need none.
    const int sections = static_cast<int>((codes.size() + 127) / 128);
    for (int k = 0; k < sections; ++k) {
        marks.sections.push_back(kFirstTrackData + track.size());
        // Each data and setting message comes one tick after the event before it, while the reset
        // takes no time.
        track.sysex(1, dataMessage(k, codes, static_cast<std::size_t>(k) * 128));
    }
    for (std::size_t k = 0; k < layout.lengths.size(); ++k) {
        marks.settings.push_back(kFirstTrackData + track.size());
        track.sysex(1, settingMessage(static_cast<int>(k), layout.starts[k], layout.lengths[k]));
    }
    if (options.play) {
        for (std::size_t k = 0; k < layout.lengths.size(); ++k) {
            // With running status only the first control change of the first sound carries the
            // status byte B0; all later ones in the track lean on it. Otherwise every control
            // change has its own.
            const bool status = !options.runningStatus || k == 0;
            marks.plays.push_back(kFirstTrackData + track.size());
            // A play command is four control changes: 99 and 98 select the function, 6 carries the
            // sound number and 38 is zero. The delta of 480 ticks puts one second before each
            // command.
            track.cc(480, 99, 11, status);
            track.cc(0, 98, 0, status && !options.runningStatus);
            track.cc(0, 6, static_cast<int>(k), status && !options.runningStatus);
            track.cc(0, 38, 0, status && !options.runningStatus);
        }
    }
    return marks;
}

// A file that is read without an error gives "(accepted)", which matches none of the expected
// texts, so the failure output shows what happened.
std::string refusal(const Bytes& file) {
    try {
        readBank(file, "bank.mid");
    } catch (const zelk::Error& e) {
        return e.what();
    }
    return "(accepted)";
}

std::string at(std::size_t offset) {
    return "(byte offset " + std::to_string(offset) + ")";
}

// --- Banks written by the encoder --------------------------------------------------------------

TEST(BankReader, ReadsBackWhatTheEncoderWrites) {
    // The lengths sit on both sides of section borders: {256, 128} fills exactly 3 sections with
    // no filling, while {129, 5} needs 2 for its 134 samples.
    const struct {
        const char* name;
        std::vector<std::int64_t> lengths;
        bool reset;
        bool play;
    } cases[] = {
        {"one sample", {1}, true, true},
        {"200 samples", {200}, true, true},
        {"a multiple of 128", {256, 128}, true, false},
        {"two sounds of 36000 and 6000", {36000, 6000}, true, true},
        {"an empty sound in the middle", {300, 0, 17}, false, true},
        {"options off", {129, 5}, false, false},
        {"32 sounds", std::vector<std::int64_t>(32, 100), true, true},
        {"only a reset: an empty bank", {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = layoutOf(c.lengths);
        const auto samples = testSignal(static_cast<std::size_t>(layout.total));
        const Bytes file = encoderBank(samples, layout, c.reset, c.play);
        const BankContents bank = readBank(file, "bank.mid");

        EXPECT_EQ(bank.format, 0);
        EXPECT_EQ(bank.trackCount, 1);
        EXPECT_EQ(bank.division, 480);
        EXPECT_EQ(bank.fileBytes, file.size());
        EXPECT_EQ(bank.hasReset, c.reset);
        EXPECT_EQ(bank.sampleCount, layout.total);
        EXPECT_EQ(bank.sectionCount, (layout.total + 127) / 128);
        EXPECT_EQ(bank.codes, codesOf(samples));
        ASSERT_EQ(bank.sounds.size(), c.lengths.size());
        for (std::size_t k = 0; k < c.lengths.size(); ++k) {
            EXPECT_EQ(bank.sounds[k].number, static_cast<int>(k));
            EXPECT_EQ(bank.sounds[k].start, layout.starts[k]);
            EXPECT_EQ(bank.sounds[k].length, layout.lengths[k]);
        }
        // Stays empty when no play commands were written; otherwise the sounds are played once
        // each, in order.
        std::vector<int> played;
        if (c.play) {
            played.resize(c.lengths.size());
            std::iota(played.begin(), played.end(), 0);
        }
        EXPECT_EQ(bank.playedSounds, played);
        EXPECT_TRUE(bank.foreign.empty());

        // One tick per bank message after the reset, one second per play command.
        const auto sounds = static_cast<double>(c.lengths.size());
        const double ticks =
            static_cast<double>(bank.sectionCount) + sounds + (c.play ? 480.0 * sounds : 0.0);
        // For the case of 200 samples: 2 sections, 1 setting and 480 ticks of waiting make 483
        // ticks, or 1.00625 seconds.
        EXPECT_DOUBLE_EQ(bank.playingSeconds, ticks / 480.0);
        // F0 + data + F7 per message, three bytes per control change; meta events stay home.
        const std::uint64_t cable = (c.reset ? 8u : 0u) + 137u * bank.sectionCount +
                                    14u * c.lengths.size() + (c.play ? 12u * c.lengths.size() : 0u);
        // For the case of 200 samples with both options on: 8 for the reset, 2 × 137 for the
        // sections, 14 for the setting and 12 for the four control changes make 308 bytes.
        EXPECT_EQ(bank.cableBytes, cable);
    }
}

// 1,200,000 samples fill 9,375 sections exactly, so the highest section number, 9374, needs both
// 7-bit halves, and the sound's length needs all three of its bytes.
TEST(BankReader, MaximalBankHasItsLastSectionAndSound) {
    const Layout layout = layoutOf({zelk::FRAME_NUM_MAX});
    const auto samples = testSignal(static_cast<std::size_t>(layout.total), 7);
    const BankContents bank = readBank(encoderBank(samples, layout, true, true), "max.mid");
    EXPECT_EQ(bank.sectionCount, 9375);
    EXPECT_EQ(bank.sampleCount, 1'200'000);
    EXPECT_EQ(bank.codes, codesOf(samples));
    // A full bank takes minutes down a classic MIDI cable: 9,375 × 137 bytes at 3,125 bytes/s.
    EXPECT_NEAR(zelk::bank::cableSeconds(bank.cableBytes), 411.0, 0.1);
}

TEST(BankReader, DecodesCodesAsTheSynthesizerHoldsThem) {
    for (int code = 0; code < 128; ++code) {
        EXPECT_EQ(zelk::bank::decodeCode(static_cast<std::uint8_t>(code)),
                  zelklib::ulaw::convUlawToI14(code, 127.0) * 4)
            << code;
    }
    // The ends of the scale are not symmetric: the 14-bit range -8192 to 8191 times 4 gives -32768
    // to 32764. Code 64 must be exactly 0, because it is also the filling.
    EXPECT_EQ(zelk::bank::decodeCode(0), -32768);
    EXPECT_EQ(zelk::bank::decodeCode(64), 0);
    EXPECT_EQ(zelk::bank::decodeCode(127), 32764);

    // Decoded samples encode to the same codes again: extraction loses nothing the bank holds.
    const Layout layout = layoutOf({100, 28, 300});
    const auto samples = testSignal(428, 3);
    const BankContents bank = readBank(encoderBank(samples, layout, true, true), "bank.mid");
    for (const auto& sound : bank.sounds) {
        const auto decoded = zelk::bank::decodeSound(bank, sound);
        ASSERT_EQ(static_cast<std::int64_t>(decoded.size()), sound.length);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            // The samples themselves need not equal the input, since the coding loses detail; only
            // the codes must survive. Index i counts from the sound's start, so it is shifted into
            // the bank before comparing.
            ASSERT_EQ(zelklib::ulaw::encodeSample(decoded[i]),
                      bank.codes[static_cast<std::size_t>(sound.start) + i]);
        }
    }
}

// --- Legal variants ----------------------------------------------------------------------------

TEST(BankReader, LegalVariantsReadAsTheEncodersFile) {
    // 590 samples need 5 sections; the last holds 78 codes and 50 fillers. No sound starts on a
    // section border after the first.
    const Layout layout = layoutOf({200, 90, 300});
    const auto samples = testSignal(590, 5);
    const Bytes codes = codesOf(samples);
    // The encoder's own file is the reference, so the hand-assembled variants are also checked
    // against the encoder's layout.
    const BankContents expected = readBank(encoderBank(samples, layout, true, true), "bank.mid");

    const struct {
        const char* name;
        std::function<Bytes()> make;
    } variants[] = {
        {"format 1 with one track",
         [&] {
             Track t;
             t.tempo();
             putBank(t, codes, layout);
             // A format 1 file with a single track differs from format 0 only in the header.
             return smf(1, {t.end()});
         }},
        {"running status on the play commands",
         [&] {
             Track t;
             t.tempo();
             putBank(t, codes, layout, {.runningStatus = true});
             return smf(0, {t.end()});
         }},
        {"End of Track with a delta time",
         [&] {
             Track t;
             t.tempo();
             putBank(t, codes, layout);
             // The end comes two seconds after the last control change. The playing time is not
             // among the values compared below.
             return smf(0, {t.end(960)});
         }},
        {"a tempo track and a data track",
         [&] {
             Track tempo;
             // The second event is a track name, "Tempo". The bank's messages then all sit in the
             // second track, so the reader must not expect them in the first.
             tempo.tempo().raw({0x00, 0xFF, 0x03, 0x05, 'T', 'e', 'm', 'p', 'o'});
             Track data;
             putBank(data, codes, layout);
             return smf(1, {tempo.end(), data.end()});
         }},
        {"a foreign chunk before the track",
         [&] {
             Track t;
             t.tempo();
             putBank(t, codes, layout);
             Bytes file = smf(0, {t.end()});
             const Bytes alien = {'X', 'y', 'z', 'w', 0, 0, 0, 2, 0xAB, 0xCD};
             // Offset 14 is the end of the header chunk. The inserted chunk states its own length
             // of 2, so a reader can step over its 10 bytes without knowing the type.
             file.insert(file.begin() + 14, alien.begin(), alien.end());
             return file;
         }},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        BankContents bank;
        // The file is built only here. The lambdas hold references to `layout` and `codes`, which
        // therefore have to outlive the table.
        ASSERT_NO_THROW(bank = readBank(v.make(), "bank.mid"));
        EXPECT_EQ(bank.hasReset, expected.hasReset);
        EXPECT_EQ(bank.sampleCount, expected.sampleCount);
        EXPECT_EQ(bank.codes, expected.codes.toVector());
        ASSERT_EQ(bank.sounds.size(), expected.sounds.size());
        for (std::size_t k = 0; k < bank.sounds.size(); ++k) {
            EXPECT_EQ(bank.sounds[k].start, expected.sounds[k].start);
            EXPECT_EQ(bank.sounds[k].length, expected.sounds[k].length);
        }
        EXPECT_EQ(bank.playedSounds, expected.playedSounds);
    }
}

TEST(BankReader, ForeignEventsAreListedAndDoNotSpoilTheBank) {
    const Layout layout = layoutOf({130});
    const Bytes codes = codesOf(testSignal(130));
    Track t;
    t.tempo();
    t.raw({0x00, 0x90, 60, 100});                           // a note on
    t.sysex(0, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00}); // another maker's message
    t.raw({0x00, 0xFF, 0x01, 0x02, 'h', 'i'});              // a text
    putBank(t, codes, layout);
    const BankContents bank = readBank(smf(0, {t.end()}), "bank.mid");
    EXPECT_EQ(bank.codes, codes);
    // Note, foreign message and text count as foreign; the tempo event and the bank's own messages
    // do not.
    EXPECT_EQ(bank.foreignCount, 3u);
    ASSERT_EQ(bank.foreign.size(), 3u);
    EXPECT_EQ(bank.foreign[0].what, "note on on channel 1 60 100");
    // Events are counted from 1 and the tempo event is the first, so the note is number 2. Its
    // offset follows from the 7 bytes of the tempo event.
    EXPECT_EQ(bank.foreign[0].number, 2u);
    EXPECT_EQ(bank.foreign[0].offset, kFirstTrackData + 7);
    // The 8 bytes are the 7 data bytes and the closing F7, as in the length field of the file.
    EXPECT_NE(bank.foreign[1].what.find("System Exclusive message of 8 bytes (maker id 0x43)"),
              std::string::npos);
    EXPECT_NE(bank.foreign[2].what.find("meta event 0x01"), std::string::npos);
}

TEST(BankReader, ListsOnlySoManyForeignEvents) {
    Track t;
    t.tempo();
    t.raw({0x00, 0x90, 60, 100});
    // Starts at 1 because the note with the status byte is already there, so the notes number
    // kMaxListedForeign + 500 in all.
    for (std::size_t i = 1; i < zelk::bank::kMaxListedForeign + 500; ++i) {
        t.raw({0x00, 60, 100}); // running status
    }
    putBank(t, codesOf(testSignal(10)), layoutOf({10}));
    const BankContents bank = readBank(smf(0, {t.end()}), "bank.mid");
    EXPECT_EQ(bank.foreignCount, zelk::bank::kMaxListedForeign + 500);
    EXPECT_EQ(bank.foreign.size(), zelk::bank::kMaxListedForeign);
    // The count goes on past the limit but the list keeps the first entries. Entry n of the list
    // is event n + 1, since the tempo event comes before the notes.
    EXPECT_EQ(bank.foreign.back().number, zelk::bank::kMaxListedForeign + 1);
}

// --- Refusals ----------------------------------------------------------------------------------

struct Canonical {
    // The valid bank that most refusal cases damage: 290 codes in 3 sections and 2 sounds. Its
    // events are tempo 1, reset 2, sections 3 to 5, settings 6 and 7, play commands 8 to 15 and
    // End of Track 16; the expected event numbers follow from this order.
    Layout layout = layoutOf({200, 90});
    Bytes codes = codesOf(testSignal(290, 9));
    Track track;
    Marks marks;
    Bytes file;

    // The marks are offsets into `file` only because this is its one track and directly follows
    // the header.
    Canonical() {
        track.tempo();
        marks = putBank(track, codes, layout);
        track.end();
        file = smf(0, {track});
    }
};

TEST(BankReader, RefusesBrokenFilesNamingTheFirstProblemAndWhere) {
    const Canonical bank;
    const Marks& m = bank.marks;
    const Bytes& codes = bank.codes;

    // Rebuilds the track with a change made by `edit` in place of the bank's own events.
    const auto withTrack = [](const std::function<void(Track&)>& edit) {
        // The tempo event is event 1, so the first event that `edit` adds is event 2. The End of
        // Track is added afterwards, which keeps the MIDI framing valid and leaves the bank's
        // content as the only problem.
        Track t;
        t.tempo();
        edit(t);
        return smf(0, {t.end()});
    };

    // Each case breaks one thing, so the first problem found is the intended one. For the file cut
    // at 500 bytes the message counts what follows the track's chunk header: 500 - 22 = 478.
    const struct {
        const char* name;
        std::function<Bytes()> make;
        std::vector<std::string> expected; // parts of the message, in order
    } cases[] = {
        {"not a MIDI file",
         [] { return Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}; },
         {"bank.mid: not a Standard MIDI File"}},
        {"an empty file", [] { return Bytes{}; }, {"not a Standard MIDI File"}},
        {"truncated inside the header",
         [] { return Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0}; },
         {"truncated", "inside its header chunk"}},
        {"truncated inside the track",
         [&] { return Bytes(bank.file.begin(), bank.file.begin() + 500); },
         {"truncated", "track chunk 1 of 1 at byte offset 14", "only 478 follow"}},
        {"truncated before the second track",
         [&] {
             // The header now promises two tracks while the file holds one. The format changes to
             // 1 as well, because a format 0 file has a single track.
             Bytes file = bank.file;
             file[11] = 2;
             file[9] = 1;
             return file;
         },
         {"truncated", "where track chunk 2 of 2 should begin"}},
        {"chunk length one short",
         [&] {
             Bytes file = bank.file;
             // The track is 507 bytes long (hex 1FB), so its low length byte can change by a few
             // without a carry into the next. Removing the last byte keeps the chunk length and
             // the file size in agreement, so the End of Track event is what gets cut.
             file[21] -= 1;
             file.pop_back();
             return file;
         },
         {"runs past the end of its track chunk", "wrong chunk length"}},
        {"chunk length one long",
         [&] {
             Bytes file = bank.file;
             // The extra byte makes the longer chunk complete, so the file is not truncated; one
             // byte is simply left over after the End of Track.
             file[21] += 1;
             file.push_back(0);
             return file;
         },
         {"End of Track at event", "claims 1 more bytes (wrong chunk length)"}},
        {"no End of Track",
         [&] {
             Bytes file = bank.file;
             // Four bytes are the whole End of Track event with its delta time, so the chunk ends
             // cleanly after the last control change.
             file[21] -= 4;
             file.erase(file.end() - 4, file.end());
             return file;
         },
         {"without an End of Track event (wrong chunk length)"}},
        {"sample-data message one byte short",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(0, resetMessage());
                 Bytes short_ = dataMessage(0, codes, 0);
                 // sysex() computes the length from the shortened data, so the MIDI event is valid
                 // and only the bank's own size rule is broken. The offset is 7 bytes of tempo
                 // plus 10 of reset.
                 short_.pop_back();
                 t.sysex(1, short_);
             });
         },
         {"sample-data message of 134 data bytes instead of 135", "event 3 of track 1",
          at(kFirstTrackData + 17)}},
        {"a missing section",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(1, dataMessage(0, codes, 0));
                 // The section is sent with its proper codes, so its number alone gives the gap
                 // away.
                 t.sysex(1, dataMessage(2, codes, 256));
             });
         },
         {"section 1 is missing: the sample-data message carries section 2", "event 3 of track 1"}},
        {"a repeated section",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(1, dataMessage(0, codes, 0));
                 t.sysex(1, dataMessage(0, codes, 0));
             });
         },
         {"section 0 repeated where section 1 was expected"}},
        {"a sound beyond the end of the bank",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(1, dataMessage(0, codes, 0));
                 t.sysex(1, dataMessage(1, codes, 128));
                 t.sysex(1, dataMessage(2, codes, 256));
                 t.sysex(1, settingMessage(0, 0, 200));
                 // 200 + 185 = 385 is one sample more than 3 × 128 = 384, the smallest overrun
                 // there is.
                 t.sysex(1, settingMessage(1, 200, 185));
             });
         },
         {"sound 1 (start 200, length 185) ends at sample 385, beyond the end of the sample "
          "bank: its 3 sections hold 384 samples",
          "event 6 of track 1"}},
        {"a bad header byte",
         [&] {
             Bytes file = bank.file;
             // A sample-data message has a length of 136, which takes two bytes in the
             // variable-length form. The data therefore begins 4 bytes after the mark, and index 3
             // is the fourth header byte.
             file[m.sections[1] + 4 + 3] = 0x7E; // delta, F0, two length bytes, then data
             return file;
         },
         {"bad header byte 4 of a bank message: 0x7E instead of 0x7F", "event 4 of track 1",
          at(m.sections[1])}},
        {"a bad command byte",
         [&] {
             Bytes file = bank.file;
             // A setting message has a length of 13, which fits in one byte, so its data begins 3
             // bytes after the mark. Index 4 is the command byte, 0x31 before the change.
             file[m.settings[0] + 3 + 4] = 0x32;
             return file;
         },
         {"bad command byte 0x32", at(m.settings[0])}},
        {"a sample-setting message of the wrong length",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(1, dataMessage(0, codes, 0));
                 Bytes setting = settingMessage(0, 0, 100);
                 setting.push_back(0);
                 t.sysex(1, setting);
             });
         },
         {"sample-setting message of 13 data bytes instead of 12"}},
        {"sound numbers out of order",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(1, dataMessage(0, codes, 0));
                 t.sysex(1, settingMessage(1, 0, 100));
             });
         },
         {"sample-setting message for sound 1 where sound 0 was expected"}},
        {"sounds with a gap",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(1, dataMessage(0, codes, 0));
                 t.sysex(1, settingMessage(0, 0, 50));
                 t.sysex(1, settingMessage(1, 60, 40));
             });
         },
         {"sound 1 starts at sample 60, but the sounds before it end at sample 50"}},
        {"a section after the last sound",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(1, dataMessage(0, codes, 0));
                 // Section 1 begins at sample 128, but the only sound ends at 100. The message
                 // names the event of the needless section, not that of the setting which reveals
                 // it.
                 t.sysex(1, dataMessage(1, codes, 128));
                 t.sysex(1, settingMessage(0, 0, 100));
             });
         },
         {"section 1 holds no sound's samples: the sounds end at sample 100",
          "event 3 of track 1"}},
        {"filling that is not the zero code",
         [&] {
             return withTrack([&](Track& t) {
                 // All 128 codes are 10 and the sound covers the first 100, so sample 100 is the
                 // first place where filling is due. Again the section's event is named, although
                 // the fault shows only once the sounds are known.
                 t.sysex(1, dataMessage(0, Bytes(128, 10), 0));
                 t.sysex(1, settingMessage(0, 0, 100));
             });
         },
         {"at sample 100 after the end of the last sound, where the filling code 64 belongs",
          "event 2 of track 1"}},
        {"sample data after the sound settings",
         [&] {
             return withTrack([&](Track& t) {
                 // An empty sound at 0 is a valid setting even before any sample data, so the
                 // section after it is the first problem.
                 t.sysex(1, settingMessage(0, 0, 0));
                 t.sysex(1, dataMessage(0, codes, 0));
             });
         },
         {"sample-data message after the sample-setting messages"}},
        {"a reset after the sample data",
         [&] {
             return withTrack([&](Track& t) {
                 t.sysex(1, dataMessage(0, codes, 0));
                 t.sysex(0, resetMessage());
             });
         },
         {"reset message after the sample bank began"}},
        {"a play command for a sound the bank lacks",
         [&] {
             Bytes file = bank.file;
             // 83 60 B0 63 0B, 00 B0 62 00, 00 B0 06 and then the Data Entry MSB value
             file[m.plays[1] + 12] = 5;
             return file;
         },
         {"play command for sound 5, but the bank has 2 sounds"}},
        {"a play command broken off",
         [&] {
             Bytes file = bank.file;
             // Byte 7 is the controller of the second control change. The first one has already
             // begun the command as event 8, so the break is reported at event 9.
             file[m.plays[0] + 7] = 99; // controller 98 becomes 99
             return file;
         },
         {"play command begun at event", "broken off: control change 98 on channel 1 expected",
          "event 9 of track 1"}},
        {"a play command with a wrong value",
         [&] {
             Bytes file = bank.file;
             // Byte 4 is the value of control change 99, after two delta bytes, the status and the
             // controller.
             file[m.plays[0] + 4] = 12;
             return file;
         },
         {"control change 99 on channel 1 with value 12, where a play command has 11"}},
        {"a MIDI file without a bank",
         [&] { return withTrack([](Track& t) {
                   t.raw({0x00, 0x90, 60, 100});
               }); },
         {"bank.mid: holds no sample bank"}},
        {"running status with nothing to run on",
         [&] { return withTrack([](Track& t) {
                   // The only event before this is the tempo, a meta event, which leaves no
                   // channel status to run on. 0x3C is the 60 written here.
                   t.raw({0x00, 60, 100});
               }); },
         {"data byte 0x3C without a status byte before it", "event 2 of track 1",
          at(kFirstTrackData + 7)}},
        {"format 2",
         [&] {
             Bytes file = bank.file;
             file[9] = 2;
             return file;
         },
         {"format 2 is not supported"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = refusal(c.make());
        std::size_t from = 0;
        for (const auto& part : c.expected) {
            const auto found = message.find(part, from);
            EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in: " << message;
            // The next part is searched for after the end of this one, which enforces the order.
            // When a part is missing the position stays, so the remaining parts are still checked.
            from = found == std::string::npos ? from : found + part.size();
        }
    }
}

TEST(BankReader, FileErrorsNameThePath) {
    zelktest::TempDir dir;
    try {
        zelk::bank::readBankFile(dir.file("missing.mid"));
        FAIL() << "accepted a missing file";
    } catch (const zelk::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  dir.file("missing.mid") + ": cannot read the file: No such file or directory");
    }
    // A folder exists but holds no bytes to read, and it must end in the project's own error type
    // as well.
    EXPECT_THROW(zelk::bank::readBankFile(dir.path()), zelk::Error);

    const Canonical bank;
    const std::string path = dir.file("ok.mid");
    // The stream is a temporary, destroyed at the end of the statement. That flushes and closes
    // the file before it is read below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bank.file.data()),
               static_cast<std::streamsize>(bank.file.size()));
    EXPECT_EQ(zelk::bank::readBankFile(path).codes, bank.codes);
}

} // namespace
