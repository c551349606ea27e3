#include "about/version_text.hpp"
#include "application.hpp"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    // Answered before Qt starts, so that it needs no display: package checks and scripts ask it.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << zelk::versionAndLicenceText() << '\n';
        return 0;
    }
    return zelk::app::run(argc, argv);
}
