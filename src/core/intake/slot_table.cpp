#include "intake/slot_table.hpp"

#include "intake/seconds_text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <numeric>
#include <stdexcept>

namespace zelk {

namespace {

constexpr std::string_view kRowIdPrefix = "Item_";

} // namespace

std::string SlotTable::rowId(int slot) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "Item_%02d", slot);
    return buf;
}

std::string SlotTable::numberText(int slot) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", slot);
    return buf;
}

std::optional<int> SlotTable::slotOfRowId(std::string_view rowId) {
    if (!rowId.starts_with(kRowIdPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = rowId.substr(kRowIdPrefix.size());
    int slot = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    if (ec != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return slot;
}

std::int64_t SlotTable::file_total_size() const {
    return std::accumulate(file_sizes_.begin(), file_sizes_.end(), std::int64_t{0});
}

std::vector<std::string> SlotTable::paths() const {
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(file_total_number_));
    for (int k = 0; k < file_total_number_; ++k) {
        list.push_back(row(k).path);
    }
    return list;
}

std::string SlotTable::fileSizesLine() const {
    std::string line = "[";
    for (std::size_t k = 0; k < file_sizes_.size(); ++k) {
        if (k > 0) {
            line += ", ";
        }
        line += std::to_string(file_sizes_[k]);
    }
    return line + "]";
}

void SlotTable::append(std::string path, std::string sec, std::int64_t frames) {
    if (file_total_number_ >= FILE_NUM_MAX) {
        throw std::logic_error("no free sound slot");
    }
    const auto n = static_cast<std::size_t>(file_total_number_);
    rows_[n] = Row{std::move(sec), std::move(path)};
    file_sizes_[n] = frames;
    ++file_total_number_;
}

std::optional<RowRange> SlotTable::deleteItem(std::string_view rowId, std::ostream& diag) {
    const std::optional<int> slot = slotOfRowId(rowId);
    const int n = file_total_number_;
    if (!slot || *slot < 0 || *slot >= n) {
        return std::nullopt;
    }
    const int k = *slot;
    rows_[static_cast<std::size_t>(k)] = Row{};
    file_sizes_[static_cast<std::size_t>(k)] = 0;
    if (k != n - 1) {
        for (int i = k; i <= n - 2; ++i) {
            const auto to = static_cast<std::size_t>(i);
            const auto from = to + 1;
            rows_[to] = rows_[from];
            file_sizes_[to] = file_sizes_[from];
            diag << SlotTable::rowId(i) << ' ' << SlotTable::rowId(i + 1) << ' '
                 << numberText(i + 1) << ' ' << rows_[from].sec << ' ' << rows_[from].path << '\n';
        }
        rows_[static_cast<std::size_t>(n - 1)] = Row{};
        file_sizes_[static_cast<std::size_t>(n - 1)] = 0;
    }
    --file_total_number_;
    char line[96];
    std::snprintf(line, sizeof line, "file num = %d, totalsize=%lld", file_total_number_,
                  static_cast<long long>(file_total_size()));
    diag << line << '\n';
    return RowRange{k, n - 1};
}

void SlotTable::deleteSlots(std::vector<int> slotNumbers, std::ostream& diag,
                            const std::function<void(std::optional<RowRange>)>& afterEach) {
    std::sort(slotNumbers.begin(), slotNumbers.end());
    slotNumbers.erase(std::unique(slotNumbers.begin(), slotNumbers.end()), slotNumbers.end());
    // Deleting a slot moves only the slots below it, so going upwards keeps every waiting
    // slot where it was chosen.
    for (auto it = slotNumbers.rbegin(); it != slotNumbers.rend(); ++it) {
        const std::optional<RowRange> changed = deleteItem(rowId(*it), diag);
        if (afterEach) {
            afterEach(changed);
        }
    }
}

Refusal offerFile(SlotTable& table, const std::string& path, std::ostream& diag) {
    const CheckResult checked = checkFile(path, diag);
    const Refusal refusal =
        admissionOf(checked, table.file_total_number(), table.file_total_size());
    if (refusal == Refusal::None) {
        table.append(path, secondsText(checked.frames), checked.frames);
    }
    return refusal;
}

} // namespace zelk
