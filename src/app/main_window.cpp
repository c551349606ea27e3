/*
 * Builds the main window, a sound list with three export options, and connects it to the
 * controllers that read files, edit, preview, record, export and send. The document holds the list
 * and the options; widgets show them, and the controllers reach both through hooks, closures that
 * look the values up when they are called. A user action goes through a QAction or a dropped file
 * to a controller, whose change to the list comes back as a signal and refreshes counters, buttons
 * and actions. Slow work runs as jobs of one shared JobService, and while files, edits or a
 * project are pending, listHeld() keeps other changes out. The constructor's order matters, since
 * later steps use the objects made by earlier ones.
 */
#include "main_window.hpp"

#include "core/error.hpp"
#include "core/intake/seconds_text.hpp"
#include "core/pipeline/sound_pipeline.hpp"
#include "counter_texts.hpp"
#include "document/document.hpp"
#include "export/export_controller.hpp"
#include "format_texts.hpp"
#include "icon.hpp"
#include "intake/file_intake.hpp"
#include "intake/intake_controller.hpp"
#include "jobs/job_service.hpp"
#include "language_menu.hpp"
#include "limits.hpp"
#include "list/list_controller.hpp"
#include "list/missing_recheck.hpp"
#include "list/relink_controller.hpp"
#include "list/slot_table_model.hpp"
#include "list/sound_list_view.hpp"
#include "menu_bar.hpp"
#include "path_text.hpp"
#include "preview/preview_controller.hpp"
#include "project/project_texts.hpp"
#include "project/recent_projects.hpp"
#include "project/recent_projects_menu.hpp"
#include "project/recovery_autosave.hpp"
#include "project/window_geometry.hpp"
#include "reason_texts.hpp"
#include "record/record_controller.hpp"
#include "relabel.hpp"
#include "send/send_controller.hpp"
#include "shaping/batch_edit_dialog.hpp"
#include "shaping/edited_mark.hpp"
#include "shaping/list_edits_controller.hpp"
#include "translated_text.hpp"
#include "window_style.hpp"
#include "window_texts.hpp"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace zelk::app {

namespace {

// The parent owns the frame and deletes it with itself; the object name is what findChild and
// style sheets can address it by.
QFrame* plainFrame(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

// Checked here, before createList() connects the toggled signal, so giving the box its first state
// does not reach the document as a change of option.
QCheckBox* checkBox(const char* name, const char* text, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    labelled(box, text);
    box->setObjectName(name);
    style::styleCheckBox(box);
    box->setChecked(true);
    return box;
}

// Two items a and b become ['a', 'b'], and an empty list becomes []. The separator is put in front
// of an item from the second one on, so none trails at the end.
std::string quotedList(const QStringList& items) {
    std::string text = "[";
    for (qsizetype k = 0; k < items.size(); ++k) {
        text += (k > 0 ? ", '" : "'") + items[k].toStdString() + "'";
    }
    return text + "]";
}

// The same form for standard strings, used for the paths of a finished export; the two overloads
// have to stay alike for the diagnostic text to keep one format.
std::string quotedList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t k = 0; k < items.size(); ++k) {
        text += (k > 0 ? ", '" : "'") + items[k] + "'";
    }
    return text + "]";
}

// Words for the diagnostic stream, which are not translated: they stay the same whatever language
// the window shows.
const char* onOff(bool value) {
    return value ? "true" : "false";
}

} // namespace

MainWindow::MainWindow(SaveDialog saveDialog, std::ostream& diag, OpenDialog openDialog,
                       ProjectDialogs projectDialogs)
    : saveDialog_(std::move(saveDialog)), openDialog_(std::move(openDialog)), diag_(diag) {
    // The slot table starts empty; its frame counts are written once for the record.
    document_ = new Document(this);
    // The model comes from the document, so both see one table; changing the list through either
    // is seen by the other.
    model_ = document_->model();
    line(model_->table().fileSizesLine());
    // Shared ownership, because closures handed to jobs hold the pipeline too and may still use it
    // while the window is doing something else.
    pipeline_ = std::make_shared<SoundPipeline>();
    // Made before the exporter, the intake and the sender, which take the service by reference in
    // the next steps.
    jobs_ = new JobService(diag_, this);
    // One busy state for all the background work, shown one way.
    connect(jobs_, &JobService::busyChanged, this, [this](bool busy) {
        if (busy) {
            setCursor(Qt::BusyCursor);
        } else {
            unsetCursor();
        }
    });
    // These three need no widget yet. Their callbacks use list_, listEdits_, project_ and the
    // labels, which are still unset here, but look them up through this when a job reports, and by
    // then the constructor has filled them in.
    createExporter();
    createIntake();
    createSender();

    setObjectName("root");
    setWindowTitle(QStringLiteral("ZelkSampleConv Ver.") + QString::fromUtf8(VER_STRINGS));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, style::theme_back);
    palette.setColor(QPalette::WindowText, style::theme_string);
    setPalette(palette);
    setAutoFillBackground(true);
    photoimg_ = get_photo_image4icon();
    setWindowIcon(QIcon(photoimg_));

    createWidgets();
    layOutWidgets();
    // Runs before createActions(), so the export action does not exist yet; manageDrawings() tests
    // for that.
    manageDrawings();
    // Files dropped anywhere on the window are taken in.
    setAcceptDrops(true);
    // Needs tv_ from createWidgets(), and has to come before createPreview() and createRecorder(),
    // which hand the shared window keys on to their own windows.
    actions_ = createActions(this, tv_);
    // The order from here follows the connections made inside: createListEdits() connects to the
    // preview window, createProject() to listEdits_, and connectActions() uses project_ and
    // preview_ as receivers. A step moved in front of what it connects to would work with a
    // pointer that is not set yet.
    createList();
    createPreview();
    createListEdits();
    createRelink();
    createRecorder();
    createProject(std::move(projectDialogs));
    createRecovery();
    connectActions();
    // The menu bar sits above the window as it always was: the window grows by its height.
    const int barHeight = layout()->menuBar()->sizeHint().height();
    // The menu bar's height is known only after connectActions() has put it into the layout. With
    // a bar 22 pixels high the window opens at 900 by 422 and shrinks to 900 by 322 at the least.
    resize(900, 400 + barHeight);
    setMinimumSize(900, 300 + barHeight);
    // Comes after the default size, so that a geometry restored from an earlier session is not
    // overwritten by it.
    restoreWindowGeometry(*this);
    attachTooltips();
    // Connected this late because afterChange() ends in updateActions(), which dereferences the
    // preview, the recorder, the project and the intake without testing them.
    connect(model_, &SlotTableModel::slotsChanged, this,
            [this](int first, int last) { afterChange(first, last); });
    connect(document_, &Document::optionsChanged, this, [this] { showOptions(); });
    // A replaced document is another list altogether, so the view starts afresh and the recorder
    // looks at its takes again.
    connect(document_, &Document::replaced, this, [this] {
        listReplaced();
        recorder_->repairTakes();
    });
    // Once for the document the window starts with, since the connection above covers just later
    // replacements.
    recorder_->repairTakes();
    connect(undoStack(), &QUndoStack::canUndoChanged, this, [this] { updateActions(); });
    connect(undoStack(), &QUndoStack::canRedoChanged, this, [this] { updateActions(); });
    connect(tv_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateActions(); });
    // The first full pass, now that everything it asks exists; from here on the signals keep the
    // actions up to date.
    updateActions();
    diag_.flush();
}

