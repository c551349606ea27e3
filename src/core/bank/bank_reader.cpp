/*
 * Reads a sample bank out of a Standard MIDI File and decodes single sounds from it. BankParser
 * takes the merged events one by one, sorts them into bank messages, play commands and foreign
 * events, and fills a BankContents as it goes. The stages run forward only: an optional reset,
 * sample data, sample settings, then play commands. Checks that need the totals wait for finish(),
 * after the last event. The codes stay in the file's bytes, so the result holds a share in their
 * storage, and decodeSound later gathers a sound from its sections.
 */
#include "bank/bank_reader.hpp"

#include "encoder/bank_format.hpp"
#include "error.hpp"
#include "file/read_whole_file.hpp"
#include "limits.hpp"
#include "midi/smf_reader.hpp"
#include "midi/tempo_map.hpp"
#include "zelklib/codec_tables.hpp"

#include <algorithm>
#include <array>
#include <memory>

namespace zelk::bank {

namespace {

using midi::EventKind;
using midi::SmfEvent;

constexpr std::size_t kMaxFileBytes = 64u << 20;
// The division rounds down, so only whole sections count; sampleData refuses an index equal to
// this value.
constexpr std::int64_t kMaxSections = FRAME_NUM_MAX / kSectionSamples;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaSetTempo = 0x51;
// Channels are numbered from 1 in texts and from 0 in the status byte, so channel 1 gives 0xB0.
constexpr std::uint8_t kStatusControlChangeChannel1 = 0xB0 | (kPlayChannel - 1);

std::string hex(std::uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string{'0', 'x', digits[value >> 4], digits[value & 0x0F]};
}

// Joins 7-bit groups, the most significant first: the bytes 02 05 give 2 × 128 + 5 = 261. The top
// bit of each byte must be clear, or it would run into the group before it; bankMessage checks
// that beforehand.
std::int64_t sevenBitGroups(std::span<const std::uint8_t> bytes) {
    std::int64_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = (value << 7) | byte;
    }
    return value;
}

std::string describeForeign(const SmfEvent& event) {
    switch (event.kind) {
    case EventKind::Meta:
        return "meta event " + hex(event.type) + " of " + std::to_string(event.data.size()) +
               " bytes";
    case EventKind::SysEx:
        return "System Exclusive message of " + std::to_string(event.data.size()) + " bytes" +
               (event.data.empty() ? "" : " (maker id " + hex(event.data[0]) + ")");
    case EventKind::Escape:
        return "escaped bytes (F7), " + std::to_string(event.data.size()) + " bytes";
    case EventKind::Channel:
        break;
    }
    static const char* const kinds[] = {"note off",       "note on",        "key pressure",
                                        "control change", "program change", "channel pressure",
                                        "pitch bend"};
    // The high half of the status byte picks the name: 0xB0 gives 11 - 8 = 3, "control change".
    // The table covers 0x80 to 0xEF, the channel messages.
    std::string text = kinds[(event.type >> 4) - 8];
    text += " on channel " + std::to_string((event.type & 0x0F) + 1);
    for (const std::uint8_t byte : event.data) {
        text += ' ' + std::to_string(byte);
    }
    return text;
}

// Bytes the event takes when sent. A channel message counts its status byte each time, with no
// saving for running status, so a control change is 3 bytes.
std::uint64_t bytesOnCable(const SmfEvent& event) {
    switch (event.kind) {
    case EventKind::Meta:
        return 0;
    case EventKind::SysEx:
        return 1 + event.data.size(); // F0, then the data with its closing F7
    case EventKind::Escape:
        return event.data.size();
    case EventKind::Channel:
        return 1 + event.data.size();
    }
    return 0;
}

/// Walks the merged events once, in the order the synthesizer receives them, and checks every
/// bank message against the format. The first problem ends the walk with an error that names
/// the event.
class BankParser {
  public:
    BankParser(std::span<const std::uint8_t> bytes, const std::string& name, BankContents& out)
        : bytes_(bytes), name_(name), out_(out) {}

