// Reads a bank file back: takes the sample bank out of any Standard MIDI File it arrives as and
// checks it against the bank format, so that a user sees what the synthesizer will get.
//
// Lengths and addresses count samples of the working format (24,000 Hz, one channel); sound
// numbers and section indices count from 0. Codes are offset codes 0 … 127, 64 the zero level.
#pragma once

#include "encoder/bank_format.hpp"
#include "zelklib/ulaw.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zelk::bank {

/// The offset codes of a bank, read in place in the file's bytes: never copied, so that a look
/// at a full bank costs no memory of its own. Copies share the bytes, which live as long as any
/// copy does.
class BankCodes {
  public:
    std::size_t size() const { return size_; }
    std::uint8_t operator[](std::size_t sample) const {
        return sections_[sample / kSectionCodes][sample % kSectionCodes];
    }
    /// The 128 codes of section `index`, the filling of the last one included.
    const std::uint8_t* section(std::size_t index) const { return sections_[index]; }
    std::size_t sectionCount() const { return sections_.size(); }
    std::vector<std::uint8_t> toVector() const;
    bool operator==(const std::vector<std::uint8_t>& other) const { return toVector() == other; }

    // Filled by the reader.
    void keepAlive(std::shared_ptr<const void> storage) { storage_ = std::move(storage); }
    void addSection(const std::uint8_t* codes) { sections_.push_back(codes); }
    void setSize(std::size_t size) { size_ = size; }

  private:
    static constexpr std::size_t kSectionCodes = kSectionSamples;
    std::vector<const std::uint8_t*> sections_;
    std::size_t size_ = 0;
    std::shared_ptr<const void> storage_;
};

struct SoundEntry {
    int number = 0;
    std::int64_t start = 0;
    std::int64_t length = 0;
};

/// An event that is not part of the bank (another maker's System Exclusive message, a note, a
/// text, …). It is listed, and it does not make the bank unreadable.
struct ForeignEvent {
    int track = 0;            ///< from 1
    std::uint32_t number = 0; ///< from 1 within its track
    std::size_t offset = 0;   ///< byte offset in the file
    std::uint64_t tick = 0;
    std::string what;
};

struct BankContents {
    int format = 0;
    int trackCount = 0;
    std::uint16_t division = 0;
    std::size_t fileBytes = 0;

    bool hasReset = false;
    /// Samples of the bank: the end of its last sound. The filling after it is not counted.
    std::int64_t sampleCount = 0;
    int sectionCount = 0;
    /// The offset codes of the bank's samples, `sampleCount` of them.
    BankCodes codes;
    std::vector<SoundEntry> sounds;
    /// Sound numbers of the play commands, in the order they come.
    std::vector<int> playedSounds;
    /// Foreign events: how many there are, and the first kMaxListedForeign of them.
    std::uint64_t foreignCount = 0;
    std::vector<ForeignEvent> foreign;

    /// From the start to the last End of Track, following the file's tempo.
    double playingSeconds = 0.0;
    /// Bytes that a player sends down a MIDI cable for this file: every System Exclusive and
    /// channel message with its status byte; meta events are not sent.
    std::uint64_t cableBytes = 0;
};

/// A file of nothing but foreign events lists only so many of them, so that any file costs
/// bounded memory.
inline constexpr std::size_t kMaxListedForeign = 1000;

/// Classic MIDI: 31,250 baud, every byte costs 10 bits with its start and stop bits.
inline constexpr double kCableBitsPerSecond = 31250.0;
inline constexpr double kCableBitsPerByte = 10.0;
inline double cableSeconds(std::uint64_t bytes) {
    return static_cast<double>(bytes) * kCableBitsPerByte / kCableBitsPerSecond;
}

/// Reads a bank from the bytes of a MIDI file. Throws zelk::Error whose text starts with
/// `name`, names the first problem and where it is (event, track, byte offset); a MIDI file
/// that holds no bank message at all is refused as holding no sample bank.
BankContents readBank(std::span<const std::uint8_t> bytes, const std::string& name);

/// Reads the file at `path` (at most 64 MiB, far beyond any bank), then as readBank.
BankContents readBankFile(const std::string& path);
/// The bytes of the file at `path`, read by the same rules as readBankFile (a regular file of
/// at most 64 MiB) but not yet checked as a bank.
std::vector<std::uint8_t> readBankFileBytes(const std::string& path);

/// The signed 16-bit sample the synthesizer holds for an offset code: the codec's own decoder.
using zelklib::ulaw::decodeCode;

/// The samples of one sound of `bank`, decoded as decodeCode does (through the codec's table).
std::vector<std::int16_t> decodeSound(const BankContents& bank, const SoundEntry& sound);

} // namespace zelk::bank
