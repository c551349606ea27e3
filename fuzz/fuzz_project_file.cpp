// Arbitrary bytes as a project file: it must be read or refused with a zelk::Error naming the
// problem, never crash; and a project read must be written and read back to the same project,
// or saving and reopening would change a user's list.
#include "error.hpp"
#include "project/project_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "/fuzz/songs/set.zsc";
    zelk::project::Project project;
    try {
        project = zelk::project::parseProject(
            std::string_view(reinterpret_cast<const char*>(data), size), path);
    } catch (const zelk::Error&) {
        return 0;
    }
    const std::string text = zelk::project::projectText(project, path);
    try {
        if (!(zelk::project::parseProject(text, path) == project)) {
            std::abort();
        }
    } catch (const zelk::Error&) {
        std::abort(); // what the program writes, it must read
    }
    return 0;
}