// Runs while the children are still alive, which is why tv_, preview_ and the others can be
// dereferenced here. A signal source connected to this window elsewhere in the code and able to
// signal while being deleted belongs in this list too.
MainWindow::~MainWindow() {
    // The children are deleted after this object has stopped being a MainWindow; the undo
    // stack, the selection and the player signal on their way out and must not reach it then.
    disconnect(jobs_, nullptr, this, nullptr);
    disconnect(intake_, nullptr, this, nullptr);
    disconnect(undoStack(), nullptr, this, nullptr);
    disconnect(document_, nullptr, this, nullptr);
    // The project and recovery controllers listen to the document on their own account. They are
    // torn down along with it, so these links are cut as well and the order of deletion does not
    // matter.
    disconnect(document_, nullptr, project_, nullptr);
    disconnect(document_, nullptr, recovery_, nullptr);
    disconnect(tv_->selectionModel(), nullptr, this, nullptr);
    disconnect(&preview_->player(), nullptr, this, nullptr);
}

// Makes the widgets under the frames they belong to, with names, texts and styles; their places
// are given by layOutWidgets(). The model has to exist, since the list view is built on it.
void MainWindow::createWidgets() {
    const style::WindowFonts& fonts = style::fonts();
    frame_title_ = plainFrame("frame_title", this);
    frame_top_ = plainFrame("frame_top", this);
    frame_bottom_ = plainFrame("frame_bottom", this);
    frame_ex_bottom_ = plainFrame("frame_ex_bottom", this);
    frame_ex_bottom2_ = plainFrame("frame_ex_bottom2", this);

    l_frame_exp_ = new QGroupBox(frame_top_);
    labelled(l_frame_exp_, QT_TRANSLATE_NOOP("texts", "使い方"));
    l_frame_exp_->setObjectName("l_frame_exp");
    l_frame_chk_ = new QGroupBox(frame_top_);
    labelled(l_frame_chk_, QT_TRANSLATE_NOOP("texts", "設定"));
    l_frame_chk_->setObjectName("l_frame_chk");
    style::styleCaptionedFrame(l_frame_exp_);
    style::styleCaptionedFrame(l_frame_chk_);

    title_label_ = style::plainLabel("title_label", frame_title_, fonts.font_titleMessage);
    labelled(title_label_, texts::kTitle);
    title_label_->setContentsMargins(5, 0, 5, 0);
    topcomment_label_ = style::plainLabel("topcomment_label", l_frame_exp_, fonts.font_topMessage);
    // Set directly instead of through labelled(), so a change of language does not reach it by
    // relabelAll(); retranslate() sets this text again itself.
    topcomment_label_->setText(usageText());
    topcomment_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    topcomment_label_->setContentsMargins(10, 0, 10, 0);
    message_label_ =
        style::plainLabel("message_label", frame_ex_bottom2_, fonts.font_bottomMessage);
    message_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rest_sec_label_ = style::plainLabel("rest_sec_label", frame_ex_bottom_, fonts.font_subMessage);
    // Stands until the first change of the list, when update_subMessage() writes the real totals.
    rest_sec_label_->setText(texts::kTimeCounterAtStart);
    file_num_label_ = style::plainLabel("file_num_label", frame_ex_bottom_, fonts.font_subMessage);
    file_num_label_->setText(texts::kFileCounterAtStart);
    for (QLabel* counter : {rest_sec_label_, file_num_label_}) {
        counter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        counter->setContentsMargins(5, 0, 5, 0);
    }
    // The status line is left out, because it gets a style of its own below.
    for (QLabel* each : {title_label_, topcomment_label_, rest_sec_label_, file_num_label_}) {
        style::styleLabel(each);
    }
    style::styleStatusLine(message_label_);

    save_button_ = new QPushButton(frame_top_);
    labelled(save_button_, texts::kSaveButton);
    save_button_->setObjectName("save_button");
    // Reached with the Tab key, while a mouse click leaves the keyboard focus where it was, for
    // instance in the list.
    save_button_->setFocusPolicy(Qt::TabFocus);
    style::styleSaveButton(save_button_);
    connect(save_button_, &QPushButton::clicked, this, [this] { output_midi(); });

    tv_ = new SoundListView(model_, frame_bottom_);
    // Qt has no style named "default"; Fusion (set for the whole application) draws the
    // palette and fonts given to the list, which is what it has to show.
    line(quotedList(QStyleFactory::keys()));
    // The delegate draws the number column alone and belongs to the view, as
    // setItemDelegateForColumn() does not take ownership.
    tv_->setItemDelegateForColumn(SlotTableModel::col_Number, new EditedMarkDelegate(tv_));
    connect(tv_, &SoundListView::menuRequested, this,
            [this](const QPoint& at) { right_click_menu_show(at); });
    connect(tv_, &SoundListView::rowsDropped, this,
            [this](const QList<int>& rows, int before) { move_items(rows, before); });

    // Stays empty until connectActions() fills it, and is shown by right_click_menu_show().
    rmenu_ = new QMenu(tv_);
    rmenu_->setObjectName("rmenu");
    rmenu_->setTearOffEnabled(false);

    // The three boxes start checked and are tied to the document's options in createList(). From
    // then on the document decides and the boxes follow it.
    chkbox_isOutReset_ = checkBox(
        "chkbox_isOutReset", QT_TRANSLATE_NOOP("texts", "リセット命令を出力する"), l_frame_chk_);
    chkbox_isOutPlayCom_ = checkBox(
        "chkbox_isOutPlayCom", QT_TRANSLATE_NOOP("texts", "再生コマンドを出力する"), l_frame_chk_);
    chkbox_isApplyGain_ = checkBox(
        "chkbox_isApplyGain", QT_TRANSLATE_NOOP("texts", "音量を下げる（推奨）"), l_frame_chk_);

    // The list supplies the bar but the frame is its parent, so that the layout can place it below
    // the list instead of inside it.
    h_scr_ = tv_->makeOuterHorizontalBar(frame_bottom_);
}