    void run() {
        midi::SmfReader smf(bytes_, name_);
        out_.format = smf.format();
        out_.trackCount = smf.trackCount();
        out_.division = smf.division();
        midi::TempoMap clock(smf.division());
        SmfEvent event;
        while (smf.next(event)) {
            // Comes before the sorting below, so that foreign events and tempo changes count
            // towards the playing time too.
            clock.advance(event);
            last_ = event;
            out_.cableBytes += bytesOnCable(event);
            if (event.kind == EventKind::Meta) {
                if (event.type != kMetaSetTempo && event.type != kMetaEndOfTrack) {
                    addForeign(event);
                }
                continue; // meta events are not sent, so they cannot interrupt a play command
            }
            // Tested first: while a play command is open, the next event sent must belong to it,
            // and a foreign one is an error there instead of an entry in the list.
            if (playStep_ > 0) {
                continuePlayCommand(event);
            } else if (event.kind == EventKind::SysEx && isBankMessage(event)) {
                bankMessage(event);
            } else if (event.kind == EventKind::Channel &&
                       event.type == kStatusControlChangeChannel1 &&
                       event.data[0] == kControllerNrpnMsb) {
                startPlayCommand(event);
            } else {
                // Also takes System Exclusive messages of other makers and control changes on
                // channel 1 other than controller 99. They are listed, not refused.
                addForeign(event);
            }
        }
        out_.playingSeconds = clock.seconds();
        finish();
    }

  private:
    // The order of the names matters, since sampleData compares stages with ">". A stage may be
    // skipped, but none is entered again once a later one began.
    enum class Stage { BeforeData, Data, Settings, Play };

    [[noreturn]] void fail(const std::string& what, const SmfEvent& event) const {
        throw Error(ErrorKind::NotBank, name_ + ": " + what + ", at " + midi::describeWhere(event));
    }

    // Compares the maker id alone. A message with the right maker but a wrong device byte is thus
    // refused by bankMessage with a reason, and does not slip into the foreign list.
    static bool isBankMessage(const SmfEvent& event) {
        return event.data.size() >= kMakerIdBytes &&
               std::equal(kMessageHeader.begin(), kMessageHeader.begin() + kMakerIdBytes,
                          event.data.begin());
    }

    void addForeign(const SmfEvent& event) {
        // The count goes on past the limit, so it stays the true total while the list stops
        // growing.
        if (out_.foreignCount++ >= kMaxListedForeign) {
            return;
        }
        out_.foreign.push_back(
            {event.track, event.number, event.offset, event.tick, describeForeign(event)});
    }

    // Checks what all bank messages share before the command byte chooses a handler. The handlers
    // may therefore rely on data without its closing F7, on 7-bit values and on a full header.
    void bankMessage(const SmfEvent& event) {
        if (event.data.back() != 0xF7) {
            fail("bank message not closed by F7 (split into packets, which a bank never is)",
                 event);
        }
        // The F7 is dropped here because it would fail the 7-bit check below and is not counted in
        // the expected lengths.
        const auto data = event.data.first(event.data.size() - 1);
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (data[i] >= 0x80) {
                fail("bank message holds " + hex(data[i]) + " above 7 bits in data byte " +
                         std::to_string(i + 1),
                     event);
            }
        }
        if (data.size() < kHeaderAndCommandBytes) {
            fail("bank message of " + std::to_string(data.size()) +
                     " data bytes, too short for its header 00 48 05 7F and a command",
                 event);
        }
        // isBankMessage has compared the maker id already, which leaves the device byte.
        if (data[kDeviceAt] != kMessageHeader[kDeviceAt]) {
            fail("bad header byte " + std::to_string(kDeviceAt + 1) + " of a bank message: " +
                     hex(data[kDeviceAt]) + " instead of " + hex(kMessageHeader[kDeviceAt]),
                 event);
        }
        // A reset message sets this too, so a file with nothing but a reset passes as a bank of no
        // sections and no sounds.
        sawBank_ = true;
        switch (data[kCommandAt]) {
        case kCommandReset:
            reset(event, data);
            break;
        case kCommandSampleData:
            sampleData(event, data);
            break;
        case kCommandSampleSetting:
            sampleSetting(event, data);
            break;
        default:
            fail("bad command byte " + hex(data[kCommandAt]) +
                     " of a bank message (0x00 reset, 0x30 sample data, 0x31 sample setting)",
                 event);
        }
    }

