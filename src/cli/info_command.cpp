// `info`: what a bank file will give the synthesizer, read back from the file itself — the sound
// table, the options that were on, and how long the file takes to play and to send.
#include "bank/bank_reader.hpp"
#include "cli_output.hpp"
#include "commands.hpp"
#include "error.hpp"
#include "intake/seconds_text.hpp"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

namespace zelk::cli {
namespace {

using bank::BankContents;

struct InfoOptions {
    std::string bankPath;
    bool json = false;
};

std::string formatted(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string soundNumber(int number) {
    return formatted("%02d", number);
}

// --- Text ----------------------------------------------------------------------------------

void printText(std::ostream& out, const std::string& path, const BankContents& b) {
    out << "File: " << path << '\n'
        << formatted("  %zu bytes, Standard MIDI File format %d, %d track%s, division %u\n",
                     b.fileBytes, b.format, b.trackCount, b.trackCount == 1 ? "" : "s",
                     static_cast<unsigned>(b.division))
        << "Reset message: " << (b.hasReset ? "yes" : "no") << '\n'
        << formatted("Sample bank: %lld samples in %d sections (%s seconds)\n",
                     static_cast<long long>(b.sampleCount), b.sectionCount,
                     secondsText(b.sampleCount).c_str())
        << "Sounds: " << b.sounds.size() << '\n';
    if (!b.sounds.empty()) {
        out << "No  Seconds   Frames    Start\n";
        for (const auto& sound : b.sounds) {
            out << formatted(
                "%02d  %7s  %7lld  %7lld\n", sound.number, secondsText(sound.length).c_str(),
                static_cast<long long>(sound.length), static_cast<long long>(sound.start));
        }
    }
    out << "Play commands: ";
    if (b.playedSounds.empty()) {
        out << "none";
    }
    for (std::size_t i = 0; i < b.playedSounds.size(); ++i) {
        out << (i == 0 ? "sounds " : ", ") << soundNumber(b.playedSounds[i]);
    }
    out << '\n'
        << formatted("Playing time: %.3f seconds at the file's tempo\n", b.playingSeconds)
        << formatted("MIDI cable at 31,250 baud: %llu bytes, %.2f seconds\n",
                     static_cast<unsigned long long>(b.cableBytes),
                     bank::cableSeconds(b.cableBytes))
        << "Foreign events: " << b.foreignCount << '\n';
    for (const auto& event : b.foreign) {
        out << formatted("  event %u of track %d (byte offset %zu, tick %llu): ", event.number,
                         event.track, event.offset, static_cast<unsigned long long>(event.tick))
            << event.what << '\n';
    }
    if (b.foreignCount > b.foreign.size()) {
        out << "  and " << b.foreignCount - b.foreign.size() << " more\n";
    }
}

// --- JSON ----------------------------------------------------------------------------------

/// Length of the well-formed UTF-8 sequence at `text[i]`, or 0 when it is not one.
std::size_t utf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return (code < min || code > 0x10FFFF || surrogate) ? 0 : length;
}

/// A JSON string. Paths are byte strings: a byte that is not part of well-formed UTF-8 becomes
/// U+FFFD, so that the output stays valid JSON whatever the file is called.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += formatted("\\u%04x", c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = utf8Length(text, i); n > 0) {
            out.append(text, i, n);
            i += n;
            continue;
        } else {
            out += "\\ufffd";
        }
        ++i;
    }
    return out + '"';
}

void printJson(std::ostream& out, const std::string& path, const BankContents& b) {
    out << "{\"file\":" << jsonString(path) << ",\"file_bytes\":" << b.fileBytes
        << ",\"format\":" << b.format << ",\"tracks\":" << b.trackCount
        << ",\"division\":" << b.division << ",\"reset\":" << (b.hasReset ? "true" : "false")
        << ",\"samples\":" << b.sampleCount << ",\"sections\":" << b.sectionCount
        << ",\"seconds\":" << jsonString(secondsText(b.sampleCount)) << ",\"sounds\":[";
    for (std::size_t i = 0; i < b.sounds.size(); ++i) {
        const auto& s = b.sounds[i];
        out << (i == 0 ? "" : ",") << "{\"number\":" << s.number << ",\"start\":" << s.start
            << ",\"length\":" << s.length << ",\"seconds\":" << jsonString(secondsText(s.length))
            << '}';
    }
    out << "],\"play_commands\":[";
    for (std::size_t i = 0; i < b.playedSounds.size(); ++i) {
        out << (i == 0 ? "" : ",") << b.playedSounds[i];
    }
    out << "],\"playing_seconds\":" << formatted("%.6f", b.playingSeconds)
        << ",\"cable_bytes\":" << b.cableBytes
        << ",\"cable_seconds\":" << formatted("%.6f", bank::cableSeconds(b.cableBytes))
        << ",\"foreign_count\":" << b.foreignCount << ",\"foreign\":[";
    for (std::size_t i = 0; i < b.foreign.size(); ++i) {
        const auto& f = b.foreign[i];
        out << (i == 0 ? "" : ",") << "{\"track\":" << f.track << ",\"event\":" << f.number
            << ",\"offset\":" << f.offset << ",\"tick\":" << f.tick
            << ",\"what\":" << jsonString(f.what) << '}';
    }
    out << "]}\n";
}

int runInfo(const InfoOptions& options) {
    BankContents bank;
    try {
        bank = bank::readBankFile(options.bankPath);
    } catch (const Error& e) {
        printError(e.what());
        return kExitFailure;
    }
    if (options.json) {
        printJson(std::cout, options.bankPath, bank);
    } else {
        printText(std::cout, options.bankPath, bank);
    }
    std::cout.flush();
    return kExitOk;
}

} // namespace

void addInfoCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* info = app.add_subcommand(
        "info", "Check a bank file and show what it gives the synthesizer: its sounds, options "
                "and sending time");
    info->add_flag("--json", options->json, "Print everything as one JSON object");
    info->add_option("bank", options->bankPath, "The bank's MIDI file")
        ->required()
        ->type_name("BANK.mid");
    info->callback([options, &status] { status = runInfo(*options); });
}

} // namespace zelk::cli