// Stacks the five frames without gaps and then fills each one. It needs the widgets from
// createWidgets(), and the root layout made here later carries the menu bar.
void MainWindow::layOutWidgets() {
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    rootLayout->addWidget(frame_title_);
    rootLayout->addWidget(frame_top_);
    // The list's frame alone has a stretch factor, so extra height goes to the list when the
    // window grows and the other frames keep theirs.
    rootLayout->addWidget(frame_bottom_, 1);
    rootLayout->addWidget(frame_ex_bottom_);
    rootLayout->addWidget(frame_ex_bottom2_);

    auto* titleLayout = new QHBoxLayout(frame_title_);
    titleLayout->setContentsMargins(5, 5, 5, 5);
    titleLayout->addWidget(title_label_, 0, Qt::AlignLeft | Qt::AlignTop);
    titleLayout->addStretch(1);

    auto* topLayout = new QHBoxLayout(frame_top_);
    topLayout->setContentsMargins(5, 5, 5, 5);
    topLayout->setSpacing(0);
    topLayout->addWidget(l_frame_exp_);
    topLayout->addSpacing(5);
    topLayout->addWidget(l_frame_chk_);
    topLayout->addSpacing(5);
    topLayout->addWidget(save_button_, 0, Qt::AlignVCenter);
    // The trailing stretch takes up the spare width, which keeps the two groups and the save
    // button together at the left.
    topLayout->addStretch(1);

    auto* usageLayout = new QVBoxLayout(l_frame_exp_);
    usageLayout->setContentsMargins(0, 10, 0, 10);
    usageLayout->addWidget(topcomment_label_, 0, Qt::AlignLeft | Qt::AlignTop);
    usageLayout->addStretch(1);

    auto* optionLayout = new QVBoxLayout(l_frame_chk_);
    optionLayout->setContentsMargins(0, 3, 0, 3);
    optionLayout->setSpacing(0);
    for (QCheckBox* box : {chkbox_isOutReset_, chkbox_isOutPlayCom_, chkbox_isApplyGain_}) {
        optionLayout->addWidget(box, 0, Qt::AlignLeft);
    }
    optionLayout->addStretch(1);

    auto* listLayout = new QVBoxLayout(frame_bottom_);
    listLayout->setContentsMargins(5, 5, 5, 5);
    listLayout->setSpacing(0);
    // The stretch factor gives the list the room and leaves the scroll bar just its own height.
    listLayout->addWidget(tv_, 1);
    listLayout->addWidget(h_scr_);

    auto* counterLayout = new QHBoxLayout(frame_ex_bottom_);
    counterLayout->setContentsMargins(5, 0, 5, 0);
    counterLayout->setSpacing(0);
    counterLayout->addWidget(rest_sec_label_, 0, Qt::AlignLeft);
    counterLayout->addWidget(file_num_label_, 0, Qt::AlignLeft);
    counterLayout->addStretch(1);

    auto* statusLayout = new QVBoxLayout(frame_ex_bottom2_);
    statusLayout->setContentsMargins(5, 0, 5, 0);
    statusLayout->addWidget(message_label_);
}

// Called at the start and again by retranslate(), because a tooltip is stored as finished text and
// would otherwise stay in the language it was set in.
void MainWindow::attachTooltips() {
    style::styleTooltips();
    chkbox_isOutReset_->setToolTip(texts::kTipReset);
    chkbox_isOutPlayCom_->setToolTip(texts::kTipPlay);
    chkbox_isApplyGain_->setToolTip(texts::kTipGain);
    rest_sec_label_->setToolTip(texts::kTipSeconds);
    file_num_label_->setToolTip(texts::kTipFiles);
}

// Gives the preview what it may ask of the window. The closures read the table when they are
// called, so the controller sees the list as it is then; changes go back through list_ and so
// follow the same path as the other edits.
void MainWindow::createPreview() {
    PreviewHooks hooks;
    hooks.list = tv_;
    hooks.secondsColumn = SlotTableModel::col_sec;
    hooks.gainBox = chkbox_isApplyGain_;
    hooks.sources = [this] { return model_->table().sources(); };
    hooks.uneditedFrames = [this](int slot) { return model_->table().row(slot).uneditedFrames; };
    // The range test comes first so that row() is not asked for a slot behind the last sound. With
    // 3 sounds, slot 3 is an empty row and gives false; slot 2 gives true if its sound is absent.
    hooks.isSoundless = [this](int slot) {
        return slot < model_->table().file_total_number() && !model_->table().row(slot).hasSound();
    };
    hooks.setEdits = [this](int slot, const shaping::SoundEdits& edits, const QString& step) {
        return edit_slot(slot, edits, step);
    };
    // Forwarded to the list controller because that is also where the edits made through setEdits
    // arrive.
    hooks.startEditGesture = [this] { list_->startEditGesture(); };
    hooks.sliceSlot = [this](int slot, const std::vector<shaping::SoundEdits>& slices) {
        return list_->sliceSlot(slot, slices);
    };
    hooks.pipeline = pipeline_;
    hooks.jobs = jobs_;
    hooks.showStatus = [this](const QString& text, const QString& why) { setStatus(text, why); };
    hooks.diag = &diag_;
    hooks.owner = this;
    preview_ = new PreviewController(std::move(hooks), this);
    // The same actions are added to the preview window, so their shortcuts work while it has the
    // focus.
    preview_->previewWindow().addActions(actions_.sharedWindowKeys());
    connect(tv_, &QAbstractItemView::doubleClicked, preview_, &PreviewController::openPreview);
    // Whether something plays decides if the two play actions can still be used with nothing
    // chosen, so a start, a stop and a failure each bring a refresh.
    connect(&preview_->player(), &Player::started, this, [this] { updateActions(); });
    connect(&preview_->player(), &Player::stopped, this, [this] { updateActions(); });
    connect(&preview_->player(), &Player::failed, this, [this] { updateActions(); });
}

// Needs preview_, to whose window it connects, and is itself needed by createProject(). The
// controller hands in finished undo steps; the list controller puts them on the stack.
void MainWindow::createListEdits() {
    ListEditsHooks hooks;
    hooks.model = model_;
    // The step is moved along, so whoever calls this no longer owns it, whether or not the push
    // succeeds.
    hooks.push = [this](std::unique_ptr<QUndoCommand> step) {
        return list_->push(std::move(step), texts::kStatusActionFailed);
    };
    // Asks the intake alone and not listHeld(), since that also counts this controller's own work
    // and would make it wait for itself.
    hooks.intakePending = [this] { return intake_->isBusy(); };
    hooks.showStatus = [this](const QString& text, const QString& why) { setStatus(text, why); };
    hooks.pipeline = pipeline_;
    hooks.jobs = jobs_;
    hooks.diag = &diag_;
    listEdits_ = new ListEditsController(std::move(hooks), this);
    connect(listEdits_, &ListEditsController::busyChanged, this, [this] { updateActions(); });
    // 無音を詰める in the list uses the threshold last used in the preview window.
    connect(&preview_->previewWindow(), &PreviewWindow::silenceTrimRequested, listEdits_,
            [this](int, double thresholdDbfs) { listEdits_->setSilenceThreshold(thresholdDbfs); });
}

