#include "encoder/sample_conv.hpp"

#include "audio/wav_loader.hpp"
#include "encoder/bank_format.hpp"
#include "error.hpp"
#include "file/atomic_file.hpp"
#include "file/same_file.hpp"
#include "limits.hpp"
#include "midi/smf_writer.hpp"
#include "zelklib/codec_tables.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace zelk {

namespace {

// Bytes per sample of the working format, as the diagnostic lines give it.
constexpr int kSampleWidthBytes = 2;

/// The 7-bit group of `value` that starts at bit `shift`.
std::uint8_t group7(std::int64_t value, int shift) {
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
    putHeader(message, bank::kCommandSampleData);
    const std::size_t sections =
        (samples.size() + bank::kSectionSamples - 1) / bank::kSectionSamples;
    for (std::size_t i = 0; i < sections; ++i) {
        message[bank::kSectionIndexAt] = group7(static_cast<std::int64_t>(i), 7);
        message[bank::kSectionIndexAt + 1] = group7(static_cast<std::int64_t>(i), 0);
        const auto section =
            samples.subspan(i * bank::kSectionSamples,
                            std::min<std::size_t>(bank::kSectionSamples,
                                                  samples.size() - i * bank::kSectionSamples));
        std::uint8_t* codes = message.data() + bank::kCodesAt;
        zelklib::ulaw::encodeSamples(section, codes);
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
        if (index >= start_addr_list.size() || index >= sample_num_list.size()) {
            throw Error("No start address and length recorded for sound number " +
                        std::to_string(k) + " of " + std::to_string(song_number) +
                        " (the sounds do not fit into " + std::to_string(SECOND_MAX) +
                        " seconds); nothing was written");
        }
        const std::int64_t start = start_addr_list[index];
        const std::int64_t length = sample_num_list[index];
        message[bank::kSoundNumberAt] = static_cast<std::uint8_t>(k & 0x7F);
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
        smf.appendControlChange(bank::kPlayCommandDelta, bank::kPlayChannel,
                                bank::kControllerNrpnMsb, bank::kPlayNrpnMsbValue);
        smf.appendControlChange(0, bank::kPlayChannel, bank::kControllerNrpnLsb, 0);
        smf.appendControlChange(0, bank::kPlayChannel, bank::kControllerDataEntryMsb, k);
        smf.appendControlChange(0, bank::kPlayChannel, bank::kControllerDataEntryLsb, 0);
    }
}

std::size_t trackSizeEstimate(std::size_t sampleCount, int song_number) {
    const std::size_t sections = (sampleCount + bank::kSectionSamples - 1) / bank::kSectionSamples;
    const std::size_t sounds = static_cast<std::size_t>(std::max(song_number, 0));
    return 7 + 10 + sections * 140 + sounds * (16 + 17) + 4;
}

} // namespace

Sound exportedSound(const std::string& path, bool isApplyGain, const SoundLoader& loader) {
    Sound sound = loader ? loader(path) : loadWorkingSound(path);
    if (isApplyGain) {
        applyGain(sound, kExportGainDb);
    }
    return sound;
}

void refuseOutputAmongInputs(const std::string& output, const std::vector<std::string>& wavFiles) {
    for (const std::string& input : wavFiles) {
        if (isSameFile(output, input)) {
            const std::string why = "the output file is also an input file (" + input + ")";
            throw Error(ErrorKind::OutputIsInput, output + ": " + why + "; nothing was written");
        }
    }
}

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

SampleConv::SampleConv(std::ostream& diag, SoundLoader loader)
    : diag_(diag), loader_(loader ? std::move(loader) : SoundLoader(loadWorkingSound)) {}

