// An export that replaces a bank whose sounds the list holds: afterwards the bank's old sounds
// are gone from the disk, so the slots that named them are pointed at the new bank, where each
// is sound number `slot` with its trim already applied. A project saved afterwards then names
// sounds that are really there, and the next export of the same list gives the same bytes.
#pragma once

#include "core/intake/slot_table.hpp"
#include "core/source/sound_source.hpp"

#include <string>
#include <vector>

namespace zelk::app {

/// The slots among `sources` (slot order) whose bank is the file `output`, however either is
/// spelled. Asks the file system: for a worker, before the output is written.
std::vector<int> slotsReadFromFile(const std::vector<SoundSource>& sources,
                                   const std::string& output);

/// Whether `output` is one of `files`, however either is spelled. Asks the file system: for a
/// worker, before the output is written.
bool isOneOfFiles(const std::vector<std::string>& files, const std::string& output);

/// What slot `slot` becomes once its bank sound `was` has been written as sound `slot` of the
/// same bank file: the codes it exported (its trim applied), no edits of its own.
SlotTable::Slot slotOfRewrittenSound(const SoundSource& was, int slot);

} // namespace zelk::app
