/*
 * Gathers the paths of the list's WAV files, stops if the output is one of them, then builds the
 * whole bank in memory before the output is written.
 */
#include "encoder/bank_export.hpp"

#include "error.hpp"
#include "file/atomic_file.hpp"
#include "file/same_file.hpp"

namespace zelk {

void refuseOutputAmongInputs(const std::string& output, const std::vector<std::string>& wavFiles) {
    const std::optional<FileIdentity> target = identityOf(output);
    if (!target) {
        return; // a new file replaces nothing
    }
    for (const std::string& input : wavFiles) {
        // An input without an identity never matches, since `target` holds a value here; it is
        // left for buildBank to read.
        if (identityOf(input) == target) {
            const std::string why = "the output file is also an input file (" + input + ")";
            throw Error(ErrorKind::OutputIsInput, output + ": " + why + "; nothing was written");
        }
    }
}

BankBuild exportBank(const std::string& output, const std::vector<SoundSource>& sources,
                     const BankOptions& options, std::ostream& diag, const SoundLoader& loader) {
    std::vector<std::string> wavFiles;
    wavFiles.reserve(sources.size());
    for (const SoundSource& source : sources) {
        if (!source.isBankSound()) {
            wavFiles.push_back(source.file);
        }
    }
    refuseOutputAmongInputs(output, wavFiles);
    BankBuild build = buildBank(sources, options, diag, loader);
    // Reached only when buildBank has not thrown, so a failed build leaves an earlier output as it
    // was.
    saveFileAtomically(output, build.bytes);
    return build;
}

} // namespace zelk
