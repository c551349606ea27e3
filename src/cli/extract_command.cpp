// placeholder: filled in by its owner
#include "commands.hpp"

namespace zelk::cli {

void addExtractCommand(CLI::App& app, int& status) {
    (void)app;
    (void)status;
}

} // namespace zelk::cli
