// Random sequences of every kind of action on the real window (drops, deletions, moves, edits,
// option toggles, undo and redo, saving and opening the project, sound files going away and
// coming back, looking for missing sounds again, drops held on their worker while the list
// changes), each step checked against a small model of the document's history kept here:
//   - the total never passes 50 s;
//   - undo and redo always take exactly one step and never fail;
//   - every state reached by undo or redo is the project the model recorded for that step;
//   - the window's modified mark is the model's: away from the step last saved or opened;
//   - at the end of each sequence, the export is the bank built from the model's state;
//   - a project opened again while its files are as they were when it was saved is the window
//     it was saved from, the slots left out for want of room included.
#include "core/encoder/bank_build.hpp"
#include "core/pipeline/sound_pipeline.hpp"
#include "core/project/project_file.hpp"
#include "document/document.hpp"
#include "intake/intake_controller.hpp"
#include "list/list_controller.hpp"
#include "list/missing_recheck.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "project/project_controller.hpp"
#include "shaping/list_edits_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QUndoStack>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>

using zelktest::WindowHarness;

namespace {

constexpr std::int64_t kSecond = 24000;
constexpr std::int64_t kLimit = 50 * kSecond;
constexpr std::uint32_t kFirstSeed = 20261218;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSequences = 12;
#else
constexpr int kSequences = 60;
#endif
constexpr int kMaxSteps = 14;

/// Holds the decoding of the files named `held` while closed; every other file is decoded at
/// once. Lets a drop wait on its worker while the test changes the list.
class HeldFiles {
  public:
    void hold(std::string path) {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_ = std::move(path);
        reached_ = false;
    }
    void release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_.clear();
        changed_.notify_all();
    }
    bool reached() const { return reached_; }
    zelk::SoundLoader loader() {
        return [this](const std::string& path) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (path == held_) {
                reached_ = true;
                changed_.wait_for(lock, std::chrono::seconds(20), [&] { return held_ != path; });
            }
            lock.unlock();
            return zelk::loadWorkingSound(path);
        };
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string held_;
    std::atomic<bool> reached_{false};
};

/// The model: every state of the document the history holds, as the project it would save.
struct HistoryModel {
    std::vector<zelk::project::Project> states{zelk::project::Project{}};
    std::size_t now = 0;
    /// The state last saved or opened; none once it has been dropped from the history.
    std::optional<std::size_t> clean = 0;

    void push(const zelk::project::Project& state, bool keepsSaved = false) {
        states.resize(now + 1);
        if (clean && *clean > now) {
            clean.reset();
        }
        const bool wasClean = clean == now;
        states.push_back(state);
        ++now;
        if (keepsSaved && wasClean) {
            clean = now;
        }
    }
    void restart(const zelk::project::Project& state, bool saved) {
        states = {state};
        now = 0;
        clean = saved ? std::optional<std::size_t>(0) : std::nullopt;
    }
    bool modified() const { return clean != now; }
};

/// `head` followed by `tail` (GCC 12 warns, wrongly, of a literal put in front of a temporary).
std::string named(const char* head, const std::string& tail) {
    std::string text = head;
    text.append(tail);
    return text;
}

/// A step that broke a rule: its name and what went wrong, marked so that the run stops.
std::string broken(const std::string& step, const char* what) {
    std::string text = "! ";
    text.append(step).append(": ").append(what);
    return text;
}

