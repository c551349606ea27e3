#include "record/take_place.hpp"

#include <algorithm>
#include <string>
#include <system_error>

namespace zelk::record {

namespace {

// The names this program gives a take folder in the languages it speaks: a folder made in one
// language is still found in another, so that one project's takes stay together.
const std::filesystem::path kKnownFolderNames[] = {std::filesystem::path(u8"録音"),
                                                   std::filesystem::path("Recordings")};

} // namespace

std::vector<std::filesystem::path>
takeFolders(const std::optional<std::filesystem::path>& projectFile,
            const std::filesystem::path& musicFolder, const std::filesystem::path& folderName) {
    if (!projectFile || projectFile->empty())
        return {musicFolder / "ZelkSampleConv"};
    const std::filesystem::path beside = projectFile->parent_path();
    std::vector<std::filesystem::path> folders;
    if (!folderName.empty())
        folders.push_back(beside / folderName);
    for (const std::filesystem::path& name : kKnownFolderNames)
        if (std::find(folders.begin(), folders.end(), beside / name) == folders.end())
            folders.push_back(beside / name);
    return folders;
}

std::filesystem::path chooseTakeFolder(const std::vector<std::filesystem::path>& folders) {
    std::error_code absent;
    for (const std::filesystem::path& folder : folders)
        if (std::filesystem::is_directory(folder, absent))
            return folder;
    return folders.empty() ? std::filesystem::path() : folders.front();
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
