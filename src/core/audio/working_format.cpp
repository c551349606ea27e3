#include "audio/working_format.hpp"

#include "error.hpp"
#include "limits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <soxr.h>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace zelk {

namespace {

// A file may grow between its intake and the export, so the loader cannot rely on the
// intake's length check. Past this length (ten times what a whole bank may hold) it stops
// decoding rather than fill memory with audio no bank can take.
constexpr std::int64_t kMaxLoadFrames = 10 * FRAME_NUM_MAX;

// Samples decoded per read (all channels together): small enough to stay in cache, large
// enough that the per-call overhead of libsndfile and soxr does not show.
constexpr std::size_t kChunkSamples = 16384;

// Float samples beyond this (60 dB above full scale) are limited to it before filtering.
constexpr float kFloatLimit = 1000.0f;

[[noreturn]] void throwTooLong(const std::string& path) {
    throw Error(ErrorKind::TooLong, path + ": too long to load (more than " +
                                        std::to_string(kMaxLoadFrames / SAMPLE_RATE) + " seconds)");
}

/// Full-scale float to signed 16-bit: round to nearest (ties to even), saturate. The input is
/// never NaN: integer data decodes to finite values, float data is cleaned in mixToMono, and
/// the resampler turns finite input into finite output.
inline std::int16_t toInt16(float v) {
    const float s = std::min(std::max(v * 32768.0f, -32768.0f), 32767.0f);
    return static_cast<std::int16_t>(std::nearbyint(s));
}

void appendQuantised(const float* in, std::size_t n, std::vector<std::int16_t>& out) {
    const std::size_t base = out.size();
    out.resize(base + n);
    std::int16_t* dst = out.data() + base;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Eight at a time: the conversion rounds to nearest even, the pack saturates to 16 bits.
    const __m128 scale = _mm_set1_ps(32768.0f);
    const __m128 lo = _mm_set1_ps(-32768.0f);
    const __m128 hi = _mm_set1_ps(32767.0f);
    for (; i + 8 <= n; i += 8) {
        const __m128 a = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(in + i), scale), lo), hi);
        const __m128 b =
            _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(in + i + 4), scale), lo), hi);
        const __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), packed);
    }
#endif
    for (; i < n; ++i) {
        dst[i] = toInt16(in[i]);
    }
}

/// Mean of the channels of `frames` interleaved frames, written over the start of `buf`.
/// Float data may hold NaN, infinities or values so large that the resampler's filter would
/// overflow: NaN becomes silence, and the rest is limited far above full scale, where the
/// result saturates anyway.
void mixToMono(float* buf, std::size_t frames, int channels, bool sanitise) {
    if (channels == 2) {
        for (std::size_t i = 0; i < frames; ++i) {
            buf[i] = (buf[2 * i] + buf[2 * i + 1]) * 0.5f;
        }
    } else if (channels > 2) {
        const float count = static_cast<float>(channels);
        for (std::size_t i = 0; i < frames; ++i) {
            const float* frame = buf + i * static_cast<std::size_t>(channels);
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) {
                sum += frame[c];
            }
            buf[i] = sum / count;
        }
    }
    if (sanitise) {
        for (std::size_t i = 0; i < frames; ++i) {
            buf[i] = std::isnan(buf[i]) ? 0.0f : std::clamp(buf[i], -kFloatLimit, kFloatLimit);
        }
    }
}

/// One channel from `rate` to 24,000 Hz, at high quality, in float (so without soxr's dither),
/// quantised to 16 bits as the output arrives. soxr's own 16-bit output, even undithered, is
/// one step off on a few samples at 44.1 kHz, so the rounding stays here. Designing the filter and
/// touching fresh memory cost more than resampling a short sound, so one resampler per thread is
/// kept and reused for every file of the same rate.
class MonoResampler {
  public:
    explicit MonoResampler(int rate) : rate_(rate), buf_(kChunkSamples) {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        soxr_error_t error = nullptr;
        soxr_ = soxr_create(rate, SAMPLE_RATE, 1, &error, &io, &quality, &runtime);
        if (soxr_ == nullptr && error == nullptr) {
            error = "cannot create the resampler";
        }
        error_ = error;
    }
    ~MonoResampler() { soxr_delete(soxr_); }
    MonoResampler(const MonoResampler&) = delete;
    MonoResampler& operator=(const MonoResampler&) = delete;

    /// The resampler for `rate`, reset for a fresh signal.
    static MonoResampler& forRate(int rate, const std::string& path) {
        thread_local std::unique_ptr<MonoResampler> cached;
        if (!cached || cached->rate_ != rate || cached->error_ != nullptr) {
            cached.reset();
            cached = std::make_unique<MonoResampler>(rate);
        } else {
            cached->check(soxr_clear(cached->soxr_), path);
        }
        cached->check(cached->error_, path);
        return *cached;
    }

