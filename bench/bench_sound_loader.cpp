// Loading one sound of a bank: decoding, mixing, resampling and quantising, the header probe,
// and the intake's whole check of one dropped file.
#include "audio/sound_loader.hpp"
#include "intake/check_file.hpp"
#include "workload_wav.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

/// The benchmark's input files, written once into a temporary folder removed at exit.
class Inputs {
  public:
    Inputs() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelkbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        dir_ = pattern;
    }
    ~Inputs() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string file(int rate, int bits, double seconds) {
        const std::string path = dir_ + "/" + std::to_string(rate) + "_" + std::to_string(bits) +
                                 "_" + std::to_string(seconds) + ".wav";
        if (!std::filesystem::exists(path)) {
            zelkbench::writeWorkloadWav(path, rate, bits, seconds, 3);
        }
        return path;
    }

  private:
    std::string dir_;
};

Inputs& inputs() {
    static Inputs instance;
    return instance;
}

void BM_LoadWorkingSound(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int bits = static_cast<int>(state.range(1));
    const std::string path = inputs().file(rate, bits, 1.5);
    std::int64_t frames = 0;
    for (auto _ : state) {
        const zelk::Sound sound = zelk::loadWorkingSound(path);
        frames = sound.frameCount();
        benchmark::DoNotOptimize(sound.samples.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetLabel("1.5 s stereo, " + std::to_string(rate) + " Hz " + std::to_string(bits) +
                   "-bit");
}
BENCHMARK(BM_LoadWorkingSound)
    ->Args({44100, 16})
    ->Args({48000, 24})
    ->Args({24000, 16})
    ->Unit(benchmark::kMicrosecond);

void BM_ProbeWorkingFrameCount(benchmark::State& state) {
    const std::string path = inputs().file(44100, 16, 3.4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zelk::probeWorkingFrameCount(path));
    }
}
BENCHMARK(BM_ProbeWorkingFrameCount)->Unit(benchmark::kMicrosecond);

/// One dropped file through the intake's check, its sound kept as the command line keeps it:
/// a 1.5 s file taken, or a 60 s file refused by its header.
void BM_IntakeCheck(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const double seconds = static_cast<double>(state.range(1));
    const std::string path = inputs().file(rate, 16, seconds == 0 ? 1.5 : seconds);
    for (auto _ : state) {
        std::ostringstream diag;
        zelk::Sound decoded;
        const zelk::CheckResult result = zelk::checkFile(path, diag, &decoded);
        benchmark::DoNotOptimize(result.frames);
        benchmark::DoNotOptimize(decoded.samples.data());
    }
    state.SetLabel(seconds == 0 ? "1.5 s stereo, " + std::to_string(rate) + " Hz 16-bit, taken"
                                : "60 s stereo, refused by its header");
}
BENCHMARK(BM_IntakeCheck)
    ->Args({44100, 0})
    ->Args({24000, 0})
    ->Args({44100, 60})
    ->Unit(benchmark::kMicrosecond);

} // namespace
