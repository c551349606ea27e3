#include "file_intake.hpp"

namespace zelk::app {

IntakeOutcome takeIn(const SlotTable& table, const std::vector<std::string>& paths,
                     std::ostream& diag) {
    SlotTable trial = table;
    IntakeOutcome outcome;
    for (const std::string& path : paths) {
        // A URL that names no local file arrives as an empty path: nothing can be read there.
        const Offered offered =
            path.empty() ? Offered{Refusal::Err, "not a file on this computer", ErrorKind::NotFound}
                         : offerPath(trial, path, diag);
        if (offered.refusal != Refusal::None) {
            outcome.event_err = offered.refusal;
            outcome.refused.push_back({path, offered.refusal, offered.kind, offered.reason});
        }
    }
    for (int k = table.file_total_number(); k < trial.file_total_number(); ++k) {
        outcome.added.push_back(trial.slot(k));
    }
    return outcome;
}

} // namespace zelk::app
