// The registration window: wires the widgets, the actions and the controllers to the one
// document. How things look is in window_style, the commands and their keys in actions, the
// document in document/, the commands that change it in list/list_controller, the intake's
// decisions in intake/.
#pragma once

#include "actions.hpp"
#include "core/intake/slot_table.hpp"
#include "file_dialogs.hpp"
#include "list/missing_recheck.hpp"
#include "project/project_controller.hpp"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QScrollBar;
class QUndoStack;

namespace zelk {
class SoundPipeline;
}

namespace zelk::app {

class Document;
class ExportController;
class IntakeController;
class JobService;
class ListController;
class ListEditsController;
class RecoveryAutosave;
struct IntakeOutcome;
struct ExportJob;
class PreviewController;
class SendController;
class SendDialog;
class SlotTableModel;
class SoundListView;
class BatchEditDialog;
class RelinkController;
class RecordController;

/// The one main window, `root`. Its widgets are made once, in the constructor, and are found by
/// their object names (the names the window's behaviour is known by). Diagnostic lines go to
/// `diag`; the file dialogs are asked through `saveDialog` and `openDialog`, a project's through
/// `projectDialogs`.
class MainWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MainWindow(SaveDialog saveDialog = askSavePath, std::ostream& diag = std::cout,
                        OpenDialog openDialog = askOpenPaths, ProjectDialogs projectDialogs = {});
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // What the list holds, for the window's commands and for tests.
    const SlotTable& slotTable() const;
    /// The occupied slots whose rows are selected, top to bottom.
    QList<int> selectedSlots() const;
    /// Where the sound of an occupied slot comes from (a WAV file, or a bank and its number).
    const SoundSource& slotSource(int slot) const;
    // The three options, read from their check boxes.
    bool isOutReset() const;
    bool isOutPlay() const;
    bool isApplyGain() const;
    QUndoStack* undoStack() const;
    /// The one document: the slots, the options, the project.
    Document& document() const { return *document_; }
    /// The commands that change the document.
    ListController& list() const { return *list_; }
    /// Listening to the slots and the preview window.
    PreviewController& preview() const { return *preview_; }
    /// Writing the bank file, on a worker.
    ExportController& exporter() const { return *exporter_; }
    /// Reading what is dropped or opened, on a worker.
    IntakeController& intake() const { return *intake_; }
    /// The window's background work.
    JobService& jobs() const { return *jobs_; }
    /// Looks again for the missing slots' sounds (before an export or a send, and when the
    /// window becomes active).
    MissingRecheck& missingRecheck() const { return *recheck_; }
    /// 無音を詰める and 編集をリセット for the chosen slots.
    ListEditsController& listEdits() const { return *listEdits_; }
    /// Saving and opening the list as a project, the title, unsaved changes.
    ProjectController& project() const { return *project_; }
    /// The list kept in the window's recovery file, for a restart after a crash.
    RecoveryAutosave& recovery() const { return *recovery_; }
    /// Every slot's sound, decoded once and shared by the list, the preview, the export and
    /// the send.
    const std::shared_ptr<SoundPipeline>& pipeline() const { return pipeline_; }

    // Look of the list and the counters.
    void manageDrawings();
    void update_subMessage();
    // Changes to the list, each one undo step. Dropped and opened files are read on a worker
    // and join the list when they have been read, one drop after the other.
    void drop_treeview(const QMimeData& data);
    void open_files();
    void delete_selected_item();
    void right_click_delete_all();
    void move_selected_items(int step);
    void move_items(const QList<int>& rows, int before);
    /// Gives `slot` new edits as one step named `step` (the same edit changed again joins it);
    /// refused with the "too long" status when the total would pass 50 s. Returns whether the
    /// slot holds `edits` now.
    bool edit_slot(int slot, const shaping::SoundEdits& edits, const QString& step);
    void undo();
    void redo();
    void right_click_menu_show(const QPoint& globalPos);
    /// The export button: asks where, then writes the bank on a worker; the status line says
    /// when it has ended.
    void output_midi();
    /// Opens the send dialog (or brings it forward). It sends the bank the export would write
    /// when 送信 is pressed, from the list and the options as they are then.
    void send_to_synth();
    /// The open send dialog, or nullptr.
    SendDialog* sendDialog() const;
    /// 選択した音声を編集…: a dialog giving one edit to all the chosen slots (two or more).
    void editChosenSlots();
    /// The open 選択した音声を編集… dialog, or nullptr.
    BatchEditDialog* batchEditDialog() const;
    /// ファイルを探す… for the first chosen missing slot.
    void relinkChosenSlot();
    /// 録音…: the recording window and where its takes go.
    RecordController& recorder() const { return *recorder_; }
    /// ファイルを探す…: the file asked for and checked on a worker.
    RelinkController& relink() const { return *relink_; }