    // Wants the exact length, closing F7 not counted. Handlers call it first, since they then read
    // at fixed offsets.
    void checkLength(const SmfEvent& event, std::span<const std::uint8_t> data,
                     std::size_t expected, const char* what) const {
        if (data.size() != expected) {
            fail(std::string(what) + " of " + std::to_string(data.size()) +
                     " data bytes instead of " + std::to_string(expected),
                 event);
        }
    }

    void reset(const SmfEvent& event, std::span<const std::uint8_t> data) {
        checkLength(event, data, kResetDataBytes, "reset message");
        if (data[kResetValueAt] != kResetValue) {
            fail("reset message ends in " + hex(data[kResetValueAt]) + " instead of " +
                     hex(kResetValue),
                 event);
        }
        // A reset is optional, but it must come before the first sample data, setting or play
        // command, and only once.
        if (stage_ != Stage::BeforeData) {
            fail("reset message after the sample bank began; it would erase what came before",
                 event);
        }
        if (out_.hasReset) {
            fail("second reset message", event);
        }
        out_.hasReset = true;
    }

    void sampleData(const SmfEvent& event, std::span<const std::uint8_t> data) {
        checkLength(event, data, kSampleDataBytes, "sample-data message");
        if (stage_ > Stage::Data) {
            fail("sample-data message after the sample-setting messages", event);
        }
        stage_ = Stage::Data;
        // Sections must arrive as 0, 1, 2, … without gaps, so the index has to equal the number
        // already taken. After five sections the next must be 5: a 3 is reported as repeated, a 7
        // as section 5 missing.
        const std::int64_t index =
            sevenBitGroups(data.subspan(kSectionIndexAt, kSectionIndexBytes));
        const std::int64_t expected = out_.sectionCount;
        if (index < expected) {
            fail("section " + std::to_string(index) + " repeated where section " +
                     std::to_string(expected) + " was expected",
                 event);
        }
        if (index > expected) {
            fail("section " + std::to_string(expected) +
                     " is missing: the sample-data message carries section " +
                     std::to_string(index),
                 event);
        }
        // The index equals the section count by now, so this also bounds the count.
        if (index >= kMaxSections) {
            fail("section " + std::to_string(index) + " lies beyond the " +
                     std::to_string(kMaxSections) + " sections (" + std::to_string(FRAME_NUM_MAX) +
                     " samples) of the synthesizer",
                 event);
        }
        out_.codes.addSection(data.data() + kCodesAt);
        ++out_.sectionCount;
    }

    // Takes the next sound's number, start and length. Sounds are packed without regard to
    // sections: if sound 0 has length 200, sound 1 must start at 200, inside section 1. A length
    // of 0 is accepted and leaves the next start unchanged.
    void sampleSetting(const SmfEvent& event, std::span<const std::uint8_t> data) {
        checkLength(event, data, kSampleSettingDataBytes, "sample-setting message");
        if (stage_ == Stage::Play) {
            fail("sample-setting message after the play commands", event);
        }
        // From here on sampleData refuses further sections, so the bank's end computed below is
        // final.
        stage_ = Stage::Settings;
        SoundEntry sound;
        sound.number = data[kSoundNumberAt];
        sound.start = sevenBitGroups(data.subspan(kStartAt, kAddressBytes));
        sound.length = sevenBitGroups(data.subspan(kLengthAt, kAddressBytes));
        const auto expected = static_cast<int>(out_.sounds.size());
        if (sound.number != expected) {
            fail("sample-setting message for sound " + std::to_string(sound.number) +
                     " where sound " + std::to_string(expected) +
                     " was expected (sounds come numbered 0, 1, 2, … in order)",
                 event);
        }
        if (sound.number >= FILE_NUM_MAX) {
            fail("sound " + std::to_string(sound.number) + " is beyond the " +
                     std::to_string(FILE_NUM_MAX) + " sounds of the synthesizer",
                 event);
        }
        if (sound.start != out_.sampleCount) {
            fail("sound " + std::to_string(sound.number) + " starts at sample " +
                     std::to_string(sound.start) + ", but the sounds before it end at sample " +
                     std::to_string(out_.sampleCount) +
                     " (sounds follow one another from address 0)",
                 event);
        }
        const std::int64_t bankEnd = std::int64_t{out_.sectionCount} * kSectionSamples;
        if (sound.start + sound.length > bankEnd) {
            fail("sound " + std::to_string(sound.number) + " (start " +
                     std::to_string(sound.start) + ", length " + std::to_string(sound.length) +
                     ") ends at sample " + std::to_string(sound.start + sound.length) +
                     ", beyond the end of the sample bank: its " +
                     std::to_string(out_.sectionCount) + " sections hold " +
                     std::to_string(bankEnd) + " samples",
                 event);
        }
        // The running end of the sounds: the start required of the next one, and the total that
        // finish() works from.
        out_.sampleCount = sound.start + sound.length;
        out_.sounds.push_back(sound);
    }

