// A named pipe, a device, a folder or a socket given where a sound or a bank is expected: every
// place that opens a user's file refuses it at once with its name and what it is. Each call
// runs in a child process under a watchdog, so that a blocking open fails the test instead of
// hanging it.
#include "audio/sound_loader.hpp"
#include "bank/bank_reader.hpp"
#include "bounded_child.hpp"
#include "error.hpp"
#include "intake/check_file.hpp"
#include "special_files.hpp"
#include "temp_dir.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using zelktest::runInChild;
using zelktest::SpecialFile;
using zelktest::TempDir;

struct Reader {
    const char* name;
    const char* suffix;
    /// The refusal's text, or "accepted" when the file was taken.
    std::function<std::string(const std::string& path)> refusalOf;
};

template <typename Call> std::string errorText(Call call) {
    try {
        call();
        return "accepted";
    } catch (const zelk::Error& e) {
        return e.what();
    }
}

const Reader kReaders[] = {
    {"intake check", ".wav",
     [](const std::string& path) {
         std::ostringstream diag;
         const zelk::CheckResult result = zelk::checkFile(path, diag);
         return result.ok() ? std::string("accepted") : result.message;
     }},
    {"header probe", ".wav",
     [](const std::string& path) {
         return errorText([&] { zelk::probeWorkingFrameCount(path); });
     }},
    {"WAV loader", ".wav",
     [](const std::string& path) { return errorText([&] { zelk::loadWorkingSound(path); }); }},
    {"bank reader", ".mid",
     [](const std::string& path) { return errorText([&] { zelk::bank::readBankFile(path); }); }},
};

TEST(SpecialFiles, EveryReaderRefusesThemWithoutBlocking) {
    for (const Reader& reader : kReaders) {
        TempDir dir;
        for (const SpecialFile& file : zelktest::makeSpecialFiles(dir.path(), reader.suffix)) {
            SCOPED_TRACE(std::string(reader.name) + ", " + file.kind);
            const auto outcome = runInChild([&] { return reader.refusalOf(file.path); });
            ASSERT_TRUE(outcome.finished) << outcome.text;
            EXPECT_EQ(outcome.text.rfind(file.path + ": ", 0), 0u) << outcome.text;
            EXPECT_NE(outcome.text.find(file.reason), std::string::npos) << outcome.text;
        }
    }
}

} // namespace
