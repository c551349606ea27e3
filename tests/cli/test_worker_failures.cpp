// Failures other than the project's own error type inside build's worker threads (out of
// memory, say) come back to the command instead of ending the process: one error line and
// exit status 1, no output file. The file check is replaced here to throw them; the commands
// run in this process through the same entry point as the executable's main().
#include "parallel.hpp"
#include "run_cli.hpp"
#include "run_command_line.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zelktest::TempDir;

TEST(ForEachInParallel, CarriesAnExceptionBackToTheCaller) {
    std::atomic<int> calls{0};
    try {
        zelk::cli::forEachInParallel(40, [&](std::size_t i) {
            ++calls;
            if (i == 5) {
                throw std::bad_alloc();
            }
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::bad_alloc&) {
    }
    EXPECT_GE(calls.load(), 6);
    EXPECT_LE(calls.load(), 40);
}

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

CommandRun runInProcess(std::vector<std::string> args, const zelk::cli::CoreFunctions& core) {
    args.insert(args.begin(), "zelksampleconv-cli");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CommandRun run;
    run.status = zelk::cli::runCommandLine(static_cast<int>(args.size()), argv.data(), core);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

TEST(CliWorkerFailures, AnyExceptionInACheckIsOneErrorLineAndExitStatusOne) {
    TempDir dir;
    std::vector<std::string> inputs;
    for (int i = 0; i < 6; ++i) {
        inputs.push_back(dir.file("s" + std::to_string(i) + ".wav"));
        zelktest::writeSineWav(inputs.back(), 2400);
    }
    const std::string out = dir.file("bank.mid");
    const struct {
        const char* name;
        std::function<void()> fail;
        std::string message;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "out of memory"},
        {"standard exception", [] { throw std::length_error("vector too long"); },
         "vector too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zelk::cli::CoreFunctions core;
        const auto realCheck = core.checkFile;
        core.checkFile = [&](const std::string& path, std::ostream& diag, zelk::Sound* decoded) {
            if (path == inputs[3]) {
                c.fail();
            }
            return realCheck(path, diag, decoded);
        };
        std::vector<std::string> args = {"build", "-o", out};
        args.insert(args.end(), inputs.begin(), inputs.end());

        const CommandRun run = runInProcess(args, core);

        EXPECT_EQ(run.status, zelktest::kExitFailure);
        EXPECT_EQ(run.err, zelktest::kErrorPrefix + c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
