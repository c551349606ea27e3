// The encode step alone: codes and the whole track in memory for a full bank of 1,200,000
// samples in 32 sounds, without reading or writing any file.
#include "encoder/sample_conv.hpp"
#include "limits.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

void BM_BuildBankFile(benchmark::State& state) {
    const std::int64_t total = zelk::FRAME_NUM_MAX;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(total));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(20000.0 * std::sin(static_cast<double>(i) * 0.05));
    }
    const int sounds = zelk::FILE_NUM_MAX;
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> lengths;
    for (int k = 0; k < sounds; ++k) {
        starts.push_back(total * k / sounds);
        lengths.push_back(total * (k + 1) / sounds - total * k / sounds);
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file =
            zelk::buildBankFile(samples, sounds, starts, lengths, true, true);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildBankFile)->Unit(benchmark::kMillisecond);

} // namespace
