// Random sequences of drops (WAV files and banks), deletions, moves, undo and redo through the
// real window, each step checked against a small reference model of the slot table kept here:
// the occupied slots are an unbroken run from 00 in acceptance order less deletions and as
// moved; a bank comes in whole or not at all; path, seconds text and frame count of a slot move
// together; the total never passes 1,200,000 frames; the counters, the empty-list overlay and
// the export button follow the slots; the status line shows the last refusal of the last drop,
// or what was undone or redone; undo and redo step through the earlier states exactly.
//
// Decoding is the cost, so every drop picks from one small pool of tiny files made once.
#include "bank_fixture.hpp"
#include "limits.hpp"
#include "offscreen_test_main.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using zelktest::WindowHarness;

namespace {

constexpr int kSlots = 32;
constexpr std::int64_t kFrameLimit = 1'200'000;

// Fixed seeds: a failure names its seed and step, and replays exactly.
constexpr std::uint32_t kFirstSeed = 20231230;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build runs every test again at many times the cost; a quarter of the sequences
// keeps its run short while the normal build runs them all.
constexpr int kWindows = 2;
#else
constexpr int kWindows = 8;
#endif
constexpr int kSequencesPerWindow = 250;
constexpr int kMaxStepsPerSequence = 12;

using zelktest::kAdded;
using zelktest::kFileTooLong;
using zelktest::kTooLong;
using zelktest::kTooMany;
using zelktest::kUnsupported;

/// A file a drop may carry, and what the intake must make of it.
struct PoolFile {
    std::string path;
    bool readable = false; ///< accepted by the file check
    std::int64_t frames = 0;
    /// A bank: the lengths of its sounds, which come in together or not at all.
    std::vector<std::int64_t> bankSounds;
    bool isBank = false;
    /// Read well but over 50 s by itself: the one refusal the status line names on its own.
    bool isOverFiftyAlone = false;
};

/// The pool: good files of many lengths (some long enough to meet the total limit), files the
/// check refuses (unreadable, too long by themselves, absurd headers), and names with the wrong
/// extension. Made once; every drop reuses them, so the page cache keeps decoding cheap.
class FilePool {
  public:
    FilePool() {
        for (const std::int64_t frames : {0, 1, 120, 360, 1080, 3000, 24000, 36000, 240000, 480000,
                                          720000, 1'199'999, 1'200'000}) {
            addGood("good_" + std::to_string(frames) + ".wav", frames, 24000, 1);
        }
        // Converted from 44.1 kHz stereo: 4410 frames become 2400.
        addGood("stereo 44k ä.WAV", 4410, 44100, 2, 2400);
        addGood("x.tar.wav", 5000, 24000, 1);

        add({dir_.file("over_limit.wav"), false, 0, {}, false, true});
        zelktest::writeSineWav(dir_.file("over_limit.wav"), kFrameLimit + 1);
        writeText("garbage.wav", "not a sound at all, only text long enough to be looked at");
        writeText("empty.wav", "");
        writeText("rate_1hz.wav", std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0"
                                              "\x01\0\0\0\x02\0\0\0\x02\0\x10\0data\0\0\0\0",
                                              44));
        // 44.1 kHz stereo claiming 0xFFFFFF00 bytes of data, all of it a hole in the file.
        writeText("sparse_4gb.wav", std::string("RIFF\x24\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\x02\0"
                                                "\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0"
                                                "data\0\xff\xff\xff",
                                                44));
        std::filesystem::resize_file(dir_.file("sparse_4gb.wav"), 44 + 0xFFFFFF00ull);
        files_.back().isOverFiftyAlone = true;
        std::filesystem::create_directory(dir_.file("folder.wav"));
        add({dir_.file("folder.wav"), false, 0, {}, false});
        add({dir_.file("missing.wav"), false, 0, {}, false});
        // Banks, as the tool writes them, and files named as banks that are none.
        addBank("three.mid", {120, 2400, 0});
        addBank("half minute.MID", {600000, 120000});
        addBank("twenty.mid", std::vector<std::int64_t>(20, 1200));
        addBank("wav named.mid", {});
        zelktest::writeSineWav(dir_.file("wav named.mid"), 2400);
        {
            std::vector<std::uint8_t> cut = zelktest::bankBytes({zelktest::codeRun(4000)});
            cut.resize(cut.size() - 300);
            zelktest::writeBytes(dir_.file("cut short.mid"), cut);
            add({dir_.file("cut short.mid"), false, 0, {}, true});
        }
        // Good WAV data behind names the intake refuses without opening.
        for (const char* name : {"wrong.Wav", "wrong.wave", "wrong.txt", ".wav", "noext"}) {
            zelktest::writeSineWav(dir_.file(name), 2400);
            add({dir_.file(name), false, 0, {}, false});
        }
    }

