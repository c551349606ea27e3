// The preview of a sound: the figures of small generated sounds whose peak, clipping and
// compression noise are known, the preview's codes against the bank the export writes, and the
// resampler for outputs that do not take 24 kHz.
#include "audio/sound_loader.hpp"
#include "bank/bank_reader.hpp"
#include "encoder/sample_conv.hpp"
#include "error.hpp"
#include "preview/output_resampler.hpp"
#include "preview/sound_figures.hpp"
#include "preview/sound_preview.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zelk::preview::previewSource;
using zelk::preview::SoundFigures;
using zelktest::TempDir;

constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::int16_t> fullScaleSquare(int frames, int halfPeriod) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        out[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? INT16_MAX : INT16_MIN;
    }
    return out;
}

/// 10^(-6/20) of full scale: a sine whose peak is −6 dBFS, written as 16-bit samples.
std::vector<std::int16_t> sineAtMinus6(int frames) {
    const double amp = 32768.0 * std::pow(10.0, -6.0 / 20.0);
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // 1 kHz at 24 kHz: every 24th sample hits the crest exactly.
        out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(amp * std::sin(2.0 * M_PI * 1000.0 * (i + 6) / 24000.0)));
    }
    return out;
}

struct FigureCase {
    const char* name;
    std::vector<std::int16_t> samples;
    bool gain;
    double peakDbfs;
    std::int64_t clipped;
    /// Expected band of the compression's signal-to-noise ratio; nothing for no figure.
    std::optional<std::pair<double, double>> snrBand;
};

TEST(SoundFigures, TableOfKnownSounds) {
    constexpr int n = 24000;
    // −5 dB lowers 32767 to 18426 and −32768 to −18427: −5.0 dBFS less a hair.
    const double gainedSquarePeak = 20.0 * std::log10(18427.0 / 32768.0);
    // A sine through 7-bit µ-law (µ = 127) near full scale: about 6.02·7 + 4.77 − 20·log10(ln 128)
    // = 33.2 dB, whatever its level within the companding range.
    const std::pair<double, double> muLawBand{30.0, 36.0};
    // Full scale: −32,768 is code 0 and comes back exactly, 32,767 is code 127 and comes back
    // as 32,764, so the noise is 3 in every other half period: 10·log10((32767² + 32768²) / 9).
    const double squareSnr = 10.0 * std::log10((32767.0 * 32767.0 + 32768.0 * 32768.0) / 9.0);
    const std::vector<FigureCase> cases = {
        {"full-scale square", fullScaleSquare(n, 30), false, 0.0, n,
         std::pair{squareSnr - 0.01, squareSnr + 0.01}},
        // Lowered, it no longer touches full scale, but its flattened tops stay clipped; its
        // two levels now fall between codes, as an ordinary sound's do.
        {"full-scale square lowered", fullScaleSquare(n, 30), true, gainedSquarePeak, n,
         std::pair{28.0, 36.0}},
        {"sine at -6 dBFS", sineAtMinus6(n), false, -6.0, 0, muLawBand},
        {"sine at -6 dBFS lowered", sineAtMinus6(n), true, -11.0, 0, muLawBand},
        {"silence", std::vector<std::int16_t>(n, 0), false, -kInf, 0, std::nullopt},
        {"silence lowered", std::vector<std::int16_t>(n, 0), true, -kInf, 0, std::nullopt},
    };
    TempDir dir;
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("sound.wav");
        zelktest::writeWav16(path, c.samples, 24000, 1);
        const SoundFigures f = previewSource(zelk::SoundSource::wav(path), c.gain).figures;
        EXPECT_EQ(f.frames, n);
        if (std::isinf(c.peakDbfs)) {
            EXPECT_EQ(f.peakDbfs, c.peakDbfs);
            EXPECT_EQ(f.peak, 0);
        } else {
            EXPECT_NEAR(f.peakDbfs, c.peakDbfs, 0.01);
        }
        EXPECT_EQ(f.clippedSamples, c.clipped);
        ASSERT_EQ(f.snrDb.has_value(), c.snrBand.has_value());
        if (c.snrBand) {
            EXPECT_GE(*f.snrDb, c.snrBand->first);
            EXPECT_LE(*f.snrDb, c.snrBand->second);
        }
    }
}

TEST(SoundFigures, ClippingMadeByTheResamplerCounts) {
    // A 48 kHz square at 95 % of full scale holds no full-scale sample, but the band-limited
    // edges overshoot by about 9 % and stick at full scale after the conversion to 24 kHz.
    TempDir dir;
    std::vector<float> square(48000);
    for (std::size_t i = 0; i < square.size(); ++i) {
        square[i] = (i / 48) % 2 == 0 ? 0.95f : -0.95f;
    }
    const std::string path = dir.file("square48k.wav");
    zelktest::writeWav(path, square, 48000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const SoundFigures f = previewSource(zelk::SoundSource::wav(path), true).figures;
    EXPECT_GT(f.clippedSamples, 0);
    EXPECT_LT(f.peakDbfs, -4.9); // lowered after the clipping
}

/// A square wave of ±`amplitude`, `frames` long, with a half period of 30 frames.
std::vector<std::int16_t> squareOf(int frames, int amplitude) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        out[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>((i / 30) % 2 == 0 ? amplitude : -amplitude);
    }
    return out;
}

struct ClipCase {
    const char* name;
    std::vector<std::int16_t> samples;
    zelk::shaping::SoundEdits edits;
    bool gain;
    std::int64_t clipped;
};