// Set up like the list edits: a found file comes back as an undo step through list_, and the busy
// signal refreshes the actions, because relinking is not offered while a search is running.
void MainWindow::createRelink() {
    RelinkHooks hooks;
    hooks.model = model_;
    hooks.push = [this](std::unique_ptr<QUndoCommand> step) {
        return list_->push(std::move(step), texts::kStatusActionFailed);
    };
    hooks.showStatus = [this](const QString& text, const QString& why) { setStatus(text, why); };
    // Files are loaded through the shared pipeline, the same way the exporter, the sender and the
    // recheck do it.
    hooks.load = loaderThrough(pipeline_);
    hooks.owner = this;
    hooks.jobs = jobs_;
    relink_ = new RelinkController(std::move(hooks), this);
    connect(relink_, &RelinkController::busyChanged, this, [this] { updateActions(); });
}

// Returns the first chosen slot whose sound is absent, or -1 if there is none. With slots 1, 4 and
// 6 given in that order and 4 and 6 soundless, the answer is 4; the caller deals with one slot at
// a time.
int MainWindow::chosenSoundlessSlot() const {
    for (const int slot : selectedSlots()) {
        if (!model_->table().row(slot).hasSound()) {
            return slot;
        }
    }
    return -1;
}

void MainWindow::createRecorder() {
    recorder_ = new RecordController(
        this, *document_, *jobs_,
        [this] {
            // Qt keeps the current index when a selection is cleared, so a valid index alone does
            // not mean that a sound is chosen. The selection is tested as well, and -1 stands for
            // no slot.
            const QModelIndex chosen = tv_->currentIndex();
            return chosen.isValid() && !selectedSlots().isEmpty() ? chosen.row() : -1;
        },
        this);
    recorder_->setWindowKeys(actions_.sharedWindowKeys());
    connect(recorder_, &RecordController::recordingChanged, this, [this] { updateActions(); });
    connect(recorder_, &RecordController::takeRecorded, this, &MainWindow::takeInTake);
}

// Offers the recorded file to the intake like a dropped one, and tells the recorder through
// takeSettled() how it ended, on whichever path it took.
void MainWindow::takeInTake(const QString& path, int onto) {
    if (project_->isBusy()) {
        // The slot is not passed on here: it counts rows of a list that the project being read is
        // about to replace. offerPaths() holds the file back until the reading is over.
        offerPaths({pathOf(path)});
        recorder_->takeSettled(path, true);
        return;
    }
    // The answer comes later, so path and slot are captured by value, and the slot is checked
    // against the table again inside.
    intake_->offer({pathOf(path)}, [this, onto, path](const IntakeOutcome& outcome,
                                                      const std::exception_ptr& failure) {
        // Onto the slot chosen when the recording began: in front of its sound, or, on an
        // empty slot, after the last one.
        const int n = document_->table().file_total_number();
        // With 3 sounds, a slot from 0 to 2 is used as it is; 3, an empty row, and -1 both become
        // -1, which adds the take at the end.
        const int at = onto >= 0 && onto < n ? onto : -1;
        if (list_->takeIntake(outcome, failure, at) > 0) {
            recorder_->takeSettled(path, true);
            // Shown at once, to be trimmed.
            const int taken = at >= 0 ? at : document_->table().file_total_number() - 1;
            // For a take added at the end, the count was read after the intake: 3 sounds have
            // become 4, and row 3 is the new one. Making it current first matters, since the
            // preview opens on what is chosen.
            tv_->setCurrentIndex(model_->index(taken, 0));
            preview_->openPreview();
        } else {
            // The user acted in the recording window: it says where the take was left.
            recorder_->takeSettled(path, false,
                                   outcome.refused.empty()
                                       ? message_label_->text()
                                       : refusalReasonText(outcome.refused.front()));
        }
    });
}

// The hold is tested again although the action is disabled meanwhile, so the method can be called
// from anywhere without disturbing pending work.
void MainWindow::relinkChosenSlot() {
    if (const int slot = chosenSoundlessSlot(); slot >= 0 && !listHeld()) {
        relink_->relink(slot);
    }
}

// Does nothing while the list is held, with fewer than two slots chosen, or while such a dialog is
// already there. The same limit of two enables the action in updateActions().
void MainWindow::editChosenSlots() {
    const QList<int> chosen = selectedSlots();
    if (listHeld() || chosen.size() < 2 || batchEditDialog() != nullptr) {
        return;
    }
    auto* dialog = new BatchEditDialog(
        this, static_cast<int>(chosen.size()), listEdits_->silenceThreshold(),
        // The slots chosen when 適用 is pressed: the dialog keeps the list as it is meanwhile.
        [this](const BatchEdit& edit) {
            return listEdits_->applyBatchEdit(selectedSlots(), edit);
        });
    // Closing deletes the dialog, after which batchEditDialog() finds none and another can be
    // opened. The connection below ends with the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(listEdits_, &ListEditsController::loudnessMatchEnded, dialog,
            &BatchEditDialog::matchEnded);
    style::styleDialog(dialog);
    dialog->addActions(actions_.sharedWindowKeys());
    // Modal to the window but returns at once, so the code after this call would not wait for the
    // user's answer.
    dialog->open();
}