    const std::vector<PoolFile>& files() const { return files_; }
    /// Indices of the files the check refuses.
    std::vector<std::size_t> refused() const {
        std::vector<std::size_t> picked;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            if (!files_[i].readable) {
                picked.push_back(i);
            }
        }
        return picked;
    }
    /// Indices of the good files of at most `frames` frames, for the long drops of many files.
    std::vector<std::size_t> shortGood(std::int64_t frames) const {
        std::vector<std::size_t> picked;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            if (files_[i].readable && files_[i].frames <= frames) {
                picked.push_back(i);
            }
        }
        return picked;
    }

  private:
    void add(PoolFile file) { files_.push_back(std::move(file)); }
    /// A bank of sounds of the given lengths; none at all makes a name only (refused).
    void addBank(const std::string& name, const std::vector<std::int64_t>& lengths) {
        std::vector<std::vector<std::uint8_t>> sounds;
        for (const std::int64_t length : lengths) {
            sounds.push_back(zelktest::codeRun(static_cast<std::size_t>(length), 9));
        }
        if (!sounds.empty()) {
            zelktest::writeBank(dir_.file(name), sounds);
        }
        add({dir_.file(name), !sounds.empty(), 0, lengths, true});
    }
    void addGood(const std::string& name, std::int64_t frames, int rate, int channels,
                 std::int64_t converted = -1) {
        zelktest::writeSineWav(dir_.file(name), frames, rate, channels);
        add({dir_.file(name), true, converted < 0 ? frames : converted, {}, false});
    }
    void writeText(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_.file(name), std::ios::binary) << bytes;
        add({dir_.file(name), false, 0, {}, false});
    }

    zelktest::TempDir dir_;
    std::vector<PoolFile> files_;
};

/// The reference: what the slot table must hold, worked out without the window's code.
struct SlotModel {
    struct Slot {
        std::string path;
        std::int64_t frames = 0;
    };
    std::vector<Slot> occupied;
    QString status;
    /// Undo history: the states before and after every step, and what each step was.
    std::vector<std::vector<Slot>> states{{}};
    std::vector<QString> stepTexts;
    std::size_t now = 0;
    /// How often each status was set and how full the table got: the figures that show the
    /// random steps reached every rule.
    long statusCount[4] = {};
    long fullTable = 0;
    long fullTotal = 0;
    long banksReopened = 0;
    long moves = 0;
    long undos = 0;

    std::int64_t total() const {
        std::int64_t sum = 0;
        for (const Slot& s : occupied) {
            sum += s.frames;
        }
        return sum;
    }

    /// A change to the table becomes one undo step, dropping what could have been redone.
    void changed(const QString& text) {
        states.resize(now + 1);
        stepTexts.resize(now);
        states.push_back(occupied);
        stepTexts.push_back(text);
        ++now;
    }

    bool undo() {
        if (now == 0) {
            return false;
        }
        --now;
        ++undos;
        occupied = states[now];
        status = stepTexts[now] + QStringLiteral("を元に戻しました。");
        return true;
    }

    bool redo() {
        if (now + 1 >= states.size()) {
            return false;
        }
        ++now;
        occupied = states[now];
        status = stepTexts[now - 1] + QStringLiteral("をやり直しました。");
        return true;
    }

    void drop(const std::vector<const PoolFile*>& files) {
        enum { None, Err, ErrMany, ErrBig } refusal = None;
        // "対応外" unless every file refused for a fault of its own was only over 50 s alone.
        bool anyUnsupported = false;
        const std::size_t before = occupied.size();
        for (const PoolFile* f : files) {
            if (f->isBank && f->readable) {
                std::int64_t sum = 0;
                for (const std::int64_t length : f->bankSounds) {
                    sum += length;
                }
                if (occupied.size() + f->bankSounds.size() > kSlots) {
                    refusal = ErrMany;
                } else if (total() + sum > kFrameLimit) {
                    refusal = ErrBig;
                } else {
                    ++banksReopened;
                    for (std::size_t k = 0; k < f->bankSounds.size(); ++k) {
                        occupied.push_back({f->path + (k < 10 ? " #0" : " #") + std::to_string(k),
                                            f->bankSounds[k]});
                    }
                }
            } else if (!f->readable) {
                refusal = Err;
                anyUnsupported = anyUnsupported || !f->isOverFiftyAlone;
            } else if (occupied.size() >= kSlots) {
                refusal = ErrMany;
            } else if (total() + f->frames > kFrameLimit) {
                refusal = ErrBig;
            } else {
                occupied.push_back({f->path, f->frames});
            }
        }
        const QString texts[] = {kAdded, kUnsupported, kTooMany, kTooLong};
        status = refusal == Err && !anyUnsupported ? kFileTooLong : texts[refusal];
        if (occupied.size() != before) {
            changed(QStringLiteral("ファイルの追加"));
        }
        ++statusCount[refusal];
        fullTable += occupied.size() == kSlots;
        fullTotal += total() == kFrameLimit;
    }