zelk::shaping::SoundEdits levelAndFades(double gainDb, double fadeInMs, double fadeOutMs) {
    zelk::shaping::SoundEdits e;
    e.level = gainDb == 0.0 ? zelk::shaping::Level::Unchanged : zelk::shaping::Level::Gain;
    e.levelDb = gainDb;
    e.fadeInMs = fadeInMs;
    e.fadeOutMs = fadeOutMs;
    return e;
}

TEST(SoundFigures, ASampleLimitedByAnyStageStaysClipped) {
    constexpr int n = 4800;
    // −30 dBFS is a magnitude of 1036; +40 dB makes it 103,600, flattened at full scale.
    const std::vector<std::int16_t> quiet = squareOf(n, 1036);
    const std::vector<ClipCase> cases = {
        {"gain that limits every sample", quiet, levelAndFades(40.0, 0, 0), false, n},
        // The fades lower the flattened tops below full scale without making them round again.
        {"and a fade-in over half of it", quiet, levelAndFades(40.0, 100, 0), false, n},
        {"and both fades, lowered for export", quiet, levelAndFades(40.0, 100, 100), true, n},
        {"gain that stays below full scale", quiet, levelAndFades(20.0, 100, 0), false, 0},
        {"fades alone", squareOf(n, 20000), levelAndFades(0.0, 50, 50), false, 0},
        // Clipped in the file: lowering it afterwards leaves the flattened tops.
        {"clipped in the file, then lowered", fullScaleSquare(n, 30), levelAndFades(-10.0, 0, 0),
         false, n},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        zelk::SoundSource source = zelk::SoundSource::wav("sound.wav");
        source.edits = c.edits;
        const auto preview = zelk::preview::editedPreview(zelk::Sound{c.samples}, source, c.gain);
        EXPECT_EQ(preview.figures.clippedSamples, c.clipped);
    }
}

TEST(SoundFigures, StoredSoundAloneHasPeakButNoRatio) {
    const std::vector<std::int16_t> held = {0, -8192, 4096, INT16_MIN};
    const SoundFigures f = zelk::preview::soundFigures(held);
    EXPECT_EQ(f.peak, 32768);
    EXPECT_DOUBLE_EQ(f.peakDbfs, 0.0);
    EXPECT_EQ(f.clippedSamples, 1);
    EXPECT_FALSE(f.snrDb.has_value());
    EXPECT_EQ(zelk::preview::soundFigures({}).peakDbfs, -kInf);
}

TEST(SoundPreview, CodesAndHeldSoundAreWhatTheBankCarries) {
    // Three files of other rates and widths, laid one after another by the export: each
    // sound's preview must hold exactly its stretch of the bank's codes, decoded the same way.
    TempDir dir;
    const std::vector<std::string> paths = {dir.file("a.wav"), dir.file("b.wav"),
                                            dir.file("c.wav")};
    zelktest::writeWav(paths[0], zelktest::sine(44100, 44100, 2, 440.0, 0.99), 44100, 2,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    zelktest::writeWav16(paths[1], fullScaleSquare(3001, 7), 24000, 1);
    zelktest::writeWav(paths[2], zelktest::sine(5000, 8000, 1, 3000.0, 0.3), 8000, 1,
                       SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    for (const bool gain : {true, false}) {
        SCOPED_TRACE(gain ? "gain on" : "gain off");
        std::ostringstream diag;
        zelk::SampleConv encoder(diag);
        encoder.combineSound(paths, dir.file("bank.mid"), true, true, gain);
        const auto bank = zelk::bank::readBankFile(dir.file("bank.mid"));
        ASSERT_EQ(bank.sounds.size(), paths.size());
        for (std::size_t k = 0; k < paths.size(); ++k) {
            const auto preview = previewSource(zelk::SoundSource::wav(paths[k]), gain);
            const auto& entry = bank.sounds[k];
            ASSERT_EQ(static_cast<std::int64_t>(preview.codes.size()), entry.length);
            for (std::size_t i = 0; i < preview.codes.size(); ++i) {
                ASSERT_EQ(preview.codes[i], bank.codes[static_cast<std::size_t>(entry.start) + i])
                    << "sound " << k << " sample " << i;
            }
            EXPECT_EQ(preview.held, zelk::bank::decodeSound(bank, entry));
            EXPECT_EQ(preview.unscaled, zelk::loadWorkingSound(paths[k]).samples);
        }
    }
}

TEST(OutputResampler, SineKeepsItsShapeAtAnotherRate) {
    std::vector<std::int16_t> in(24000);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<std::int16_t>(
            std::lround(16000.0 * std::sin(2.0 * M_PI * 500.0 * i / 24000.0)));
    }
    const std::vector<float> out = zelk::preview::resampleForOutput(in, 48000);
    ASSERT_EQ(out.size(), 48000u);
    EXPECT_EQ(out, zelk::preview::resampleForOutput(in, 48000)); // no dither: same every run
    // Away from the filter's start-up, every output sample is on the sine within 16-bit-ish
    // precision.
    for (std::size_t i = 1000; i < out.size() - 1000; i += 37) {
        const double expected = 16000.0 / 32768.0 * std::sin(2.0 * M_PI * 500.0 * i / 48000.0);
        ASSERT_NEAR(out[i], expected, 1e-3) << i;
    }
    EXPECT_THROW(zelk::preview::resampleForOutput(in, 0), zelk::Error);
}

} // namespace
