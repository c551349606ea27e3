// One dropped or opened path through the intake's rules into the slot table: the file check,
// then the number of files, then the total length. A sound file takes one slot, a bank all the
// slots its sounds need, or nothing at all.
#pragma once

#include "error.hpp"
#include "intake/check_file.hpp"
#include "intake/intake_loader.hpp"
#include "intake/slot_table.hpp"

#include <ostream>
#include <string>

namespace zelk {

/// What became of one offered path, with the reason in words that name the file when it was
/// refused.
struct Offered {
    Refusal refusal = Refusal::None;
    std::string reason;
    /// For Refusal::Err, the kind of failure, for a front-end that words it itself; Other for
    /// the other refusals, which say all there is to say.
    ErrorKind kind = ErrorKind::Other;
};

/// One dropped WAV path through the intake's rules: the file check (its diagnostic lines go
/// to `diag`), then the number of files, then the total length. An admitted file is appended
/// with the path exactly as given and its seconds text. `load` gives its working sound (see
/// checkFile).
Offered offerFile(SlotTable& table, const std::string& path, std::ostream& diag,
                  const IntakeLoader& load = {});

/// A bank file offered as a whole: every one of its sounds is appended, in order, or none is
/// when they do not all fit by number or by length. A file the bank reader refuses is "err".
Offered offerBank(SlotTable& table, const std::string& path, std::ostream& diag);

/// Any dropped path: a sound file's name (".wav", ".flac", ... hasSoundExtension) through
/// offerFile, any other through offerBank.
/// The reader's reason goes to `diag` only for a ".mid"/".MID" name, so that a stray file of
/// another kind is refused as quietly as before banks could be reopened.
Offered offerPath(SlotTable& table, const std::string& path, std::ostream& diag,
                  const IntakeLoader& load = {});

} // namespace zelk