    void remove(std::vector<int> rows, const QString& text) {
        const std::size_t before = occupied.size();
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (*it < static_cast<int>(occupied.size())) {
                occupied.erase(occupied.begin() + *it);
            }
        }
        if (occupied.size() != before) {
            changed(text);
            status = text + QStringLiteral("しました。"); // 削除しました。, 全て削除しました。
        }
    }

    /// Each chosen slot one place up (-1) or down (+1), unless the edge or a chosen slot that
    /// stays is in the way: worked out as a user would, one slot after the other.
    void moveByOne(std::vector<int> rows, int step) {
        const int n = static_cast<int>(occupied.size());
        std::vector<bool> chosen(occupied.size(), false);
        for (const int row : rows) {
            if (row < n) {
                chosen[static_cast<std::size_t>(row)] = true;
            }
        }
        bool moved = false; // by place: equal sounds trading places still make a step
        for (int k = 0; k < n; ++k) {
            const int i = step < 0 ? k : n - 1 - k;
            const int to = i + step;
            if (to >= 0 && to < n && chosen[static_cast<std::size_t>(i)] &&
                !chosen[static_cast<std::size_t>(to)]) {
                std::swap(occupied[static_cast<std::size_t>(i)],
                          occupied[static_cast<std::size_t>(to)]);
                chosen[static_cast<std::size_t>(to)] = true;
                chosen[static_cast<std::size_t>(i)] = false;
                moved = true;
            }
        }
        if (moved) {
            changed(QStringLiteral("移動"));
            status = QStringLiteral("移動しました。");
            ++moves;
        }
    }

    /// The chosen slots taken out and put back together in front of slot `before`.
    void moveBefore(std::vector<int> rows, int before) {
        const int n = static_cast<int>(occupied.size());
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // Places, not contents: equal sounds trading places still make a step.
        std::vector<int> taken;
        std::vector<int> rest;
        int restBefore = 0;
        for (int k = 0; k < n; ++k) {
            if (std::binary_search(rows.begin(), rows.end(), k)) {
                taken.push_back(k);
            } else {
                rest.push_back(k);
                restBefore += k < before;
            }
        }
        std::vector<int> order(rest.begin(), rest.begin() + restBefore);
        order.insert(order.end(), taken.begin(), taken.end());
        order.insert(order.end(), rest.begin() + restBefore, rest.end());
        std::vector<int> unchanged(order.size());
        std::iota(unchanged.begin(), unchanged.end(), 0);
        if (order != unchanged) {
            std::vector<Slot> moved;
            for (const int from : order) {
                moved.push_back(occupied[static_cast<std::size_t>(from)]);
            }
            occupied = moved;
            changed(QStringLiteral("移動"));
            status = QStringLiteral("移動しました。");
            ++moves;
        }
    }
};

