#include "record/take_place.hpp"

#include <string>

namespace zelk::record {

std::filesystem::path takeFolder(const std::optional<std::filesystem::path>& projectFile,
                                 const std::filesystem::path& musicFolder) {
    if (projectFile && !projectFile->empty())
        return projectFile->parent_path() / std::filesystem::path(u8"録音");
    return musicFolder / "ZelkSampleConv";
}

std::filesystem::path freeTakePath(const std::filesystem::path& folder, const std::tm& began) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &began);
    std::filesystem::path path = folder / (std::string(stamp) + ".wav");
    // The file itself is created exclusively; this only keeps the usual case from failing.
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (std::string(stamp) + " (" + std::to_string(n) + ").wav");
    return path;
}

} // namespace zelk::record
