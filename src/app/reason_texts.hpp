// Why something failed, in the window's language. The core says what went wrong in English and
// tags it with a kind; the window words each kind in Japanese and keeps the English text as the
// detail for a bug report, after the Japanese, in the tooltips.
#pragma once

#include "core/intake/check_file.hpp"
#include "core/intake/slot_table.hpp"
#include "error.hpp"

#include <QString>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace zelk::app {

/// The Japanese reason for a kind of failure, one sentence.
QString reasonText(ErrorKind kind);

/// The Japanese reason for a failure of `kind` whose English text is `detail`: as reasonText(kind),
/// but naming the formats where the detail tells what a file holds instead of what its name
/// announces ("WAVファイルではありません（FLACのデータです）。"), and both lengths of a file cut
/// off before the end of its data.
QString reasonText(ErrorKind kind, const std::string& detail);

/// The kind of any exception: a zelk::Error's own, a failed allocation's, else Other.
ErrorKind kindOf(const std::exception& e);

/// The tooltip of a failed command: the Japanese reason, then the English detail.
QString failureTip(const std::exception& e);

/// The tooltip of a slot without its sound: why, by its cause (missing and for what reason, its
/// bank's sound changed, found but without room, or found shorter than its trim), in Japanese,
/// then the core's English detail. A bank's sound that has changed is named by `bankSound` (its
/// number in the bank) when one is given.
QString soundlessTip(const SlotTable::Absence& why, int bankSound = -1);

/// Why no bank can be made from `table` now, by one cause: how many of its sounds are missing,
/// else how many bank sounds changed, else how many sounds are shorter than their trim, else
/// how many were found without room in the 50 s.
QString soundlessStatusText(const SlotTable& table);

/// One file a drop or an opening did not take.
struct RefusedFile {
    std::string path;
    Refusal refusal = Refusal::Err;
    ErrorKind kind = ErrorKind::Other; ///< why the file itself was refused (Refusal::Err)
    std::string detail;                ///< the core's English text
    /// For a slot kept without its sound: why, which words the reason by its cause.
    std::optional<SlotTable::Absence::Cause> cause{};
};

/// The Japanese reason one refused file was not taken: its own fault, or the limits.
QString refusalReasonText(const RefusedFile& file);

/// The status line's tooltip after a drop or an opening that refused files: how many were
/// added (when any were), each refused file with its reason, then the English details.
/// Empty when nothing was refused.
QString intakeTip(int added, const std::vector<RefusedFile>& refused);

} // namespace zelk::app