// Searches the window's direct children instead of keeping a pointer, which would dangle once the
// dialog has deleted itself.
BatchEditDialog* MainWindow::batchEditDialog() const {
    return findChild<BatchEditDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

// True while something is under way whose result refers to the list as it stands. Methods that
// change the list ask this first. Relinking is not counted here; updateActions() asks for it
// separately.
bool MainWindow::listHeld() const {
    return intake_->isBusy() || listEdits_->isBusy() || project_->isBusy();
}

// Makes the list controller, through which changes to the slots and options go, and the recheck,
// which looks at the listed files again. It runs before the boxes are tied to the options, since
// their handlers use list_.
void MainWindow::createList() {
    ListHooks hooks;
    hooks.document = document_;
    hooks.view = tv_;
    hooks.diag = &diag_;
    hooks.showStatus = [this](const QString& text, const QString& why) { setStatus(text, why); };
    hooks.held = [this] { return listHeld(); };
    hooks.redraw = [this] {
        update_subMessage();
        manageDrawings();
    };
    list_ = new ListController(std::move(hooks), this);
    // Reports in two ways: slots whose files were looked up again, and, through alsoRemeasure(),
    // slots whose length was measured anew. Both end in list_, so the recheck itself does not
    // touch the table.
    recheck_ = new MissingRecheck(
        *jobs_, loaderThrough(pipeline_),
        [this](const RelookedSlots& found) { list_->takeRelooked(found); }, this);
    // The measuring closure holds the pipeline itself and not this window, so it can run as part
    // of a job; the closure that takes the results is the one that uses the window.
    recheck_->alsoRemeasure(
        [pipeline = pipeline_](const SoundSource& source) {
            return pipeline->workingSound(source)->frameCount();
        },
        [this](const RemeasuredSlots& measured) { list_->takeRemeasured(measured); });
    const auto follow = [this](QCheckBox* box, ExportOption which) {
        // The box and the option are paired by value, because the parameters of follow are gone
        // when the signal comes.
        connect(box, &QCheckBox::toggled, this, [this, which](bool checked) {
            list_->setOption(which, checked);
            showOptions(); // a refused step leaves the box as the document is
        });
    };
    follow(chkbox_isOutReset_, ExportOption::Reset);
    follow(chkbox_isOutPlayCom_, ExportOption::Play);
    follow(chkbox_isApplyGain_, ExportOption::Gain);
}

// Brings the boxes in line with the document, after an undo, a loaded project or a refused step.
// Suppose undo turns reset off: the box is unchecked, its signal asks for an option already off,
// the nested call finds the box right, and it ends there.
void MainWindow::showOptions() {
    const project::Options& options = document_->options();
    const auto show = [](QCheckBox* box, bool value) {
        if (box->isChecked() != value) {
            box->setChecked(value); // toggled again: an option already as asked makes no step
        }
    };
    show(chkbox_isOutReset_, options.reset);
    show(chkbox_isOutPlayCom_, options.play);
    show(chkbox_isApplyGain_, options.gain);
}

// Has to come after createListEdits(), whose busy signal it connects. The dialogs are moved in and
// belong to the controller from then on.
void MainWindow::createProject(ProjectDialogs dialogs) {
    ProjectHooks hooks;
    hooks.window = this;
    hooks.document = document_;
    // Leaves out the project's own busy state, which listHeld() would add, so the controller does
    // not wait for itself.
    hooks.resultsPending = [this] { return intake_->isBusy() || listEdits_->isBusy(); };
    hooks.takeFound = [this](const RelookedSlots& found) { list_->takeRelooked(found); };
    hooks.dialogStartFolder = [this] { return dialogStartFolder(); };
    hooks.showStatus = [this](const QString& text, const QString& why) { setStatus(text, why); };
    hooks.pipeline = pipeline_;
    hooks.jobs = jobs_;
    hooks.diag = &diag_;
    project_ = new ProjectController(std::move(hooks), std::move(dialogs), this);
    connect(project_, &ProjectController::busyChanged, this, [this] { updateActions(); });
    // A project that waited for the list edits is told when their state changes; for the intake,
    // intakeBusyChanged() does the same.
    connect(listEdits_, &ListEditsController::busyChanged, project_,
            [this] { project_->listFreed(); });
    connect(project_, &ProjectController::projectFileUsed, this,
            [](const std::string& path) { rememberRecentProject(path); });
}

// Works on the document alone. closeEvent() tells it when the window closes for good, and the
// destructor cuts its link to the document.
void MainWindow::createRecovery() {
    RecoveryHooks hooks;
    hooks.document = document_;
    hooks.diag = &diag_;
    recovery_ = new RecoveryAutosave(std::move(hooks), this);
}

// The old selection is dropped first, since its row numbers would now point at other sounds. The
// path column is then fitted to the whole new list at once, and the counters and the overlay
// follow.
void MainWindow::listReplaced() {
    tv_->clearSelection();
    QList<QString> shown;
    for (const std::string& path : model_->table().paths()) {
        shown.push_back(textOf(path));
    }
    tv_->fitPathColumn(shown);
    update_subMessage();
    manageDrawings();
}

// Ties the actions to their methods, then fills the context menu and the menu bar from those same
// actions, so that enabling or disabling one shows in both. Some receivers are controllers, which
// must exist by now.
void MainWindow::connectActions() {
    connect(actions_.deleteSelected, &QAction::triggered, this, [this] { delete_selected_item(); });
    connect(actions_.deleteAll, &QAction::triggered, this, [this] { right_click_delete_all(); });
    connect(actions_.moveUp, &QAction::triggered, this, [this] { move_selected_items(-1); });
    connect(actions_.moveDown, &QAction::triggered, this, [this] { move_selected_items(+1); });
    connect(actions_.undo, &QAction::triggered, this, [this] { undo(); });
    connect(actions_.redo, &QAction::triggered, this, [this] { redo(); });
    connect(actions_.open, &QAction::triggered, this, [this] { open_files(); });
    connect(actions_.newProject, &QAction::triggered, project_, [this] { project_->newProject(); });
    connect(actions_.save, &QAction::triggered, project_, [this] { project_->save(); });
    connect(actions_.saveAs, &QAction::triggered, project_, [this] { project_->saveAs(); });
    connect(actions_.sendToSynth, &QAction::triggered, this, [this] { send_to_synth(); });
    connect(actions_.showMenu, &QAction::triggered, tv_,
            [this] { tv_->requestMenuAtCurrentRow(); });
    connect(actions_.openPreview, &QAction::triggered, preview_, &PreviewController::openPreview);
    connect(actions_.playHeld, &QAction::triggered, preview_,
            [this] { preview_->playChosen(Take::Held); });
    connect(actions_.playConverted, &QAction::triggered, preview_,
            [this] { preview_->playChosen(Take::Converted); });
    connect(actions_.stopPlayback, &QAction::triggered, preview_, &PreviewController::stop);
    // Trimming and resetting go straight to the list edits, so the hold is tested here; a shortcut
    // must not change a list that pending work counts on.
    connect(actions_.trimSilence, &QAction::triggered, this, [this] {
        if (!listHeld()) {
            listEdits_->trimSilence(selectedSlots());
        }
    });
    connect(actions_.resetEdits, &QAction::triggered, this, [this] {
        if (!listHeld()) {
            listEdits_->resetEdits(selectedSlots());
        }
    });
    connect(actions_.batchEdit, &QAction::triggered, this, [this] { editChosenSlots(); });
    connect(actions_.relink, &QAction::triggered, this, [this] { relinkChosenSlot(); });
    connect(actions_.record, &QAction::triggered, this, [this] { recorder_->open(); });
    connect(actions_.exportBank, &QAction::triggered, this, [this] { output_midi(); });
    connect(actions_.quit, &QAction::triggered, this, [this] { close(); });
    connect(actions_.usage, &QAction::triggered, this, [this] { showUsageWindow(this); });
    connect(actions_.about, &QAction::triggered, this, [this] { showAboutBox(this); });
    for (QAction* entry : actions_.contextMenuEntries()) {
        // A null entry in the list of menu entries stands for a separator.
        if (entry == nullptr) {
            rmenu_->addSeparator();
        } else {
            rmenu_->addAction(entry);
        }
    }
    rmenu_->addSeparator();
    QMenu* fileMenu = rmenu_->addMenu(QString());
    labelled(fileMenu, texts::kMenuFile);
    fileMenu->setObjectName("rmenu_file");
    fileMenu->addActions(actions_.fileMenuEntries());
    auto* recentMenu = new RecentProjectsMenu(actions_.clearRecent, fileMenu);
    // Placed in front of the save entry. The file entries are added before this, because Qt
    // appends a submenu at the end if the action given as its place is not in the menu.
    fileMenu->insertMenu(actions_.save, recentMenu);
    // Opened as 開く… opens a project, unsaved changes asked about first.
    connect(recentMenu, &RecentProjectsMenu::projectChosen, this,
            [this](const std::string& path) { takeProject({path}); });
    connect(actions_.clearRecent, &QAction::triggered, this, [] { forgetRecentProjects(); });
    QMenu* languageMenu = addLanguageMenu(rmenu_);
    // The layout keeps the bar above its contents, and the constructor reads the bar's height from
    // there afterwards.
    layout()->setMenuBar(
        createMenuBar(this, actions_, {recentMenu, languageMenu, [this] { updateActions(); }}));
}

// Answers a change of language. relabelAll() comes first; what follows are texts that are composed
// or held elsewhere: the usage text, tooltips, counters and the list's headings.
void MainWindow::retranslate() {
    relabelAll(this);
    topcomment_label_->setText(usageText());
    attachTooltips();
    update_subMessage();
    // Makes the view ask the model for its headings again. Sections count from 0, so the last is
    // the column count less one; the new words may be wider or narrower, hence the fitting after
    // it.
    model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
    tv_->fitHeadings();
}

// Sets what happens when an export ends. It needs the job service and the pipeline; the list and
// the widgets are first used when a result arrives.
void MainWindow::createExporter() {
    ExportController::Report report;
    report.succeeded = [this](const ExportJob& job, const ExportResult& result) {
        // The list takes in what the export changed before success is shown, so the window already
        // matches the written file when the status appears.
        list_->takeRewrittenBank(job.sources, result.rewrittenSlots, result.replacedHistoryBank);
        exportSucceeded(job, result.replacedHistoryBank);
    };
    // The button is brought back before the reason is shown, so a failed export can be tried again
    // at once.
    report.failed = [this](const ExportJob&, const std::exception_ptr& failure) {
        exportEnded();
        showExportFailure(failure);
    };
    exporter_ = new ExportController(*jobs_, std::move(report), this);
    exporter_->setLoader(loaderThrough(pipeline_));
}

void MainWindow::createIntake() {
    // The closure returns by value, so the intake works on a copy of the table and not on the one
    // the window goes on using; the revision is asked for separately, when it is needed.
    intake_ = new IntakeController(
        *jobs_, pipeline_, [this] { return model_->table(); },
        [this] { return document_->revision(); }, diag_, this);
    connect(intake_, &IntakeController::busyChanged, this,
            [this](bool busy) { intakeBusyChanged(busy); });
    // One file gives the plain reading text; with 5 files of which 2 are done, the text carries
    // both numbers.
    connect(intake_, &IntakeController::progressed, this, [this](int done, int total) {
        // A count says something only when there are several files to wait for.
        setStatus(total > 1 ? texts::translated(texts::kStatusReadingCount).arg(done).arg(total)
                            : texts::translated(texts::kStatusReading));
    });
}

void MainWindow::createSender() {
    // Taken on this thread whenever the dialog wants a bank: the list and the options as they
    // are at that moment; the bank itself is made as a job.
    BankSnapshot snapshot = [this]() -> BankJob {
        // A list that cannot be sent is refused by an exception thrown here, when the snapshot is
        // taken, and not later inside the job.
        if (model_->table().file_total_number() == 0) {
            throw Error("the list holds no sound"); // nothing worth sending
        }
        using Cause = SlotTable::Absence::Cause;
        // The particular causes come first and the general count last, because the count without a
        // cause takes in the others as well. Moved to the front, it would hide the more exact
        // reasons.
        if (const int missing = model_->table().missingCount(); missing > 0) {
            throw Error(ErrorKind::NotFound,
                        std::to_string(missing) + " sounds of the list are missing");
        }
        if (const int changed = model_->table().soundlessCount(Cause::Changed); changed > 0) {
            throw Error(ErrorKind::BankSoundChanged,
                        std::to_string(changed) + " bank sounds of the list have changed");
        }
        if (const int pastEnd = model_->table().soundlessCount(Cause::PastEnd); pastEnd > 0) {
            throw Error(ErrorKind::TrimPastEnd,
                        std::to_string(pastEnd) + " sounds of the list end before their trim");
        }
        // Reached when missing, changed and too short sounds have been ruled out, so what is left
        // is reported as too long.
        if (const int soundless = model_->table().soundlessCount(); soundless > 0) {
            throw Error(ErrorKind::TooLong,
                        std::to_string(soundless) + " sounds of the list do not fit in 50 seconds");
        }
        // Sources, options and loader are copied into the job here. It can then build the bank
        // elsewhere without touching the window, and later edits do not reach it.
        std::vector<SoundSource> sources = model_->table().sources();
        const BankOptions options{isOutReset(), isOutPlay(), isApplyGain()};
        // The job writes to the stream it is given and not to diag_, and returns just the bytes of
        // the bank.
        return [sources = std::move(sources), options, loader = loaderThrough(pipeline_)](
                   std::ostream& diag) { return buildBank(sources, options, diag, loader).bytes; };
    };
    sender_ = new SendController(*jobs_, std::move(snapshot), this, diag_, this);
}

// When reading ends, waiting trims go in first and a waiting project last, so that the project
// replaces a finished list. The actions are refreshed after both, to show the state that results.
void MainWindow::intakeBusyChanged(bool busy) {
    if (!busy) {
        listEdits_->listFreed(); // a trim found while the files were read
        project_->listFreed();   // a project read meanwhile replaces what they brought
    }
    updateActions();
}

// Works out the state of the actions afresh from the list, the selection and the running work, so
// it can be called after anything that may have changed them. It dereferences most controllers and
// must not run before the constructor has made them.
void MainWindow::updateActions() {
    const int n = model_->table().file_total_number();
    const QList<int> chosen = selectedSlots();
    // Tries the move on row numbers alone and offers it if the order would change. The first sound
    // moved up, or an empty selection, leaves the order as it was, and the action stays off.
    const auto canMove = [&](int step) {
        return !isIdentity(
            orderMovingByOne(n, std::vector<int>(chosen.begin(), chosen.end()), step));
    };
    // Both also clear a selection of empty rows, so they act on any selection.
    const bool anySelected = !tv_->selectedRows().isEmpty();
    // While dropped files are read, the list waits for them: what they are decided against
    // must stay as it is; so it does for silence being found, until its trims are in.
    const bool canChange = !listHeld();
    actions_.deleteSelected->setEnabled(canChange && anySelected);
    // Available on an empty list too when rows are selected, to clear that selection.
    actions_.deleteAll->setEnabled(canChange && (n > 0 || anySelected));
    actions_.moveUp->setEnabled(canChange && canMove(-1));
    actions_.moveDown->setEnabled(canChange && canMove(+1));
    // Listening needs a sound chosen; the keys also stop what plays.
    const bool playing = preview_->player().isPlaying();
    actions_.openPreview->setEnabled(!chosen.isEmpty());
    // Nothing plays while a take is recorded: the input could hear it.
    const bool recording = recorder_->isRecording();
    actions_.playHeld->setEnabled(!recording && (!chosen.isEmpty() || playing));
    actions_.playConverted->setEnabled(!recording && (!chosen.isEmpty() || playing));
    actions_.undo->setEnabled(canChange && undoStack()->canUndo());
    actions_.redo->setEnabled(canChange && undoStack()->canRedo());
    // Sending reads the list without changing it, so a held list does not rule it out; an empty
    // one does.
    actions_.sendToSynth->setEnabled(n > 0);
    actions_.newProject->setEnabled(canChange);
    // Saving waits for the project controller alone, not for files being read or silence being
    // searched.
    actions_.save->setEnabled(!project_->isBusy());
    actions_.saveAs->setEnabled(!project_->isBusy());
    actions_.trimSilence->setEnabled(canChange && !chosen.isEmpty());
    // Offered when at least one chosen sound has edits, as there would be nothing to take back
    // otherwise.
    actions_.resetEdits->setEnabled(canChange && listEdits_->anyEdited(chosen));
    actions_.batchEdit->setEnabled(canChange && chosen.size() >= 2);
    // The relink controller's own work is not part of listHeld(), so it is asked about here,
    // together with whether a chosen slot lacks its sound.
    actions_.relink->setEnabled(canChange && relink_ != nullptr && !relink_->isBusy() &&
                                chosenSoundlessSlot() >= 0);
    // Copies the button's state; the rule behind it is in manageDrawings(), so the two cannot
    // disagree.
    actions_.exportBank->setEnabled(save_button_->isEnabled());
    // Shows which step would be undone or redone next.
    actions_.undo->setToolTip(undoStack()->undoText());
    actions_.redo->setToolTip(undoStack()->redoText());
}

const SlotTable& MainWindow::slotTable() const {
    return model_->table();
}

QList<int> MainWindow::selectedSlots() const {
    return list_->selectedSlots();
}

QUndoStack* MainWindow::undoStack() const {
    return document_->undoStack();
}

// The slot must hold a sound entry, as the range is not tested here. What is returned is a
// reference, so a caller that needs the source beyond the next change of the list has to copy it.
const SoundSource& MainWindow::slotSource(int slot) const {
    return model_->table().row(slot).source;
}

// Read from the document and not from the check box, so that undo and a loaded project count for
// the export at once.
bool MainWindow::isOutReset() const {
    return document_->options().reset;
}

bool MainWindow::isOutPlay() const {
    return document_->options().play;
}

bool MainWindow::isApplyGain() const {
    return document_->options().gain;
}

// Does not flush; callers do that themselves where the text has to be out.
void MainWindow::line(const std::string& text) {
    diag_ << text << '\n';
}

// Text and tooltip are replaced together, so a new status does not keep the reason given for the
// one before.
void MainWindow::setStatus(const QString& text, const QString& why) {
    message_label_->setText(text);
    message_label_->setToolTip(why);
}

// Offers the folder used last and the file of the first sound to choose from. On an empty list the
// second is left empty, because there is no row 0 to read.
QString MainWindow::dialogStartFolder() const {
    const QString firstSound = model_->table().file_total_number() == 0
                                   ? QString()
                                   : textOf(model_->table().row(0).source.file);
    return startFolderFor(lastFolder(), firstSound);
}

// Follows each change of the slots. The pipeline is told first which sources are still listed,
// then the overlay, counters, view and actions are refreshed from the table.
void MainWindow::afterChange(int first, int last) {
    pipeline_->keepOnly(model_->table().sources());
    manageDrawings();
    update_subMessage();
    // Keeps the range on real sounds after a removal. With 3 sounds left and rows 2 to 5 changed,
    // the end becomes 2; on an emptied list with rows 0 to 4 changed it becomes 0, so the end does
    // not fall below the start.
    tv_->revealRows(first,
                    std::min(last, std::max(model_->table().file_total_number() - 1, first)));
    updateActions();
}

// Shows the overlay on an empty list and sets whether an export can start. It is called after
// changes of the list and around an export, when it reads the exporter's state.
void MainWindow::manageDrawings() {
    const bool empty = model_->table().file_total_number() == 0;
    tv_->showOverlay(empty);
    // One export at a time: the button comes back when the running one has ended.
    save_button_->setEnabled(!empty && !exporter_->isRunning());
    // The action is still null on the constructor's first call, which comes before the actions are
    // made.
    if (actions_.exportBank != nullptr) {
        actions_.exportBank->setEnabled(save_button_->isEnabled());
    }
}

void MainWindow::update_subMessage() {
    const SlotTable& table = model_->table();
    rest_sec_label_->setText(timeCounterText(table.file_total_size()));
    file_num_label_->setText(fileCounterText(table.file_total_number()));
}

// Qt sends the later move and drop events just for a drag that was accepted here, so plain text
// without files is turned away at the edge.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

// Accepted again on the way, since a move event can refuse a drag that was let in.
void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    drop_treeview(*event->mimeData());
}