  protected:
    /// Looks again for missing sounds when the user comes back to the window.
    void changeEvent(QEvent* event) override;
    /// Asks first while a bank is being sent; waits for an export to end.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createWidgets();
    void createPreview();
    void createExporter();
    void layOutWidgets();
    void attachTooltips();
    void connectActions();
    /// Writes every fixed text again in the language just installed.
    void retranslate();
    void updateActions();
    void afterChange(int first, int last);
    /// Offers `paths` to the list as one step, once the drops before them are in. When
    /// something is taken, `openedFrom` (if any) is remembered as the folder to open next.
    void offerPaths(const std::vector<std::string>& paths, const QString& openedFrom = {});
    void createList();
    void createIntake();
    void createListEdits();
    void createRelink();
    void createRecorder();
    /// A take enters the list as a drop does, onto slot `onto` (in front of its sound), or
    /// after the last one for -1.
    void takeInTake(const QString& path, int onto);
    /// The first chosen slot without its sound (ファイルを探す… is for it), or -1.
    int chosenSoundlessSlot() const;
    void createProject(ProjectDialogs dialogs);
    void createRecovery();
    /// A project among `paths` is opened, alone; true when there was one.
    bool takeProject(const std::vector<std::string>& paths);
    /// The whole list replaced (an opened project, 新規): the view follows.
    void listReplaced();
    /// The check boxes show the document's options.
    void showOptions();
    /// While files are read, silence is found or a project is read, the user's changes to the
    /// list wait: what those are decided against must stay as it is.
    bool listHeld() const;
    void createSender();
    /// Looks for the sounds of the slots without them again, and measures the list's sound
    /// files again, first; `go` runs once every slot has its sound, else the status line says
    /// how many have not and why (nothing is written or sent).
    void withNoneMissing(const std::function<void()>& go);
    /// The export once the list's files have been looked at again: the file dialog, then the job.
    void exportChecked();
    void intakeBusyChanged(bool busy);
    void setStatus(const QString& text, const QString& why = {});
    /// Where a file dialog starts: the folder used last, else the first sound's folder.
    QString dialogStartFolder() const;
    void line(const std::string& text);
    void exportEnded();
    /// `historyCut`: the export ended the undo history (it wrote over a bank the history held).
    void exportSucceeded(const ExportJob& job, bool historyCut);
    void showExportFailure(const std::exception_ptr& failure);

    SaveDialog saveDialog_;
    OpenDialog openDialog_;
    std::ostream& diag_;

    QPixmap photoimg_;
    Document* document_ = nullptr;
    SlotTableModel* model_ = nullptr;
    ListController* list_ = nullptr;
    WindowActions actions_;
    PreviewController* preview_ = nullptr;
    /// Every job of the window's background work, one pool, one busy state.
    JobService* jobs_ = nullptr;
    ExportController* exporter_ = nullptr;
    IntakeController* intake_ = nullptr;
    ListEditsController* listEdits_ = nullptr;
    ProjectController* project_ = nullptr;
    RecoveryAutosave* recovery_ = nullptr;
    SendController* sender_ = nullptr;
    MissingRecheck* recheck_ = nullptr;
    RelinkController* relink_ = nullptr;
    RecordController* recorder_ = nullptr;
    std::shared_ptr<SoundPipeline> pipeline_;

    QFrame* frame_title_ = nullptr;
    QFrame* frame_top_ = nullptr;
    QFrame* frame_bottom_ = nullptr;
    QFrame* frame_ex_bottom_ = nullptr;
    QFrame* frame_ex_bottom2_ = nullptr;
    QGroupBox* l_frame_exp_ = nullptr;
    QGroupBox* l_frame_chk_ = nullptr;
    QLabel* title_label_ = nullptr;
    QLabel* topcomment_label_ = nullptr;
    QLabel* message_label_ = nullptr;
    QLabel* rest_sec_label_ = nullptr;
    QLabel* file_num_label_ = nullptr;
    QPushButton* save_button_ = nullptr;
    SoundListView* tv_ = nullptr;
    QMenu* rmenu_ = nullptr;
    QCheckBox* chkbox_isOutReset_ = nullptr;
    QCheckBox* chkbox_isOutPlayCom_ = nullptr;
    QCheckBox* chkbox_isApplyGain_ = nullptr;
    QScrollBar* h_scr_ = nullptr;
};

} // namespace zelk::app