    // Controller 99 on channel 1 is reserved for play commands: another value is refused, not
    // listed as foreign. Entering the Play stage also closes the list of sounds, so the sound
    // number can be checked against it at once.
    void startPlayCommand(const SmfEvent& event) {
        if (event.data[1] != kPlayNrpnMsbValue) {
            fail("control change 99 on channel 1 with value " + std::to_string(event.data[1]) +
                     ", where a play command has " + std::to_string(kPlayNrpnMsbValue),
                 event);
        }
        stage_ = Stage::Play;
        // This event was step 0, so the next one is compared with controllers[1].
        playStep_ = 1;
        playStart_ = event;
    }

    // Takes one event of an open command: playStep_ is the index of the controller due next. Time
    // between the steps is not looked at, and meta events do not get here because run() passes
    // over them.
    void continuePlayCommand(const SmfEvent& event) {
        static constexpr int controllers[] = {kControllerNrpnMsb, kControllerNrpnLsb,
                                              kControllerDataEntryMsb, kControllerDataEntryLsb};
        const int controller = controllers[playStep_];
        if (event.kind != EventKind::Channel || event.type != kStatusControlChangeChannel1 ||
            event.data[0] != controller) {
            fail("play command begun at " + midi::describeWhere(playStart_) +
                     " broken off: control change " + std::to_string(controller) +
                     " on channel 1 expected, found " + describeForeign(event),
                 event);
        }
        const int value = event.data[1];
        // This controller carries the sound number, from 0: with three sounds, 0 to 2 pass and 3
        // is refused. The other two must carry 0.
        if (controller == kControllerDataEntryMsb) {
            if (value >= static_cast<int>(out_.sounds.size())) {
                fail("play command for sound " + std::to_string(value) + ", but the bank has " +
                         std::to_string(out_.sounds.size()) + " sounds",
                     event);
            }
            playSound_ = value;
        } else if (value != 0) {
            fail("control change " + std::to_string(controller) + " of a play command with value " +
                     std::to_string(value) + " instead of 0",
                 event);
        }
        // The sound is recorded only with the fourth message, so a command broken off leaves no
        // entry in playedSounds.
        if (++playStep_ == 4) {
            out_.playedSounds.push_back(playSound_);
            playStep_ = 0;
        }
    }

    void finish() {
        if (playStep_ > 0) {
            fail("the file ends inside the play command begun at " +
                     midi::describeWhere(playStart_),
                 last_);
        }
        // Thrown without fail(), as there is no event to point at.
        if (!sawBank_) {
            throw Error(ErrorKind::NotBank,
                        name_ + ": holds no sample bank: no System Exclusive message opens with "
                                "the bank header 00 48 05 7F");
        }
        // Rounds up to whole sections: at 128 samples each, 300 samples need 427 / 128 = 3 and 256
        // need 383 / 128 = 2.
        const std::int64_t sectionsNeeded =
            (out_.sampleCount + kSectionSamples - 1) / kSectionSamples;
        // Too few sections cannot occur here, since sampleSetting refused any sound ending beyond
        // them. Counting from 0, the number needed is also the index of the first section too
        // many.
        if (out_.sectionCount > sectionsNeeded) {
            fail("section " + std::to_string(sectionsNeeded) +
                     " holds no sound's samples: the sounds end at sample " +
                     std::to_string(out_.sampleCount),
                 sectionEvent(sectionsNeeded));
        }
        // Less than one section is left to check: sounds ending at 300 in three sections leave
        // samples 300 to 383.
        const std::int64_t bankEnd = std::int64_t{out_.sectionCount} * kSectionSamples;
        for (std::int64_t i = out_.sampleCount; i < bankEnd; ++i) {
            if (out_.codes[static_cast<std::size_t>(i)] != kFillCode) {
                fail("code " + std::to_string(out_.codes[static_cast<std::size_t>(i)]) +
                         " at sample " + std::to_string(i) +
                         " after the end of the last sound, where the filling code 64 belongs",
                     sectionEvent(i / kSectionSamples));
            }
        }
        // Cuts the filling off once it has been checked, so that the codes end with the last
        // sound.
        out_.codes.setSize(static_cast<std::size_t>(out_.sampleCount));
    }

