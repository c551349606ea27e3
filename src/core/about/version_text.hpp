// What `--version` prints, for the window and the command line alike: the version text alone on
// the first line (scripts and package checks read it), then the licence.
#pragma once

#include "limits.hpp"

#include <string>

namespace zelk {

inline std::string versionAndLicenceText() {
    return std::string(VER_STRINGS) +
           "\nLicense GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.";
}

} // namespace zelk
