/*
 * Takes a path into the slot table or says in words why it was refused. offerPath chooses by name
 * between a sound file and a bank. Both routes check the file first, ask admissionOf with the
 * table's current totals, and append only on Refusal::None, so a refused offer leaves the table as
 * it was.
 */
#include "intake/offer.hpp"

#include "audio/sound_formats.hpp"
#include "intake/past_the_total_text.hpp"
#include "intake/seconds_text.hpp"
#include "limits.hpp"

namespace zelk {

namespace {

std::string plural(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

Offered offerFile(SlotTable& table, const std::string& path, std::ostream& diag,
                  const IntakeLoader& load) {
    // Null for the decoded sound: the slot stores only the path and the length, so the samples are
    // released after the check.
    const CheckResult checked = checkFile(path, diag, nullptr, load);
    const Refusal refusal =
        admissionOf(checked, table.file_total_number(), table.file_total_size());
    switch (refusal) {
    case Refusal::None:
        table.append(path, secondsText(checked.frames), checked.frames);
        return {};
    case Refusal::Err:
        return {refusal, checked.message, checked.kind};
    case Refusal::ErrMany:
        return {refusal, path + ": no free sound slot (all " + std::to_string(FILE_NUM_MAX) +
                             " are in use)"};
    case Refusal::ErrBig:
        return {refusal, pastTheTotalText(path, checked.frames)};
    }
    return {refusal, {}};
}

Offered offerBank(SlotTable& table, const std::string& path, std::ostream& diag) {
    BankCheck bank = checkBank(path);
    const Refusal refusal = admissionOf(bank, table.file_total_number(), table.file_total_size());
    switch (refusal) {
    case Refusal::None:
        // Admission weighed the whole bank at once, so the slots cannot run out halfway through
        // this loop.
        for (SoundSource& sound : bank.sounds) {
            // Read before the move in the next statement gives the sound away.
            const auto length = static_cast<std::int64_t>(sound.codes->size());
            table.append(std::move(sound), secondsText(length), length);
        }
        return {};
    case Refusal::Err:
        if (hasBankExtension(path)) {
            diag << bank.message << '\n';
        }
        return {refusal, bank.message, bank.kind};
    case Refusal::ErrMany: {
        // The table holds at most FILE_NUM_MAX slots, so the difference is not negative when it is
        // cast to an unsigned type.
        const auto free = static_cast<std::size_t>(FILE_NUM_MAX - table.file_total_number());
        return {refusal, path + ": its " + plural(bank.sounds.size(), "sound") + " need " +
                             plural(bank.sounds.size(), "free slot") + ", " + std::to_string(free) +
                             " free"};
    }
    case Refusal::ErrBig:
        return {refusal, pastTheTotalText(path, bank.frames)};
    }
    return {refusal, {}};
}

Offered offerPath(SlotTable& table, const std::string& path, std::ostream& diag,
                  const IntakeLoader& load) {
    if (hasSoundExtension(path)) {
        return offerFile(table, path, diag, load);
    }
    return offerBank(table, path, diag);
}

} // namespace zelk
