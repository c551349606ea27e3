// The figures of each sound on the command line: `build` adds the peak level and the clipped
// samples to its table, `info` the peak level of every stored sound; both as JSON numbers with
// --json. Sounds whose figures are known: a full-scale square, a sine at −6 dBFS, silence.
#include "run_cli.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zelktest::concat;
using zelktest::kExitOk;
using zelktest::linesOf;
using zelktest::runCli;

struct KnownSounds {
    zelktest::TempDir dir;
    std::vector<std::string> inputs{dir.file("square.wav"), dir.file("sine.wav"),
                                    dir.file("silence.wav")};
    std::string bank = dir.file("bank.mid");

    KnownSounds() {
        std::vector<std::int16_t> square(2400);
        std::vector<std::int16_t> sine(2400);
        for (std::size_t i = 0; i < square.size(); ++i) {
            square[i] = (i / 30) % 2 ? INT16_MIN : INT16_MAX;
            // 1 kHz at 24 kHz, crest on every 24th sample at 10^(−6/20) of full scale.
            sine[i] = static_cast<std::int16_t>(std::lround(32768.0 * std::pow(10.0, -6.0 / 20.0) *
                                                            std::sin(2 * M_PI * (i + 6) / 24.0)));
        }
        zelktest::writeWav16(inputs[0], square, 24000, 1);
        zelktest::writeWav16(inputs[1], sine, 24000, 1);
        zelktest::writeWav16(inputs[2], std::vector<std::int16_t>(1200, 0), 24000, 1);
    }
};

TEST(CliSoundFigures, BuildTableHasPeakAndClippedColumns) {
    KnownSounds k;
    // With the gain the square's tops drop to −5.0 dBFS but stay clipped; without it the
    // square is at full scale. The sine loses 5 dB; silence has no level at all.
    const struct {
        std::vector<std::string> flags;
        const char* square;
        const char* sine;
    } cases[] = {{{}, "     -5.0", "    -11.0"}, {{"--no-gain"}, "      0.0", "     -6.0"}};
    for (const auto& c : cases) {
        const auto run =
            runCli(concat(concat({"build"}, c.flags), concat({"-o", k.bank}, k.inputs)));
        ASSERT_EQ(run.exitCode, kExitOk) << run.err;
        EXPECT_EQ(
            linesOf(run.out),
            (std::vector<std::string>{
                "No  Seconds   Frames  Peak dBFS  Clipped  Path",
                "00     0.10     2400  " + std::string(c.square) + "     2400  " + k.inputs[0],
                "01     0.10     2400  " + std::string(c.sine) + "        0  " + k.inputs[1],
                "02     0.05     1200       -inf        0  " + k.inputs[2],
            }));
    }
}

TEST(CliSoundFigures, BuildJsonHasTheFiguresAsNumbers) {
    KnownSounds k;
    const auto run = runCli(concat({"build", "--json", "--no-gain", "-o", k.bank}, k.inputs));
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.out, "{\"file\":\"" + k.bank +
                           "\",\"sounds\":["
                           "{\"number\":0,\"length\":2400,\"seconds\":0.1,\"peak_dbfs\":0.0,"
                           "\"clipped_samples\":2400,\"path\":\"" +
                           k.inputs[0] +
                           "\"},"
                           "{\"number\":1,\"length\":2400,\"seconds\":0.1,\"peak_dbfs\":-6.0,"
                           "\"clipped_samples\":0,\"path\":\"" +
                           k.inputs[1] +
                           "\"},"
                           "{\"number\":2,\"length\":1200,\"seconds\":0.05,\"peak_dbfs\":null,"
                           "\"clipped_samples\":0,\"path\":\"" +
                           k.inputs[2] + "\"}]}\n");
}

TEST(CliSoundFigures, InfoGivesThePeakOfEveryStoredSound) {
    KnownSounds k;
    ASSERT_EQ(runCli(concat({"build", "--no-gain", "-o", k.bank}, k.inputs)).exitCode, kExitOk);
    // Stored: −32,768 comes back exactly (0.0 dBFS); the sine's crest comes back as the 7-bit
    // level nearest to it, within a step of the curve (about 0.9 dB there).
    const auto text = runCli({"info", k.bank});
    ASSERT_EQ(text.exitCode, kExitOk) << text.err;
    const auto lines = linesOf(text.out);
    const auto heading =
        std::find(lines.begin(), lines.end(), "No  Seconds   Frames    Start  Peak dBFS");
    ASSERT_NE(heading, lines.end()) << text.out;
    EXPECT_EQ(heading[1], "00     0.10     2400        0        0.0");
    const std::string sinePeak = heading[2].substr(heading[2].rfind(' ') + 1);
    EXPECT_NEAR(std::stod(sinePeak), -6.0, 0.5) << heading[2];
    EXPECT_EQ(heading[3], "02     0.05     1200     4800       -inf");

    const auto json = runCli({"info", "--json", k.bank});
    ASSERT_EQ(json.exitCode, kExitOk) << json.err;
    EXPECT_NE(
        json.out.find(
            "\"start\":0,\"length\":2400,\"seconds\":0.1,\"peak_dbfs\":0.0,\"loudness_lufs\":"),
        std::string::npos)
        << json.out;
    // The same one-decimal figure as the table, as a number.
    EXPECT_NE(json.out.find("\"length\":2400,\"seconds\":0.1,\"peak_dbfs\":" + sinePeak +
                            ",\"loudness_lufs\":"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(
                  "\"length\":1200,\"seconds\":0.05,\"peak_dbfs\":null,\"loudness_lufs\":null}"),
              std::string::npos)
        << json.out;
}

} // namespace
