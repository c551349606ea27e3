#include "project/project_saving.hpp"

namespace zelk::app {

project::Project projectOf(const SlotTable& table, const project::Options& options) {
    return project::projectOf(table.sources(), options);
}

} // namespace zelk::app