    /// The sample-data message of section `index`, found again for an error message: keeping
    /// every message's place during the walk would cost memory that a good bank never needs.
    SmfEvent sectionEvent(std::int64_t index) const {
        midi::SmfReader smf(bytes_, name_);
        SmfEvent event;
        std::int64_t seen = 0;
        while (smf.next(event)) {
            // The walk accepted sections only in the order 0, 1, 2, …, so the message wanted is
            // found by counting. seen++ stands last in the condition so that other messages do not
            // raise the count.
            if (event.kind == EventKind::SysEx && isBankMessage(event) &&
                event.data.size() > kCommandAt && event.data[kCommandAt] == kCommandSampleData &&
                seen++ == index) {
                return event;
            }
        }
        return last_;
    }

    std::span<const std::uint8_t> bytes_;
    // Held by reference, like out_, so both must outlive the parser; readBankIn uses it within a
    // single statement.
    const std::string& name_;
    BankContents& out_;
    Stage stage_ = Stage::BeforeData;
    bool sawBank_ = false;
    // The latest event read, meta events included: the place finish() names when the file ends
    // inside a play command.
    SmfEvent last_;
    // 0 when no play command is open, otherwise 1 to 3, the step awaited.
    int playStep_ = 0;
    int playSound_ = 0;
    SmfEvent playStart_;
};

/// The checks, over bytes that `storage` keeps alive.
BankContents readBankIn(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> storage,
                        const std::string& name) {
    BankContents bank;
    bank.fileBytes = bytes.size();
    // Done before parsing, which hands addSection addresses inside these bytes.
    bank.codes.keepAlive(std::move(storage));
    BankParser(bytes, name, bank).run();
    return bank;
}

} // namespace

// Goes code by code through operator[], because the sections are not contiguous: each lies in its
// own message.
std::vector<std::uint8_t> BankCodes::toVector() const {
    std::vector<std::uint8_t> all(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        all[i] = (*this)[i];
    }
    return all;
}

// Copies the bytes, since the returned bank refers to them and may outlive the caller's span.
BankContents readBank(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    // Taken before the pointer is moved from. The vector itself stays where it is, so the view
    // remains valid.
    const std::span<const std::uint8_t> view(*copy);
    return readBankIn(view, std::move(copy), name);
}

// Reads the file into shared storage directly, which spares the copy readBank makes.
BankContents readBankFile(const std::string& path) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(readBankFileBytes(path));
    const std::span<const std::uint8_t> view(*bytes);
    return readBankIn(view, std::move(bytes), path);
}

std::vector<std::uint8_t> readBankFileBytes(const std::string& path) {
    // A file over 64 MiB is not taken.
    return readWholeFile(path, kMaxFileBytes, ErrorKind::NotBank, "bank");
}

// `sound` must be an entry of this bank, whose sections then cover it. With start 200 and length
// 100, the first round takes 56 codes from position 72 of section 1, the second 44 from the start
// of section 2. A length of 0 gives an empty result.
std::vector<std::int16_t> decodeSound(const BankContents& bank, const SoundEntry& sound) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(sound.length));
    std::size_t done = 0;
    std::int64_t at = sound.start;
    // Section by section: the codes lie in the file, 128 to a message.
    while (done < samples.size()) {
        const std::uint8_t* codes =
            bank.codes.section(static_cast<std::size_t>(at / kSectionSamples));
        const auto first = static_cast<std::size_t>(at % kSectionSamples);
        // Stops at the end of the section or of the sound, whichever comes first, as the bytes
        // after a section's codes are not codes.
        const std::size_t count = std::min(kSectionSamples - first, samples.size() - done);
        zelklib::ulaw::decodeCodes(std::span(codes + first, count), samples.data() + done);
        done += count;
        at += static_cast<std::int64_t>(count);
    }
    return samples;
}

} // namespace zelk::bank
