/*
 * Builds a bank as a Standard MIDI File in memory: tempo, an optional reset, the samples as ulaw
 * codes cut into fixed-size SysEx sections, one settings message per sound, and optional
 * controller messages that play the sounds. buildBankFile runs these steps on one SmfWriter that
 * the append functions share, so the order of calls is the order of events in the file. Numbers
 * travel as 7-bit groups because a MIDI data byte must keep its top bit clear.
 */
#include "encoder/bank_writer.hpp"

#include "encoder/bank_format.hpp"
#include "error.hpp"
#include "limits.hpp"
#include "midi/smf_writer.hpp"
#include "zelklib/codec_tables.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace zelk {

namespace {

/// The 7-bit group of `value` that starts at bit `shift`.
std::uint8_t group7(std::int64_t value, int shift) {
    // For example, 24000 gives 1, 59 and 64 at shifts 14, 7 and 0: 1 * 16384 + 59 * 128 + 64.
    return static_cast<std::uint8_t>((value >> shift) & 0x7F);
}

template <std::size_t N>
void putHeader(std::array<std::uint8_t, N>& message, std::uint8_t command) {
    std::copy(bank::kMessageHeader.begin(), bank::kMessageHeader.end(), message.begin());
    message[bank::kCommandAt] = command;
}

void appendReset(midi::SmfWriter& smf) {
    std::array<std::uint8_t, bank::kResetDataBytes> message{};
    putHeader(message, bank::kCommandReset);
    message[bank::kResetValueAt] = bank::kResetValue;
    smf.appendSysEx(0, message);
}

void appendSampleData(midi::SmfWriter& smf, std::span<const std::int16_t> samples) {
    std::array<std::uint8_t, bank::kSampleDataBytes> message{};
    // The header is the same for every section, so it is written once and the loop overwrites only
    // the index and the codes.
    putHeader(message, bank::kCommandSampleData);
    // Rounds up so that a partly filled last section still gets its message; with no samples the
    // count is 0 and nothing is appended.
    const std::size_t sections =
        (samples.size() + bank::kSectionSamples - 1) / bank::kSectionSamples;
    for (std::size_t i = 0; i < sections; ++i) {
        // High group first: section 130 is sent as 1, 2.
        message[bank::kSectionIndexAt] = group7(static_cast<std::int64_t>(i), 7);
        message[bank::kSectionIndexAt + 1] = group7(static_cast<std::int64_t>(i), 0);
        const auto section =
            samples.subspan(i * bank::kSectionSamples,
                            std::min<std::size_t>(bank::kSectionSamples,
                                                  samples.size() - i * bank::kSectionSamples));
        std::uint8_t* codes = message.data() + bank::kCodesAt;
        zelklib::ulaw::encodeSamples(section, codes);
        // The buffer is reused and the message length is fixed, so without this fill a short last
        // section would end with codes left over from the section before it.
        std::fill(codes + section.size(), codes + bank::kSectionSamples, bank::kFillCode);
        smf.appendSysEx(bank::sysex_step, message);
    }
}

void appendSampleSettings(midi::SmfWriter& smf, int song_number,
                          std::span<const std::int64_t> start_addr_list,
                          std::span<const std::int64_t> sample_num_list) {
    std::array<std::uint8_t, bank::kSampleSettingDataBytes> message{};
    putHeader(message, bank::kCommandSampleSetting);
    for (int k = 0; k < song_number; ++k) {
        const auto index = static_cast<std::size_t>(k);
        // Both lists are checked before either is read. A throw here discards the half-built file,
        // since buildBankFile hands out bytes only at its end.
        if (index >= start_addr_list.size() || index >= sample_num_list.size()) {
            throw Error("No start address and length recorded for sound number " +
                        std::to_string(k) + " of " + std::to_string(song_number) +
                        " (the sounds do not fit into " + std::to_string(SECOND_MAX) +
                        " seconds); nothing was written");
        }
        const std::int64_t start = start_addr_list[index];
        const std::int64_t length = sample_num_list[index];
        message[bank::kSoundNumberAt] = static_cast<std::uint8_t>(k & 0x7F);
        // Three groups carry 21 bits, so a start or length is kept whole up to 2,097,151; higher
        // bits would be dropped.
        message[bank::kStartAt] = group7(start, 14);
        message[bank::kStartAt + 1] = group7(start, 7);
        message[bank::kStartAt + 2] = group7(start, 0);
        message[bank::kLengthAt] = group7(length, 14);
        message[bank::kLengthAt + 1] = group7(length, 7);
        message[bank::kLengthAt + 2] = group7(length, 0);
        smf.appendSysEx(bank::sysex_step, message);
    }
}

void appendPlayCommands(midi::SmfWriter& smf, int song_number) {
    for (int k = 0; k < song_number; ++k) {
        // Only this first message of the four has a delta time; the others follow at 0, on the
        // same tick. The NRPN number has to be selected before the data entry that applies to it,
        // and the data entry MSB carries the sound number.
        smf.appendControlChange(bank::kPlayCommandDelta, bank::kPlayChannel,
                                bank::kControllerNrpnMsb, bank::kPlayNrpnMsbValue);
        smf.appendControlChange(0, bank::kPlayChannel, bank::kControllerNrpnLsb, 0);
        smf.appendControlChange(0, bank::kPlayChannel, bank::kControllerDataEntryMsb, k);
        smf.appendControlChange(0, bank::kPlayChannel, bank::kControllerDataEntryLsb, 0);
    }
}

std::size_t trackSizeEstimate(std::size_t sampleCount, int song_number) {
    const std::size_t sections = (sampleCount + bank::kSectionSamples - 1) / bank::kSectionSamples;
    // A negative count becomes 0 here, as the cast to an unsigned type would otherwise make it
    // enormous.
    const std::size_t sounds = static_cast<std::size_t>(std::max(song_number, 0));
    return 7 + 10 + sections * 140 + sounds * (16 + 17) + 4;
}

} // namespace

std::vector<std::uint8_t> buildBankFile(std::span<const std::int16_t> samples, int song_number,
                                        std::span<const std::int64_t> start_addr_list,
                                        std::span<const std::int64_t> sample_num_list,
                                        bool isOutReset, bool isOutPlay) {
    midi::SmfWriter smf(bank::kDivision);
    smf.reserve(trackSizeEstimate(samples.size(), song_number));
    smf.appendTempo(0, bank::kTempoMicros);
    if (isOutReset) {
        appendReset(smf);
    }
    appendSampleData(smf, samples);
    appendSampleSettings(smf, song_number, start_addr_list, sample_num_list);
    if (isOutPlay) {
        appendPlayCommands(smf, song_number);
    }
    return smf.finish();
}

} // namespace zelk