// A project file is looked for first; what takeProject() does not deal with goes to the intake as
// sounds.
void MainWindow::drop_treeview(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        paths.push_back(pathOf(url));
    }
    if (!takeProject(paths)) {
        offerPaths(paths);
    }
}

// True means the paths are dealt with, not that a project was opened. A lone sound gives false; a
// lone project is opened; a project together with a sound gives true with a message, and neither
// is taken. An empty list gives false.
bool MainWindow::takeProject(const std::vector<std::string>& paths) {
    if (std::none_of(paths.begin(), paths.end(),
                     [](const std::string& path) { return project::isProjectPath(path); })) {
        return false;
    }
    if (paths.size() != 1) {
        setStatus(texts::translated(texts::kStatusProjectNotAlone));
    } else {
        project_->open(paths.front());
    }
    return true;
}

void MainWindow::open_files() {
    // With no dialog set the result is empty, the same as when the user cancels.
    const QStringList chosen = openDialog_ ? openDialog_(this, dialogStartFolder()) : QStringList();
    if (chosen.isEmpty()) {
        return;
    }
    std::vector<std::string> paths;
    for (const QString& each : chosen) {
        paths.push_back(pathOf(each));
    }
    if (!takeProject(paths)) {
        offerPaths(paths, chosen.front());
    }
}

