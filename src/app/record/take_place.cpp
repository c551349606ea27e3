#include "record/take_place.hpp"

#include <string>

namespace zelk::record {

std::filesystem::path takeFolder(const std::optional<std::filesystem::path>& projectFile,
                                 const std::filesystem::path& musicFolder) {
    if (projectFile && !projectFile->empty())
        return projectFile->parent_path() / std::filesystem::path(u8"録音");
    return musicFolder / "ZelkSampleConv";
}

std::filesystem::path takeName(const std::filesystem::path& folder, const std::tm& began) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &began);
    return folder / (std::string(stamp) + ".wav");
}

std::filesystem::path freePathLike(const std::filesystem::path& wanted) {
    std::filesystem::path path = wanted;
    const std::string stem = wanted.stem().string();
    const std::string extension = wanted.extension().string();
    // The file itself is created exclusively; this only keeps the usual case from failing.
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = wanted.parent_path() / (stem + " (" + std::to_string(n) + ")" + extension);
    return path;
}

std::filesystem::path freeTakePath(const std::filesystem::path& folder, const std::tm& began) {
    return freePathLike(takeName(folder, began));
}

} // namespace zelk::record