    void process(const float* in, std::size_t frames, std::vector<std::int16_t>& out,
                 const std::string& path) {
        std::size_t used = 0;
        while (used < frames) {
            std::size_t idone = 0;
            std::size_t odone = 0;
            check(soxr_process(soxr_, in + used, frames - used, &idone, buf_.data(), buf_.size(),
                               &odone),
                  path);
            appendQuantised(buf_.data(), odone, out);
            used += idone;
            if (idone == 0 && odone == 0) {
                check("the resampler stopped taking input", path);
            }
        }
    }

    /// Drains the filter's tail after the last input.
    void finish(std::vector<std::int16_t>& out, const std::string& path) {
        for (;;) {
            std::size_t odone = 0;
            check(soxr_process(soxr_, nullptr, 0, nullptr, buf_.data(), buf_.size(), &odone), path);
            if (odone == 0) {
                return;
            }
            appendQuantised(buf_.data(), odone, out);
        }
    }

  private:
    void check(soxr_error_t error, const std::string& path) {
        if (error != nullptr) {
            error_ = error;
            throw Error(path + ": sample rate conversion failed: " + error);
        }
    }

    int rate_;
    std::vector<float> buf_;
    soxr_t soxr_ = nullptr;
    soxr_error_t error_ = nullptr;
};

/// 24 kHz mono 16-bit already: the samples as they are in the file.
std::vector<std::int16_t> readShorts(SNDFILE* file, const std::string& path) {
    std::vector<std::int16_t> out;
    for (;;) {
        const std::size_t base = out.size();
        out.resize(base + kChunkSamples);
        const sf_count_t got = sf_readf_short(file, out.data() + base, kChunkSamples);
        out.resize(base + static_cast<std::size_t>(std::max<sf_count_t>(got, 0)));
        if (got <= 0) {
            return out;
        }
        if (static_cast<std::int64_t>(out.size()) > kMaxLoadFrames) {
            throwTooLong(path);
        }
    }
}

bool isFloatData(int format) {
    const int sub = format & SF_FORMAT_SUBMASK;
    return sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
}

std::vector<std::int16_t> decodeAndConvert(SNDFILE* file, const SF_INFO& info,
                                           const std::string& path, std::int64_t& framesRead) {
    const int rate = info.samplerate;
    const int channels = info.channels;
    const bool sanitise = isFloatData(info.format);

    std::vector<std::int16_t> out;
    // The header's length is only a hint: a damaged file may claim far more than it holds. The
    // few frames of slack take the resampler's tail, which may run over before it is trimmed.
    out.reserve(static_cast<std::size_t>(
        std::min(convertedFrameCount(info.frames, rate), FRAME_NUM_MAX) + 64));

    MonoResampler* resampler = rate != SAMPLE_RATE ? &MonoResampler::forRate(rate, path) : nullptr;

    // Reused from file to file for the same reason as the resampler.
    thread_local std::vector<float> chunk;
    chunk.resize(kChunkSamples);
    const std::size_t framesPerRead = kChunkSamples / static_cast<std::size_t>(channels);
    framesRead = 0;
    for (;;) {
        const sf_count_t got =
            sf_readf_float(file, chunk.data(), static_cast<sf_count_t>(framesPerRead));
        if (got <= 0) {
            break;
        }
        framesRead += got;
        if (convertedFrameCount(framesRead, rate) > kMaxLoadFrames) {
            throwTooLong(path);
        }
        const auto frames = static_cast<std::size_t>(got);
        mixToMono(chunk.data(), frames, channels, sanitise);
        if (resampler) {
            resampler->process(chunk.data(), frames, out, path);
        } else {
            appendQuantised(chunk.data(), frames, out);
        }
    }
    if (resampler) {
        resampler->finish(out, path);
    }
    // The length is defined by the frame count alone, so that intake, export and the header
    // probe agree whatever the resampler's rounding of its tail.
    out.resize(static_cast<std::size_t>(convertedFrameCount(framesRead, rate)), 0);
    return out;
}

} // namespace

std::int64_t convertedFrameCount(std::int64_t frames, int rate) {
    if (frames <= 0 || rate <= 0) {
        return 0;
    }
    // frames × 24000 / rate = q × 24000 + r × 24000 / rate; only the second term needs
    // rounding, and neither product can overflow unless the result itself would.
    const std::int64_t q = frames / rate;
    const std::int64_t r = frames % rate;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (q > kMax / SAMPLE_RATE - 1) {
        return kMax;
    }
    return q * SAMPLE_RATE + (2 * r * SAMPLE_RATE + rate) / (2 * std::int64_t{rate});
}

std::vector<std::int16_t> decodeToWorkingFormat(SNDFILE* file, const SF_INFO& info,
                                                const std::string& path, std::int64_t& framesRead) {
    if (info.samplerate == SAMPLE_RATE && info.channels == 1 &&
        (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16) {
        std::vector<std::int16_t> samples = readShorts(file, path);
        framesRead = static_cast<std::int64_t>(samples.size());
        return samples;
    }
    return decodeAndConvert(file, info, path, framesRead);
}

} // namespace zelk