// Calls itself again when a project being read is in, with the paths copied, as the caller's list
// is gone by then. openedFrom is empty for dropped files, so a drop does not change the remembered
// folder.
void MainWindow::offerPaths(const std::vector<std::string>& paths, const QString& openedFrom) {
    if (project_->isBusy()) {
        // What is dropped while a project is read joins the project's list, once it is in.
        project_->afterReading([this, paths, openedFrom] { offerPaths(paths, openedFrom); });
        return;
    }
    intake_->offer(
        paths, [this, openedFrom](const IntakeOutcome& outcome, const std::exception_ptr& failure) {
            // The folder is worth coming back to only when something could be taken from it.
            if (list_->takeIntake(outcome, failure) > 0 && !openedFrom.isEmpty()) {
                rememberFolderOf(openedFrom);
            }
        });
}

void MainWindow::delete_selected_item() {
    list_->deleteSelected();
}

void MainWindow::right_click_delete_all() {
    list_->deleteAll();
}

void MainWindow::move_selected_items(int step) {
    list_->moveSelected(step);
}

void MainWindow::move_items(const QList<int>& rows, int before) {
    list_->moveRows(rows, before);
}

bool MainWindow::edit_slot(int slot, const shaping::SoundEdits& edits, const QString& step) {
    return list_->editSlot(slot, edits, step);
}

