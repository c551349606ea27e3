/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "temp_dir.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zelktest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelktest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

} // namespace zelktest
