/*
 * Judges paths against a scratch copy of the slot table and returns the difference, which the
 * caller has to apply.
 */
#include "intake/file_intake.hpp"

#include "core/intake/offer.hpp"

namespace zelk::app {

IntakeOutcome takeIn(const SlotTable& table, const std::vector<std::string>& paths,
                     std::ostream& diag, const IntakeLoader& load, const IntakeGoOn& goOn) {
    SlotTable trial = table;
    IntakeOutcome outcome;
    for (std::size_t done = 0; done < paths.size(); ++done) {
        if (goOn && !goOn(done)) {
            break;
        }
        // Accepted files stay in trial, so each path is judged against the list as the earlier
        // ones left it.
        const std::string& path = paths[done];
        // A URL that names no local file arrives as an empty path: nothing can be read there.
        const Offered offered =
            path.empty() ? Offered{Refusal::Err, "not a file on this computer", ErrorKind::NotFound}
                         : offerPath(trial, path, diag, load);
        if (offered.refusal != Refusal::None) {
            outcome.event_err = offered.refusal;
            outcome.refused.push_back({path, offered.refusal, offered.kind, offered.reason});
        }
    }
    // New slots follow the original ones: with 3 slots in table and 5 in trial, slots 3 and 4 are
    // copied out.
    for (int k = table.file_total_number(); k < trial.file_total_number(); ++k) {
        outcome.added.push_back(trial.slot(k));
    }
    return outcome;
}

} // namespace zelk::app