void SampleConv::sampleConversion(const Sound& input_song, int song_number,
                                  const std::string& out_file, bool isOutReset, bool isOutPlay) {
    const std::int64_t frames = input_song.frameCount();
    const double seconds = static_cast<double>(frames) / SAMPLE_RATE;
    // The numbers are formatted here, apart from any locale of the C library or of the stream
    // (a GUI toolkit may set one from the environment; a decimal comma would change a line).
    char seconds_text[64];
    const auto end = std::to_chars(seconds_text, seconds_text + sizeof seconds_text, seconds,
                                   std::chars_format::fixed, 6)
                         .ptr;
    diag_ << "[Output]\n"
          << "raw_byte:" << std::to_string(input_song.samples.size() * sizeof(std::int16_t))
          << " \n"
          << "frame_count:" << std::to_string(frames) << " \n"
          << "time:" << std::string_view(seconds_text, end) << '\n'
          << "sample_late:" << std::to_string(SAMPLE_RATE) << '\n'
          << "bit:" << std::to_string(kSampleWidthBytes) << '\n'
          << "ch:" << std::to_string(1) << "\n\n"
          << std::flush;

    const auto samples =
        std::span<const std::int16_t>(input_song.samples).first(static_cast<std::size_t>(frames));
    const std::vector<std::uint8_t> file = buildBankFile(samples, song_number, start_addr_list,
                                                         sample_num_list, isOutReset, isOutPlay);
    if (inMemory_ != nullptr) {
        *inMemory_ = file;
        return;
    }
    saveFileAtomically(out_file, file);
}

template <typename Export> std::vector<std::uint8_t> SampleConv::keptInMemory(const Export& run) {
    std::vector<std::uint8_t> file;
    inMemory_ = &file;
    struct Restore {
        std::vector<std::uint8_t>*& target;
        ~Restore() { target = nullptr; }
    } restore{inMemory_};
    run();
    return file;
}

std::vector<std::uint8_t>
SampleConv::combineSoundInMemory(const std::vector<std::string>& file_list, bool isOutReset,
                                 bool isOutPlay, bool isApplyGain) {
    return keptInMemory(
        [&] { combineSound(file_list, std::string(), isOutReset, isOutPlay, isApplyGain); });
}

std::vector<std::uint8_t>
SampleConv::combineSourcesInMemory(const std::vector<SoundSource>& sources, bool isOutReset,
                                   bool isOutPlay, bool isApplyGain) {
    return keptInMemory(
        [&] { combineSources(sources, std::string(), isOutReset, isOutPlay, isApplyGain); });
}

void SampleConv::combineSound(const std::vector<std::string>& file_list,
                              const std::string& output_file_path, bool isOutReset, bool isOutPlay,
                              bool isApplyGain) {
    refuseOutputAmongInputs(output_file_path, file_list);
    total_sample_num = 0;
    start_addr_list.clear();
    sample_num_list.clear();
    Sound combined_sound;
    // Room for a whole bank up front: growing by doubling would copy and fault in the samples
    // several times over.
    combined_sound.samples.reserve(static_cast<std::size_t>(FRAME_NUM_MAX));

    for (const std::string& path : file_list) {
        const Sound sound = exportedSound(path, isApplyGain, loader_);
        const std::int64_t n = sound.frameCount();
        if (total_sample_num + n > FRAME_NUM_MAX) {
            // The intake measured every file, so a sound gets here only when its file has grown
            // since: no later file is worth decoding, and nothing is written.
            diag_ << "ERROR:Frame number is too big.\n" << std::flush;
            throw Error(
                ErrorKind::TooLong,
                path + ": no longer fits: with the sounds before it the bank would pass " +
                    std::to_string(SECOND_MAX) +
                    " seconds (has the file changed since it was added?); nothing was written");
        }
        start_addr_list.push_back(total_sample_num);
        sample_num_list.push_back(n);
        total_sample_num += n;
        combined_sound.samples.insert(combined_sound.samples.end(), sound.samples.begin(),
                                      sound.samples.end());
    }

    sampleConversion(combined_sound, static_cast<int>(file_list.size()), output_file_path,
                     isOutReset, isOutPlay);
}

} // namespace zelk
