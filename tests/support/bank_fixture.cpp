/*
 * Turns lists of codes into a bank file by decoding them to samples and letting the encoder's
 * writer encode them again.
 */
#include "bank_fixture.hpp"

#include "bank/bank_reader.hpp"
#include "encoder/sample_conv.hpp"
#include "wav_fixture.hpp"

namespace zelktest {

std::vector<std::uint8_t> codeRun(std::size_t count, int first) {
    std::vector<std::uint8_t> codes(count);
    for (std::size_t k = 0; k < count; ++k) {
        // Wraps after 127: four codes from 126 are 126, 127, 0, 1.
        codes[k] = static_cast<std::uint8_t>((static_cast<std::size_t>(first) + k) % 128);
    }
    return codes;
}

std::vector<std::uint8_t> bankBytes(const std::vector<std::vector<std::uint8_t>>& sounds,
                                    bool isOutReset, bool isOutPlay) {
    // Decoded codes encode back to themselves, so the writer puts down exactly these codes.
    std::vector<std::int16_t> samples;
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> lengths;
    for (const auto& codes : sounds) {
        // The start is the sample count before this sound's codes are appended, so sounds lie back
        // to back: lists of 3 and 5 codes give starts 0 and 3, lengths 3 and 5. An empty list gets
        // length 0 and shares its start with the next sound.
        starts.push_back(static_cast<std::int64_t>(samples.size()));
        lengths.push_back(static_cast<std::int64_t>(codes.size()));
        for (const std::uint8_t code : codes) {
            samples.push_back(zelk::bank::decodeCode(code));
        }
    }
    return zelk::buildBankFile(samples, static_cast<int>(sounds.size()), starts, lengths,
                               isOutReset, isOutPlay);
}

void writeBank(const std::string& path, const std::vector<std::vector<std::uint8_t>>& sounds,
               bool isOutReset, bool isOutPlay) {
    writeBytes(path, bankBytes(sounds, isOutReset, isOutPlay));
}

} // namespace zelktest
