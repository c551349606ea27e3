// Arbitrary bytes as a MIDI file handed to `info` and `extract`: the bank reader must read a
// bank or refuse with a zelk::Error naming the problem, never crash, hang or read out of bounds.
#include "bank/bank_reader.hpp"
#include "error.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zelk::bank::BankContents bank =
            zelk::bank::readBank(std::span<const std::uint8_t>(data, size), "fuzz.mid");
        if (bank.codes.size() != static_cast<std::size_t>(bank.sampleCount)) {
            std::abort();
        }
        for (const zelk::bank::SoundEntry& sound : bank.sounds) {
            // What extract does with every sound the reader lists.
            const auto samples = zelk::bank::decodeSound(bank, sound);
            if (samples.size() != static_cast<std::size_t>(sound.length)) {
                std::abort();
            }
        }
    } catch (const zelk::Error&) {
    }
    return 0;
}
