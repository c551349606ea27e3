/*
 * Gathers the sound files among the checked inputs, measures them in parallel, then derives all
 * gains from the measures together and stores each in its source's edits. The checked inputs must
 * already hold their working sounds. Warnings come from the last loop, which runs on one thread,
 * so they keep the order of the inputs.
 */
#include "loudness_matching.hpp"

#include "cli_output.hpp"
#include "loudness/loudness_match.hpp"
#include "loudness/momentary_loudness.hpp"
#include "parallel.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace zelk::cli {
namespace {

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

void matchCheckedLoudness(CheckedInputs& checked, std::optional<double> targetLufs,
                          std::ostream& diag) {
    // Maps a position among the files to an index in checked.sources: a file, a bank sound and a
    // file give {0, 2}, so k = 1 means source 2. The measures and the matched sounds are indexed
    // by k.
    std::vector<std::size_t> files;
    for (std::size_t i = 0; i < checked.sources.size(); ++i) {
        if (!checked.sources[i].isBankSound()) {
            files.push_back(i);
        }
    }
    std::vector<loudness::MatchMeasure> measures(files.size());
    forEachInParallel(files.size(), [&](std::size_t k) {
        const std::size_t i = files[k];
        // Each call writes an element of its own in a vector already at full size, so no lock is
        // needed.
        measures[k] = loudness::matchMeasureOf(checked.working[i], checked.sources[i].edits);
    });
    // This has to wait for every measure, since without a given target the common loudness depends
    // on all the files.
    const loudness::LoudnessMatch match = loudness::matchLoudness(measures, targetLufs);
    for (std::size_t k = 0; k < files.size(); ++k) {
        SoundSource& source = checked.sources[files[k]];
        const loudness::MatchedSound& matched = match.sounds[k];
        source.edits = loudness::withMatchedGain(source.edits, matched);
        // Reads two optionals without a test, so it is called for the held outcomes alone and not
        // for a file too quiet to measure. A file at -20.0 with a gain of 4.0 and a target of
        // -14.0 gives "-16.0 LUFS instead of -14.0".
        const auto reached = [&] {
            return oneDecimal(*measures[k].loudnessLufs + matched.gainDb) + " LUFS instead of " +
                   oneDecimal(*match.targetLufs);
        };
        switch (matched.outcome) {
        case loudness::MatchOutcome::Matched:
            break;
        case loudness::MatchOutcome::HeldByPeak:
            printWarning(source.file + ": held by its peak at " +
                         oneDecimal(loudness::kMatchPeakCeilingDbfs) + " dBFS, " + reached());
            break;
        case loudness::MatchOutcome::HeldByGainRange:
            printWarning(source.file + ": held at a gain of " + oneDecimal(matched.gainDb) +
                         " dB, " + reached());
            break;
        case loudness::MatchOutcome::TooQuiet:
            printWarning(source.file + ": too quiet to measure (below " +
                         oneDecimal(loudness::kQuietestMeasurableLufs) +
                         " LUFS); its level is left as it is");
            break;
        }
    }
    if (match.targetLufs) {
        diag << "loudness: sound files matched to " << oneDecimal(*match.targetLufs) << " LUFS\n";
    }
}

} // namespace zelk::cli
