/*
 * Turns the list's sources and options into a project, then marks by row index the slots that lack
 * room.
 */
#include "project/project_saving.hpp"

namespace zelk::app {

project::Project projectOf(const SlotTable& table, const project::Options& options) {
    project::Project made = project::projectOf(table.sources(), options);
    for (int k = 0; k < table.file_total_number(); ++k) {
        made.filledSlots[static_cast<std::size_t>(k)].noRoom = table.row(k).lacksRoom();
    }
    return made;
}

} // namespace zelk::app