void MainWindow::undo() {
    list_->undo();
}

void MainWindow::redo() {
    list_->redo();
}

void MainWindow::right_click_menu_show(const QPoint& globalPos) {
    // The menu acts on the row under the pointer, as in any file list: a sound not chosen is
    // chosen first (and only it), a chosen one keeps the choice, and an empty slot clears it,
    // so that 削除 never removes a sound the pointer was not on.
    const QModelIndex under = tv_->indexAt(tv_->viewport()->mapFromGlobal(globalPos));
    // Below the last row there is no index, and the selection stays as it is. A row behind the
    // last sound is valid but empty, which is why the row is compared with the count as well.
    if (under.isValid()) {
        QItemSelectionModel* choice = tv_->selectionModel();
        if (under.row() >= model_->table().file_total_number()) {
            choice->clearSelection();
        } else if (!choice->isRowSelected(under.row())) {
            choice->setCurrentIndex(model_->index(under.row(), 0),
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
        }
    }
    // Refreshed explicitly, as a click on a sound already chosen sends no selection signal, and
    // the menu must open with the right entries enabled.
    updateActions();
    rmenu_->popup(globalPos);
}

// The first half of an export: clears the old status and has the files checked. The file dialog
// and the start come in exportChecked(), once the check has found no sound absent.
void MainWindow::output_midi() {
    if (exporter_->isRunning()) {
        return;
    }
    setStatus(QString());
    if (model_->table().file_total_number() == 0) {
        return;
    }
    // The list's files measured again first: the export writes the sounds the list shows.
    withNoneMissing([this] { exportChecked(); });
}

void MainWindow::exportChecked() {
    const SlotTable& table = model_->table();
    // Tested a second time, because the check takes a while and the list may have been emptied, or
    // an export begun, in the meantime.
    if (exporter_->isRunning() || table.file_total_number() == 0) {
        return;
    }
    try {
        const std::optional<QString> output_filename =
            saveDialog_ ? saveDialog_(this, dialogStartFolder(),
                                      suggestedBankName(textOf(document_->projectPath())))
                        : std::nullopt;
        // Cancelling is no failure: it is noted in the diagnostics and the status line stays
        // empty.
        if (!output_filename) {
            line("file not selected");
            diag_.flush();
            return;
        }
        // The list as it is now: what is dropped or removed meanwhile does not reach the file.
        ExportJob job;
        // The name is kept in two forms, the text as chosen for messages and the path for writing
        // the file.
        job.outputText = *output_filename;
        job.output = pathOf(*output_filename);
        job.paths = table.paths();
        job.sources = table.sources();
        job.options = {isOutReset(), isOutPlay(), isApplyGain()};
        job.banksOfHistory.assign(document_->banksOfHistory().begin(),
                                  document_->banksOfHistory().end());
        for (const std::string& path : job.paths) {
            line(path);
        }
        exporter_->start(std::move(job));
        // Called after the start, so that the exporter already counts as running and the button
        // goes off.
        manageDrawings();
        setStatus(texts::kStatusExporting,
                  texts::translated(texts::kTipExportedTo).arg(*output_filename));
    } catch (const std::exception&) {
        showExportFailure(std::current_exception());
    }
}

// Shared by success and failure. The button comes back because the exporter no longer counts as
// running when it reports.
void MainWindow::exportEnded() {
    manageDrawings();
}

// Shows where the file went and remembers its folder. If sounds kept for undo had to be cut, the
// tooltip gets a second line saying so.
void MainWindow::exportSucceeded(const ExportJob& job, bool historyCut) {
    exportEnded();
    try {
        QString tip = texts::translated(texts::kTipExportedTo).arg(job.outputText);
        if (historyCut) {
            tip += QLatin1Char('\n') + texts::translated(texts::kTipHistoryCut);
        }
        setStatus(texts::kStatusExported, tip);
        // Only a folder the file could be written to is offered again.
        rememberFolderOf(job.outputText);
        line(quotedList(job.paths));
        line(std::string("isOutReset=") + onOff(job.options.isOutReset) +
             " isOutPlay=" + onOff(job.options.isOutPlay));
        diag_.flush();
    } catch (const std::exception&) {
        showExportFailure(std::current_exception());
    }
}

// Rethrows the stored exception to get at its type, so the pointer must not be null. A standard
// exception supplies a reason for the tooltip and the diagnostics; anything else leaves just the
// failure text.
void MainWindow::showExportFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        setStatus(texts::kStatusExportFailed, failureTip(e));
        try {
            line(e.what());
            diag_.flush();
        } catch (...) {
            // The diagnostic stream itself may be what failed; the status line has the reason.
        }
    } catch (...) {
        setStatus(texts::kStatusExportFailed);
    }
}

SendDialog* MainWindow::sendDialog() const {
    return sender_->dialog();
}

// An empty list does not open the dialog, but one already there can still be brought up. If sounds
// are absent, a recheck comes first and then this method again; it does not go round endlessly,
// because the second call is made when none is absent.
void MainWindow::send_to_synth() {
    if (sender_->dialog() == nullptr && model_->table().file_total_number() == 0) {
        return;
    }
    if (model_->table().soundlessCount() > 0) {
        withNoneMissing([this] { send_to_synth(); });
        return;
    }
    sender_->open();
    // The dialog makes its bank again when the list changes: a file rewritten since it was read
    // reaches it as the step that takes the new sound.
    recheck_->start(model_->table());
}

// Runs go after the files have been looked up again, and only if no sound is absent then;
// otherwise the status line says what is wrong. The function is copied, as the caller has returned
// long before the check ends.
void MainWindow::withNoneMissing(const std::function<void()>& go) {
    recheck_->start(model_->table(), [this, go] {
        if (model_->table().soundlessCount() > 0) {
            setStatus(soundlessStatusText(model_->table()));
            return;
        }
        go();
    });
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    // Back from another program: a file may have come back, or been rewritten, meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        model_->table().file_total_number() > 0) {
        recheck_->start(model_->table());
    }
}

// Asks the questions that can stop the closing first, and gives work up only after they are
// answered. A refusal therefore leaves reading, exporting and recovery as they were.
void MainWindow::closeEvent(QCloseEvent* event) {
    // A take being recorded: the recording window asks whether to keep it (its file), or
    // whether to go on.
    if (!recorder_->confirmClose()) {
        event->ignore();
        return;
    }
    // The sender is asked only if the project may be discarded; a no to the first question spares
    // the user the second.
    if (!project_->confirmDiscard() || !sender_->confirmStop()) {
        event->ignore();
        return;
    }
    // Files still being read are not waited for: the list they would join is going.
    intake_->abandon();
    project_->abandon();
    // Never a window gone while its file is half written: the rest of an export is short.
    exporter_->finishNow();
    // Reached when the closing is certain, and while the window still has its size and place to be
    // kept.
    keepWindowGeometry(*this);
    recovery_->closed();
    QWidget::closeEvent(event);
}

} // namespace zelk::app