bool settled(WindowHarness& h) {
    return QTest::qWaitFor(
        [&] {
            return !h.window().project().isBusy() && !h.window().intake().isBusy() &&
                   !h.window().listEdits().isBusy() && !h.window().preview().isWorking() &&
                   !h.window().missingRecheck().isBusy();
        },
        20'000);
}

void trigger(WindowHarness& h, const char* action) {
    QAction* found = h.window().findChild<QAction*>(QString::fromLatin1(action));
    if (found != nullptr) {
        found->trigger();
    }
}

/// How often the sequences met each situation, so that a quiet run cannot pass for a
/// thorough one.
struct Reached {
    long opened = 0;
    long openedWithMissing = 0;
    long found = 0;
    long heldDrops = 0;
    long undone = 0;
    long fullList = 0;
    long reopenedAsSaved = 0;
    long reopenedWithoutRoom = 0;
};

class Runner {
  public:
    Runner(WindowHarness& h, HistoryModel& m, std::mt19937& rng, HeldFiles& held, Reached& reached)
        : h_(h), m_(m), rng_(rng), held_(held), reached_(reached) {
        for (int k = 0; k < 6; ++k) {
            const std::string path = h.dir.file(named("s", std::to_string(k)) + ".wav");
            // From a quarter second to 28 s: a few drops reach the 50 s.
            const std::int64_t frames =
                k < 4 ? kSecond / 4 * (k + 1) : (k == 4 ? 20 : 28) * kSecond;
            zelktest::writeSineWav(path, frames);
            files_.push_back(path);
        }
        project_ = h.dir.file("set.zsc");
    }

    /// One random action; returns what it was, or a text starting with "!" when a rule broke.
    std::string step() {
        const zelk::project::Project before = current();
        const int kind = pick(0, 99);
        std::string what;
        if (kind < 20) {
            what = drop();
        } else if (kind < 28) {
            what = deleteSome();
        } else if (kind < 34) {
            what = move();
        } else if (kind < 46) {
            what = edit();
        } else if (kind < 54) {
            what = toggleOption();
        } else if (kind < 66) {
            return undoOrRedo(true);
        } else if (kind < 74) {
            return undoOrRedo(false);
        } else if (kind < 78) {
            return save();
        } else if (kind < 82) {
            return open();
        } else if (kind < 86) {
            return vanishOrReturn();
        } else if (kind < 88) {
            putEverythingBack();
            return "every file back, " + recheck();
        } else if (kind < 94) {
            return recheck();
        } else {
            return heldDrop();
        }
        if (!settled(h_)) {
            return broken(what, "never settled");
        }
        if (!(current() == before)) {
            m_.push(current());
        }
        if (h_->slotTable().file_total_size() > 45 * kSecond) {
            ++reached_.fullList;
        }
        return what;
    }

    zelk::project::Project current() const { return h_.window().document().asProject(); }

    std::string check(const std::string& after) const {
        const zelk::SlotTable& table = h_->slotTable();
        if (table.file_total_size() > kLimit) {
            return after + ": total " + std::to_string(table.file_total_size());
        }
        if (!(current() == m_.states[m_.now])) {
            return after + ": the document is not the model's state " + std::to_string(m_.now);
        }
        if (h_.window().document().isModified() != m_.modified()) {
            return after + ": modified " + std::to_string(h_.window().document().isModified());
        }
        if (h_.window().isWindowModified() != m_.modified() &&
            h_.window().windowTitle().contains(QStringLiteral("[*]"))) {
            return after + ": title mark disagrees";
        }
        if (h_->message_label->text().startsWith(QStringLiteral("何らかの理由で"))) {
            return after + ": " + h_->message_label->text().toStdString();
        }
        return {};
    }

    /// The export of the list as it is, compared with the bank built from the model's state.
    std::string exportMatchesModel() {
        if (!settled(h_)) {
            return "! never settled before the export";
        }
        if (h_->slotTable().file_total_number() == 0 || h_->slotTable().soundlessCount() > 0) {
            return {};
        }
        const std::string out = h_.dir.file("out.mid");
        std::filesystem::remove(out);
        h_.saveAnswer = QString::fromStdString(out);
        if (!h_.exportAndWait()) {
            return "export never ended";
        }
        const zelk::project::Project& state = m_.states[m_.now];
        std::vector<zelk::SoundSource> sources;
        for (const zelk::project::Slot& slot : state.filledSlots) {
            zelk::SoundSource source = zelk::SoundSource::wav(slot.file);
            source.edits = slot.edits;
            sources.push_back(source);
        }
        std::ostringstream diag;
        const zelk::BankOptions options{state.options.reset, state.options.play,
                                        state.options.gain};
        std::vector<std::uint8_t> expected;
        try {
            expected = zelk::buildBank(sources, options, diag).bytes;
        } catch (const std::exception& e) {
            return std::string("the model's bank cannot be built: ") + e.what() +
                   "; the window said: " + h_->message_label->text().toStdString();
        }
        if (!std::filesystem::exists(out)) {
            return "no export: " + h_->message_label->text().toStdString();
        }
        if (zelktest::readBytes(out) != expected) {
            return "the export is not the model's bank";
        }
        return {};
    }

    /// Puts every file back, so that the next sequence starts with all of them.
    void putEverythingBack() {
        savedFrom_.reset();
        for (const std::string& file : files_) {
            if (std::filesystem::exists(file + ".away")) {
                std::filesystem::rename(file + ".away", file);
            }
        }
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    std::string someFile() { return files_[static_cast<std::size_t>(pick(0, 5))]; }

    std::string drop() {
        std::vector<std::string> paths;
        std::string what = "drop";
        for (int i = pick(1, 3); i > 0; --i) {
            paths.push_back(someFile());
            what.append(" ").append(std::filesystem::path(paths.back()).filename().string());
        }
        h_.dropFiles(paths);
        return what;
    }

    void chooseRows() {
        h_->tv->clearSelection();
        const int n = h_->slotTable().file_total_number();
        if (n == 0) {
            return;
        }
        QItemSelectionModel* selection = h_->tv->selectionModel();
        for (int i = pick(1, 3); i > 0; --i) {
            selection->select(h_->tv->model()->index(pick(0, n - 1), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    std::string deleteSome() {
        chooseRows();
        h_.window().delete_selected_item();
        return "delete";
    }

    std::string move() {
        chooseRows();
        h_.window().move_selected_items(pick(0, 1) == 0 ? -1 : 1);
        return "move";
    }

    std::string edit() {
        const int n = h_->slotTable().file_total_number();
        if (n == 0) {
            return "edit (nothing)";
        }
        const int slot = pick(0, n - 1);
        zelk::shaping::SoundEdits edits = h_->slotTable().row(slot).source.edits;
        const std::int64_t length = h_->slotTable().row(slot).uneditedFrames;
        std::string what = named("edit ", std::to_string(slot));
        if (length > 0 && pick(0, 1) == 0) {
            edits.trimStart = pick(0, static_cast<int>(length / 2));
            edits.trimEnd = pick(0, 2) == 0
                                ? zelk::shaping::kSoundEnd
                                : edits.trimStart + 1 + pick(0, static_cast<int>(length / 2) - 1);
            what += " trim";
        } else {
            edits.level = zelk::shaping::Level::Gain;
            edits.levelDb = pick(-12, 6);
            what += " gain";
        }
        h_.window().list().startEditGesture();
        h_.window().edit_slot(slot, edits, QStringLiteral("トリミング"));
        return what;
    }

    std::string toggleOption() {
        QCheckBox* boxes[] = {h_->chkbox_isOutReset, h_->chkbox_isOutPlayCom,
                              h_->chkbox_isApplyGain};
        QCheckBox* box = boxes[pick(0, 2)];
        box->click();
        return named("toggle ", box->objectName().toStdString());
    }

    std::string undoOrRedo(bool undo) {
        QUndoStack* stack = h_.window().undoStack();
        const int index = stack->index();
        const bool can = undo ? stack->canUndo() : stack->canRedo();
        if (undo) {
            h_.window().undo();
        } else {
            h_.window().redo();
        }
        const char* what = undo ? "undo" : "redo";
        if (!can) {
            return std::string(what) + " (nothing)";
        }
        if (stack->index() != index + (undo ? -1 : 1)) {
            return broken(what, "did not take its step");
        }
        m_.now += undo ? -1 : 1;
        reached_.undone += undo ? 1 : 0;
        return what;
    }

    std::string save() {
        h_.projectSaveAnswer = QString::fromStdString(project_);
        trigger(h_, "action_save_as");
        if (!h_.window().document().isModified()) {
            m_.clean = m_.now;
            savedFrom_ = current();
        }
        return "save";
    }

    /// Whether the project just opened is the window it was saved from, as far as the files
    /// allow it: none moved away or back since the save.
    std::string reopenedAsSaved() {
        if (!savedFrom_) {
            return {};
        }
        if (!(current() == *savedFrom_)) {
            return "the project opened is not the window it was saved from";
        }
        ++reached_.reopenedAsSaved;
        for (const zelk::project::Slot& slot : savedFrom_->filledSlots) {
            if (slot.noRoom) {
                ++reached_.reopenedWithoutRoom;
                break;
            }
        }
        return {};
    }

    std::string open() {
        if (!std::filesystem::exists(project_)) {
            return "open (nothing saved)";
        }
        h_.unsavedAnswer = zelk::app::UnsavedAnswer::Discard;
        h_.openAnswer = {QString::fromStdString(project_)};
        h_.window().open_files();
        if (!settled(h_)) {
            return "! open never settled";
        }
        if (h_.window().project().projectPath() == project_ &&
            !h_.window().document().isModified()) {
            if (const std::string wrong = reopenedAsSaved(); !wrong.empty()) {
                return broken("open", wrong.c_str());
            }
            m_.restart(current(), true);
            ++reached_.opened;
            reached_.openedWithMissing += h_->slotTable().soundlessCount() > 0 ? 1 : 0;
        }
        return "open";
    }

    std::string vanishOrReturn() {
        savedFrom_.reset();
        const std::string file = someFile();
        if (std::filesystem::exists(file)) {
            std::filesystem::rename(file, file + ".away");
            return named("away ", std::filesystem::path(file).filename().string());
        }
        std::filesystem::rename(file + ".away", file);
        return named("back ", std::filesystem::path(file).filename().string());
    }

  public:
    /// Where each sequence starts: a few sounds dropped and saved as the project, and now and
    /// then one of them moved away and the project opened again, with that slot missing.
    std::string prelude() {
        // The long sound first: when it goes missing, little room is left for what comes back.
        h_.dropFiles({files_[5], someFile()});
        std::string what = "drop s5.wav and another";
        if (!settled(h_)) {
            return broken(what, "never settled");
        }
        if (h_->slotTable().file_total_number() > 0) {
            m_.push(current());
        }
        what.append(", ").append(save());
        if (pick(0, 1) == 0 && h_->slotTable().file_total_number() > 0) {
            const std::string gone = h_->slotTable().row(0).source.file;
            std::filesystem::rename(gone, gone + ".away");
            savedFrom_.reset();
            what.append(", away ").append(std::filesystem::path(gone).filename().string());
            what.append(", ").append(open());
            if (pick(0, 1) == 0) {
                what.append(", ").append(leaveTheMissingOneOutForWantOfRoom());
            }
        }
        return what;
    }

    /// The missing long sound found again once the list has no room for it, then the project
    /// saved and opened again: the slot left out must be the same one.
    std::string leaveTheMissingOneOutForWantOfRoom() {
        if (h_->slotTable().soundlessCount() == 0) {
            return "room (nothing missing)";
        }
        // Two different files: two equal slots moved past each other make a step that changes
        // no project, which the model cannot tell from nothing.
        const std::string twin = h_.dir.file("room.wav");
        if (!std::filesystem::exists(twin)) {
            std::filesystem::copy_file(files_[4], twin);
        }
        h_.dropFiles({files_[4], twin});
        if (!settled(h_)) {
            return broken("room: drop", "never settled");
        }
        if (!(current() == m_.states[m_.now])) {
            m_.push(current());
        }
        putEverythingBack();
        std::string what = "drop s4.wav and its twin, every file back, " + recheck();
        what.append(", ").append(save()).append(", ").append(open());
        return what;
    }

    /// Looks for the missing sounds again, as activating the window does. While a drop is
    /// held, only the look itself is waited for.
    std::string recheck(bool dropHeld = false) {
        const zelk::project::Project before = current();
        const bool wasModified = h_.window().document().isModified();
        const int count = h_.window().undoStack()->count();
        h_.window().missingRecheck().start(h_->slotTable());
        const bool ended =
            dropHeld
                ? QTest::qWaitFor([&] { return !h_.window().missingRecheck().isBusy(); }, 20'000)
                : settled(h_);
        if (!ended) {
            return "! recheck never settled";
        }
        if (h_.window().undoStack()->count() != count || !(current() == before)) {
            m_.push(current(), !wasModified);
            ++reached_.found;
        }
        return "recheck";
    }

  private:
    // A drop held on its worker while a missing sound is found and an option changes.
    std::string heldDrop() {
        // Mostly a long sound, so that what is found meanwhile can leave no room for it.
        const std::string original =
            pick(0, 3) == 0 ? someFile() : files_[static_cast<std::size_t>(pick(4, 5))];
        if (!std::filesystem::exists(original)) {
            return "held drop (file away)";
        }
        // A file of its own: one decoded before would be taken from the window's pipeline
        // without reaching the worker's decoder.
        const std::string file = h_.dir.file(named("held", std::to_string(++heldCopies_)) + ".wav");
        std::filesystem::copy_file(original, file);
        held_.hold(file);
        ++reached_.heldDrops;
        h_.dropNoWait(h_->tv->viewport(), {zelktest::fileUrl(file)});
        if (!QTest::qWaitFor([&] { return held_.reached(); }, 2'000)) {
            held_.release();
            return "! held drop never reached its worker";
        }
        std::string what = named("held drop ", std::filesystem::path(file).filename().string());
        const zelk::SlotTable& table = h_->slotTable();
        bool heldIsMissing = false;
        for (const int k : table.soundlessSlots()) {
            heldIsMissing = heldIsMissing || table.row(k).source.file == file;
        }
        if (table.soundlessCount() > 0 && !heldIsMissing) {
            putEverythingBack();
            what.append(" + every file back, ").append(recheck(true));
        }
        const zelk::project::Project before = current();
        toggleOption();
        if (!(current() == before)) {
            m_.push(current());
        }
        held_.release();
        if (!settled(h_)) {
            return broken(what, "never settled");
        }
        // The drop, decided against the list as it is now, is the last step.
        if (!(current() == m_.states[m_.now])) {
            m_.push(current());
        }
        return what;
    }

    WindowHarness& h_;
    HistoryModel& m_;
    std::mt19937& rng_;
    HeldFiles& held_;
    Reached& reached_;
    std::vector<std::string> files_;
    std::string project_;
    int heldCopies_ = 0;
    /// The window as it was last saved, while the files are as they were then.
    std::optional<zelk::project::Project> savedFrom_;
};

} // namespace

class DocumentModelTest : public QObject {
    Q_OBJECT

  private slots:
    void randomSequencesKeepTheDocumentsRules();
};

void DocumentModelTest::randomSequencesKeepTheDocumentsRules() {
    long steps = 0;
    long exports = 0;
    Reached reached;
    for (int s = 0; s < kSequences; ++s) {
        const std::uint32_t seed = kFirstSeed + static_cast<std::uint32_t>(s);
        std::mt19937 rng(seed);
        WindowHarness h;
        HeldFiles held;
        h.window().pipeline()->setDecoder(held.loader());
        HistoryModel model;
        Runner runner(h, model, rng, held, reached);
        std::vector<std::string> done{runner.prelude()};
        const int length = std::uniform_int_distribution<int>(4, kMaxSteps)(rng);
        for (int i = 0; i < length; ++i) {
            done.push_back(runner.step());
            ++steps;
            std::string wrong = done.back().rfind("!", 0) == 0 ? done.back() : std::string();
            if (wrong.empty()) {
                wrong = runner.check(done.back());
            }
            if (!wrong.empty()) {
                std::string trail;
                for (const std::string& d : done) {
                    trail += "\n  " + d;
                }
                QFAIL((named("seed ", std::to_string(seed)) + ": " + wrong + "\nsteps:" + trail)
                          .c_str());
            }
            h.takeDiag();
        }
        runner.putEverythingBack();
        std::string wrong = runner.recheck();
        if (wrong.rfind("!", 0) != 0) {
            wrong = runner.check("the last recheck");
        }
        if (wrong.empty()) {
            wrong = runner.exportMatchesModel();
        }
        if (!wrong.empty()) {
            QFAIL((named("seed ", std::to_string(seed)) + ": " + wrong).c_str());
        }
        ++exports;
        h.takeDiag();
    }
    std::printf("[ figures  ] %ld checked steps, %ld exports compared; %ld projects opened (%ld "
                "with missing sounds), %ld looks that found sounds, %ld held drops, %ld undos, "
                "%ld steps past 45 s; %ld reopened as saved (%ld with slots without room)\n",
                steps, exports, reached.opened, reached.openedWithMissing, reached.found,
                reached.heldDrops, reached.undone, reached.fullList, reached.reopenedAsSaved,
                reached.reopenedWithoutRoom);
    QVERIFY(reached.opened > 0 && reached.openedWithMissing > 0 && reached.found > 0);
    QVERIFY(reached.heldDrops > 0 && reached.undone > 0 && reached.fullList > 0);
    QVERIFY(reached.reopenedWithoutRoom > 0);
}

ZELK_WINDOW_TEST_MAIN(DocumentModelTest)
#include "test_window_document_model.moc"