/// Hundredths of a second, halves up, from the exact quotient f / 24000.
std::string secondsOf(std::int64_t frames) {
    const std::int64_t hundredths = (frames + 120) / 240;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

QString timeCounter(std::int64_t total) {
    QString text = QString::fromStdString(secondsOf(total));
    return text.rightJustified(5, u'0') + QStringLiteral("/50.00[秒]");
}

QString fileCounter(int count) {
    return QString::asprintf("%02d", count) + QStringLiteral("/32[ファイル]");
}

QAction* menuEntry(WindowHarness& h, const QString& text) {
    for (QAction* action : h->rmenu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

/// Compares the whole window with the model. Returns an empty text when they agree, else the
/// first difference.
std::string differences(WindowHarness& h, const SlotModel& m) {
    const zelk::SlotTable& table = h->slotTable();
    const int n = static_cast<int>(m.occupied.size());
    if (table.file_total_number() != n) {
        return "file_total_number " + std::to_string(table.file_total_number()) + ", expected " +
               std::to_string(n);
    }
    std::int64_t sum = 0;
    for (int k = 0; k < kSlots; ++k) {
        const bool occupied = k < n;
        const std::string path = occupied ? m.occupied[k].path : "";
        const std::int64_t frames = occupied ? m.occupied[k].frames : 0;
        const std::string sec = occupied ? secondsOf(frames) : "";
        const std::string shown = (h.cell(k, 1) + "|" + h.cell(k, 2)).toStdString();
        if (shown != sec + "|" + path) {
            return "row " + std::to_string(k) + " shows '" + shown + "', expected '" + sec + "|" +
                   path + "'";
        }
        if (h.cell(k, 0) != QString::asprintf("%02d", k)) {
            return "row " + std::to_string(k) + " is numbered " + h.cell(k, 0).toStdString();
        }
        if (table.file_sizes()[k] != frames || table.row(k).path != path ||
            table.row(k).sec != sec) {
            return "slot " + std::to_string(k) + " holds " + std::to_string(table.file_sizes()[k]) +
                   " frames and '" + table.row(k).path + "', expected " + std::to_string(frames) +
                   " and '" + path + "'";
        }
        sum += table.file_sizes()[k];
    }
    if (sum > kFrameLimit || table.file_total_size() != sum) {
        return "total " + std::to_string(table.file_total_size());
    }
    std::vector<std::string> paths;
    for (const SlotModel::Slot& s : m.occupied) {
        paths.push_back(s.path);
    }
    if (table.paths() != paths) {
        return "the export would take other paths";
    }
    if (h->rest_sec_label->text() != timeCounter(sum)) {
        return "time counter " + h->rest_sec_label->text().toStdString();
    }
    if (h->file_num_label->text() != fileCounter(n)) {
        return "file counter " + h->file_num_label->text().toStdString();
    }
    if (h->front_mes_label->isVisible() != (n == 0)) {
        return "overlay visible: " + std::to_string(h->front_mes_label->isVisible());
    }
    if (h->save_button->isEnabled() != (n > 0)) {
        return "export button enabled: " + std::to_string(h->save_button->isEnabled());
    }
    if (h->message_label->text() != m.status) {
        return "status line '" + h->message_label->text().toStdString() + "', expected '" +
               m.status.toStdString() + "'";
    }
    return {};
}

/// One random step: a drop, a deletion of a random selection (Delete key or menu), or delete
/// all. Runs it in the window and in the model.
class StepRunner {
  public:
    StepRunner(WindowHarness& h, SlotModel& m, const FilePool& pool, std::mt19937& rng)
        : h_(h), m_(m), pool_(pool), rng_(rng) {}

    std::string step() {
        const int kind = pick(0, 99);
        if (kind < 36) {
            return drop(pick(0, 5));
        }
        if (kind < 42) {
            return manyFiles();
        }
        if (kind < 62) {
            return deleteSelection();
        }
        if (kind < 66) {
            return deleteAll();
        }
        if (kind < 76) {
            return moveByKey();
        }
        if (kind < 80) {
            return moveByDrag();
        }
        if (kind < 92) {
            return undo();
        }
        return redo();
    }

    std::string deleteAll() {
        h_->tv->clearSelection();
        selectRandomRows(pick(0, 3)); // rows already selected stay in the deletion
        menuEntry(h_, QStringLiteral("全て削除"))->trigger();
        std::vector<int> all(m_.occupied.size());
        std::iota(all.begin(), all.end(), 0);
        m_.remove(all, QStringLiteral("全て削除"));
        return "delete all";
    }

    std::string undo() {
        h_->tv->setFocus();
        QTest::keyClick(h_->tv, Qt::Key_Z, Qt::ControlModifier);
        return m_.undo() ? "undo" : "undo (nothing)";
    }

    std::string redo() {
        h_->tv->setFocus();
        if (pick(0, 1) == 0) {
            QTest::keyClick(h_->tv, Qt::Key_Y, Qt::ControlModifier);
        } else {
            QTest::keyClick(h_->tv, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        return m_.redo() ? "redo" : "redo (nothing)";
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    std::string drop(int count) {
        std::vector<const PoolFile*> files;
        std::vector<std::string> paths;
        std::string what = "drop";
        for (int i = 0; i < count; ++i) {
            const auto& all = pool_.files();
            files.push_back(&all[static_cast<std::size_t>(pick(0, int(all.size()) - 1))]);
            paths.push_back(files.back()->path);
            what += ' ';
            what += std::filesystem::path(paths.back()).filename().string();
        }
        h_.dropFiles(paths);
        m_.drop(files);
        return what;
    }

    // Past the 32 slots: 30 to 40 short good files, now and then one unreadable among them.
    std::string manyFiles() {
        const std::vector<std::size_t> good = pool_.shortGood(36000);
        const std::vector<std::size_t> bad = pool_.refused();
        std::vector<const PoolFile*> files;
        std::vector<std::string> paths;
        const int count = pick(30, 40);
        for (int i = 0; i < count; ++i) {
            const std::vector<std::size_t>& from = pick(0, 15) == 0 ? bad : good;
            const std::size_t index = from[static_cast<std::size_t>(pick(0, int(from.size()) - 1))];
            const auto& all = pool_.files();
            files.push_back(&all[index]);
            paths.push_back(all[index].path);
        }
        h_.dropFiles(paths);
        m_.drop(files);
        return "drop of " + std::to_string(count) + " files";
    }

    void selectRandomRows(int count) {
        QItemSelectionModel* selection = h_->tv->selectionModel();
        for (int i = 0; i < count; ++i) {
            const int row = pick(0, kSlots - 1);
            selection->select(h_->tv->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
            selected_.push_back(row);
        }
    }

    std::string moveByKey() {
        chooseRows();
        const int step = pick(0, 1) == 0 ? -1 : +1;
        h_->tv->setFocus();
        QTest::keyClick(h_->tv, step < 0 ? Qt::Key_Up : Qt::Key_Down, Qt::AltModifier);
        m_.moveByOne(selected_, step);
        return (step < 0 ? "Alt+Up on" : "Alt+Down on") + listed(selected_);
    }

    std::string moveByDrag() {
        chooseRows();
        const int before = pick(0, kSlots);
        // What the list reports when the chosen rows are dropped in front of row `before`.
        QList<int> rows(selected_.begin(), selected_.end());
        h_.window().move_items(rows, before);
        std::vector<int> occupiedRows;
        for (const int row : selected_) {
            if (row < static_cast<int>(m_.occupied.size())) {
                occupiedRows.push_back(row);
            }
        }
        m_.moveBefore(occupiedRows, before);
        return "drag" + listed(selected_) + " before " + std::to_string(before);
    }

    static std::string listed(const std::vector<int>& rows) {
        std::string text;
        for (const int row : rows) {
            text += ' ' + std::to_string(row);
        }
        return text;
    }

    // A fresh random selection, mostly of occupied rows.
    void chooseRows() {
        selected_.clear();
        h_->tv->clearSelection();
        const int n = static_cast<int>(m_.occupied.size());
        QItemSelectionModel* selection = h_->tv->selectionModel();
        const int count = pick(0, 4);
        for (int i = 0; i < count; ++i) {
            const int row = (n > 0 && pick(0, 4) != 0) ? pick(0, n - 1) : pick(0, kSlots - 1);
            selection->select(h_->tv->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
            selected_.push_back(row);
        }
        std::sort(selected_.begin(), selected_.end());
        selected_.erase(std::unique(selected_.begin(), selected_.end()), selected_.end());
    }

    std::string deleteSelection() {
        h_->tv->clearSelection();
        selected_.clear();
        // Mostly occupied rows, sometimes empty ones too, sometimes nothing at all.
        const int n = static_cast<int>(m_.occupied.size());
        QItemSelectionModel* selection = h_->tv->selectionModel();
        const int count = pick(0, 4);
        for (int i = 0; i < count; ++i) {
            const int row = (n > 0 && pick(0, 4) != 0) ? pick(0, n - 1) : pick(0, kSlots - 1);
            selection->select(h_->tv->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
            selected_.push_back(row);
        }
        std::sort(selected_.begin(), selected_.end());
        selected_.erase(std::unique(selected_.begin(), selected_.end()), selected_.end());
        std::string what = "delete rows";
        for (int row : selected_) {
            what += ' ';
            what += std::to_string(row);
        }
        if (pick(0, 1) == 0) {
            h_->tv->setFocus();
            QTest::keyClick(h_->tv, Qt::Key_Delete);
            what += " (Delete key)";
        } else {
            menuEntry(h_, QStringLiteral("削除"))->trigger();
            what += " (menu)";
        }
        m_.remove(selected_, QStringLiteral("削除"));
        return what;
    }

    WindowHarness& h_;
    SlotModel& m_;
    const FilePool& pool_;
    std::mt19937& rng_;
    std::vector<int> selected_;
};

} // namespace

class SlotModelTest : public QObject {
    Q_OBJECT

  private slots:
    void randomSequencesKeepTheSlotTableWhole();
};

void SlotModelTest::randomSequencesKeepTheSlotTableWhole() {
    const FilePool pool;
    QElapsedTimer timer;
    timer.start();
    long sequences = 0;
    long steps = 0;
    long drops = 0;
    long statusCount[4] = {};
    long fullTable = 0;
    long fullTotal = 0;
    long replays = 0;
    long banks = 0;
    long moves = 0;
    long undos = 0;
    for (int w = 0; w < kWindows; ++w) {
        WindowHarness h;
        QVERIFY(menuEntry(h, QStringLiteral("削除")) && menuEntry(h, QStringLiteral("全て削除")));
        SlotModel model; // the status line starts empty
        for (int s = 0; s < kSequencesPerWindow; ++s) {
            const std::uint32_t seed = kFirstSeed + static_cast<std::uint32_t>(w * 1000 + s);
            std::mt19937 rng(seed);
            StepRunner runner(h, model, pool, rng);
            // Every sequence starts from an empty list, reached through "全て削除".
            std::vector<std::string> done{runner.deleteAll()};
            const int length = std::uniform_int_distribution<int>(1, kMaxStepsPerSequence)(rng);
            for (int i = 0; i <= length; ++i) {
                if (i > 0) {
                    done.push_back(runner.step());
                    drops += done.back().rfind("drop", 0) == 0;
                }
                ++steps;
                const std::string wrong = differences(h, model);
                if (!wrong.empty()) {
                    std::string trail;
                    for (const std::string& d : done) {
                        trail += "\n  " + d;
                    }
                    QFAIL(("seed " + std::to_string(seed) + ", after step " + std::to_string(i) +
                           ": " + wrong + "\nsteps:" + trail)
                              .c_str());
                }
                const bool deleted = done.back().rfind("delete", 0) == 0;
                if (deleted && h->tv->selectionModel()->hasSelection()) {
                    QFAIL(("seed " + std::to_string(seed) + ": rows still selected").c_str());
                }
                h.takeDiag();
            }
            // Now and then the whole sequence taken back step by step, and replayed.
            if (rng() % 4 == 0) {
                const std::size_t from = model.now;
                for (std::size_t k = 0; k < from && k < 12; ++k) {
                    done.push_back(runner.undo());
                    const std::string wrong = differences(h, model);
                    if (!wrong.empty()) {
                        QFAIL(("seed " + std::to_string(seed) + ", undoing: " + wrong).c_str());
                    }
                }
                while (model.now < from) {
                    done.push_back(runner.redo());
                    const std::string wrong = differences(h, model);
                    if (!wrong.empty()) {
                        QFAIL(("seed " + std::to_string(seed) + ", redoing: " + wrong).c_str());
                    }
                }
                ++replays;
                h.takeDiag();
            }
            ++sequences;
        }
        for (int k = 0; k < 4; ++k) {
            statusCount[k] += model.statusCount[k];
        }
        fullTable += model.fullTable;
        fullTotal += model.fullTotal;
        banks += model.banksReopened;
        moves += model.moves;
        undos += model.undos;
    }
    std::printf("[ figures  ] %ld sequences, %ld checked steps (%ld drops) in %.1f s\n", sequences,
                steps, drops, static_cast<double>(timer.elapsed()) / 1000.0);
    std::printf("[ figures  ] drops ending in: added %ld, unsupported %ld, too many %ld, too long "
                "%ld; 32 slots full after %ld, 50.00 s exactly after %ld\n",
                statusCount[0], statusCount[1], statusCount[2], statusCount[3], fullTable,
                fullTotal);
    std::printf("[ figures  ] %ld banks reopened, %ld moves, %ld steps undone; %ld sequences "
                "undone and redone in full\n",
                banks, moves, undos, replays);
    // Every rule must have been met, or the sequences prove less than they seem to.
    for (const long count : statusCount) {
        QVERIFY(count > 0);
    }
    QVERIFY(fullTable > 0 && fullTotal > 0);
    QVERIFY(banks > 0 && moves > 0 && undos > 0 && replays > 0);
}

ZELK_WINDOW_TEST_MAIN(SlotModelTest)
#include "test_window_slot_model.moc"
