#include "main_window.hpp"

#include "core/error.hpp"
#include "core/intake/seconds_text.hpp"
#include "core/pipeline/sound_pipeline.hpp"
#include "counter_texts.hpp"
#include "export/export_controller.hpp"
#include "format_texts.hpp"
#include "icon.hpp"
#include "intake/file_intake.hpp"
#include "intake/intake_controller.hpp"
#include "limits.hpp"
#include "list/missing_recheck.hpp"
#include "list/slot_commands.hpp"
#include "list/slot_table_model.hpp"
#include "list/sound_list_view.hpp"
#include "path_text.hpp"
#include "preview/preview_controller.hpp"
#include "project/project_texts.hpp"
#include "project/recent_projects.hpp"
#include "project/recent_projects_menu.hpp"
#include "project/recovery_autosave.hpp"
#include "project/window_geometry.hpp"
#include "reason_texts.hpp"
#include "send/send_controller.hpp"
#include "shaping/edited_mark.hpp"
#include "shaping/list_edits_controller.hpp"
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

/// Pushes `step` on `stack`. QUndoStack::push runs the step's redo() before it takes the step,
/// so a step whose redo() throws is still ours to delete; once the stack holds it, it is the
/// stack's, whatever is thrown afterwards (by a slot of the stack's signals, say).
void pushStep(QUndoStack* stack, std::unique_ptr<QUndoCommand> step) {
    QUndoCommand* const raw = step.get();
    try {
        stack->push(raw);
    } catch (...) {
        for (int i = 0; i < stack->count(); ++i) {
            if (stack->command(i) == raw) {
                step.release();
                break;
            }
        }
        throw;
    }
    step.release(); // the stack's now, or already merged and deleted by it
}

QFrame* plainFrame(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

QCheckBox* checkBox(const char* name, const char* text, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    style::styleCheckBox(box);
    box->setChecked(true);
    return box;
}

QString statusTextOf(Refusal refusal) {
    switch (refusal) {
    case Refusal::Err:
        return unsupportedStatusText();
    case Refusal::ErrMany:
        return texts::kStatusTooMany;
    case Refusal::ErrBig:
        return texts::kStatusTooLong;
    case Refusal::None:
        break;
    }
    return texts::kStatusAdded;
}

std::string quotedList(const QStringList& items) {
    std::string text = "[";
    for (qsizetype k = 0; k < items.size(); ++k) {
        text += (k > 0 ? ", '" : "'") + items[k].toStdString() + "'";
    }
    return text + "]";
}

std::string quotedList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t k = 0; k < items.size(); ++k) {
        text += (k > 0 ? ", '" : "'") + items[k] + "'";
    }
    return text + "]";
}

const char* onOff(bool value) {
    return value ? "true" : "false";
}

} // namespace

MainWindow::MainWindow(SaveDialog saveDialog, std::ostream& diag, OpenDialog openDialog,
                       ProjectDialogs projectDialogs)
    : saveDialog_(std::move(saveDialog)), openDialog_(std::move(openDialog)), diag_(diag) {
    // The slot table starts empty; its frame counts are written once for the record.
    model_ = new SlotTableModel(this);
    line(model_->table().fileSizesLine());
    undoStack_ = new QUndoStack(this);
    pipeline_ = std::make_shared<SoundPipeline>();
    createExporter();
    createIntake();
    createSender();
    recheck_ = new MissingRecheck(
        loaderThrough(pipeline_), [this](const RelookedSlots& found) { applyRelooked(found); },
        this);

    setObjectName("root");
    setWindowTitle(QStringLiteral("ZelkSampleConv Ver.") + QString::fromUtf8(VER_STRINGS));
    resize(900, 400);
    setMinimumSize(900, 300);
    restoreWindowGeometry(*this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, style::theme_back);
    palette.setColor(QPalette::WindowText, style::theme_string);
    setPalette(palette);
    setAutoFillBackground(true);
    photoimg_ = get_photo_image4icon();
    setWindowIcon(QIcon(photoimg_));

    createWidgets();
    layOutWidgets();
    manageDrawings();
    // Files dropped anywhere on the window are taken in.
    setAcceptDrops(true);
    actions_ = createActions(this, tv_);
    createPreview();
    createListEdits();
    createProject(std::move(projectDialogs));
    createRecovery();
    connectActions();
    attachTooltips();
    connect(model_, &SlotTableModel::slotsChanged, this,
            [this](int first, int last) { afterChange(first, last); });
    connect(undoStack_, &QUndoStack::canUndoChanged, this, [this] { updateActions(); });
    connect(undoStack_, &QUndoStack::canRedoChanged, this, [this] { updateActions(); });
    connect(tv_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateActions(); });
    updateActions();
    diag_.flush();
}

MainWindow::~MainWindow() {
    // The children are deleted after this object has stopped being a MainWindow; the undo
    // stack, the selection and the player signal on their way out and must not reach it then.
    disconnect(undoStack_, nullptr, this, nullptr);
    disconnect(undoStack_, nullptr, project_, nullptr);
    disconnect(tv_->selectionModel(), nullptr, this, nullptr);
    disconnect(&preview_->player(), nullptr, this, nullptr);
}

void MainWindow::createWidgets() {
    const style::WindowFonts& fonts = style::fonts();
    frame_title_ = plainFrame("frame_title", this);
    frame_top_ = plainFrame("frame_top", this);
    frame_bottom_ = plainFrame("frame_bottom", this);
    frame_ex_bottom_ = plainFrame("frame_ex_bottom", this);
    frame_ex_bottom2_ = plainFrame("frame_ex_bottom2", this);

    l_frame_exp_ = new QGroupBox(QStringLiteral("使い方"), frame_top_);
    l_frame_exp_->setObjectName("l_frame_exp");
    l_frame_chk_ = new QGroupBox(QStringLiteral("設定"), frame_top_);
    l_frame_chk_->setObjectName("l_frame_chk");
    style::styleCaptionedFrame(l_frame_exp_);
    style::styleCaptionedFrame(l_frame_chk_);

    title_label_ = style::plainLabel("title_label", frame_title_, fonts.font_titleMessage);
    title_label_->setText(texts::kTitle);
    title_label_->setContentsMargins(5, 0, 5, 0);
    topcomment_label_ = style::plainLabel("topcomment_label", l_frame_exp_, fonts.font_topMessage);
    topcomment_label_->setText(usageText());
    topcomment_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    topcomment_label_->setContentsMargins(10, 0, 10, 0);
    message_label_ =
        style::plainLabel("message_label", frame_ex_bottom2_, fonts.font_bottomMessage);
    message_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rest_sec_label_ = style::plainLabel("rest_sec_label", frame_ex_bottom_, fonts.font_subMessage);
    rest_sec_label_->setText(texts::kTimeCounterAtStart);
    file_num_label_ = style::plainLabel("file_num_label", frame_ex_bottom_, fonts.font_subMessage);
    file_num_label_->setText(texts::kFileCounterAtStart);
    for (QLabel* counter : {rest_sec_label_, file_num_label_}) {
        counter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        counter->setContentsMargins(5, 0, 5, 0);
    }
    for (QLabel* each : {title_label_, topcomment_label_, rest_sec_label_, file_num_label_}) {
        style::styleLabel(each);
    }
    style::styleStatusLine(message_label_);

    save_button_ = new QPushButton(texts::kSaveButton, frame_top_);
    save_button_->setObjectName("save_button");
    save_button_->setFocusPolicy(Qt::TabFocus);
    style::styleSaveButton(save_button_);
    connect(save_button_, &QPushButton::clicked, this, [this] { output_midi(); });

    tv_ = new SoundListView(model_, frame_bottom_);
    // Qt has no style named "default"; Fusion (set for the whole application) draws the
    // palette and fonts given to the list, which is what it has to show.
    line(quotedList(QStyleFactory::keys()));
    tv_->setItemDelegateForColumn(SlotTableModel::col_Number, new EditedMarkDelegate(tv_));
    connect(tv_, &SoundListView::menuRequested, this,
            [this](const QPoint& at) { right_click_menu_show(at); });
    connect(tv_, &SoundListView::rowsDropped, this,
            [this](const QList<int>& rows, int before) { move_items(rows, before); });

    rmenu_ = new QMenu(tv_);
    rmenu_->setObjectName("rmenu");
    rmenu_->setTearOffEnabled(false);

    chkbox_isOutReset_ = checkBox("chkbox_isOutReset", "リセット命令を出力する", l_frame_chk_);
    chkbox_isOutPlayCom_ = checkBox("chkbox_isOutPlayCom", "再生コマンドを出力する", l_frame_chk_);
    chkbox_isApplyGain_ = checkBox("chkbox_isApplyGain", "音量を下げる（推奨）", l_frame_chk_);

    h_scr_ = tv_->makeOuterHorizontalBar(frame_bottom_);
}

void MainWindow::layOutWidgets() {
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    rootLayout->addWidget(frame_title_);
    rootLayout->addWidget(frame_top_);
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

void MainWindow::attachTooltips() {
    style::styleTooltips();
    chkbox_isOutReset_->setToolTip(texts::kTipReset);
    chkbox_isOutPlayCom_->setToolTip(texts::kTipPlay);
    chkbox_isApplyGain_->setToolTip(texts::kTipGain);
    rest_sec_label_->setToolTip(texts::kTipSeconds);
    file_num_label_->setToolTip(texts::kTipFiles);
}

void MainWindow::createPreview() {
    PreviewHooks hooks;
    hooks.list = tv_;
    hooks.secondsColumn = SlotTableModel::col_sec;
    hooks.gainBox = chkbox_isApplyGain_;
    hooks.sources = [this] { return model_->table().sources(); };
    hooks.uneditedFrames = [this](int slot) { return model_->table().row(slot).uneditedFrames; };
    hooks.isMissing = [this](int slot) {
        return slot < model_->table().file_total_number() && model_->table().row(slot).isMissing();
    };
    hooks.setEdits = [this](int slot, const shaping::SoundEdits& edits, const QString& step) {
        return edit_slot(slot, edits, step);
    };
    hooks.startEditGesture = [this] { ++editGesture_; };
    hooks.pipeline = pipeline_;
    hooks.showStatus = [this](const QString& text, const QString& why) { setStatus(text, why); };
    hooks.diag = &diag_;
    hooks.owner = this;
    preview_ = new PreviewController(std::move(hooks), this);
    connect(tv_, &QAbstractItemView::doubleClicked, preview_, &PreviewController::openPreview);
    connect(&preview_->player(), &Player::started, this, [this] { updateActions(); });
    connect(&preview_->player(), &Player::stopped, this, [this] { updateActions(); });
    connect(&preview_->player(), &Player::failed, this, [this] { updateActions(); });
}

void MainWindow::createListEdits() {
    ListEditsHooks hooks;
    hooks.model = model_;
    hooks.push = [this](std::unique_ptr<QUndoCommand> step) {
        bool done = false;
        guarded(texts::kStatusActionFailed, [&] {
            pushStep(undoStack_, std::move(step));
            done = true;
        });
        return done;
    };
    hooks.listWaits = [this] { return intake_->isBusy(); };
    hooks.showStatus = [this](const QString& text, const QString& why) { setStatus(text, why); };
    hooks.pipeline = pipeline_;
    hooks.diag = &diag_;
    listEdits_ = new ListEditsController(std::move(hooks), this);
    connect(listEdits_, &ListEditsController::busyChanged, this, [this] { updateActions(); });
    // 無音を詰める in the list uses the threshold last used in the preview window.
    connect(&preview_->previewWindow(), &PreviewWindow::silenceTrimRequested, listEdits_,
            [this](int, double thresholdDbfs) { listEdits_->setSilenceThreshold(thresholdDbfs); });
}

bool MainWindow::listWaits() const {
    return intake_->isBusy() || listEdits_->isBusy() || project_->isBusy();
}

void MainWindow::createProject(ProjectDialogs dialogs) {
    ProjectHooks hooks;
    hooks.window = this;
    hooks.undoStack = undoStack_;
    hooks.table = [this]() -> const SlotTable& { return model_->table(); };
    hooks.options = [this] { return project::Options{isOutReset(), isOutPlay(), isApplyGain()}; };
    hooks.setOptions = [this](const project::Options& options) {
        chkbox_isOutReset_->setChecked(options.reset);
        chkbox_isOutPlayCom_->setChecked(options.play);
        chkbox_isApplyGain_->setChecked(options.gain);
    };
    hooks.replaceList = [this](const SlotTable& table) { replaceList(table); };
    hooks.listWaits = [this] { return intake_->isBusy() || listEdits_->isBusy(); };
    hooks.dialogStartFolder = [this] { return dialogStartFolder(); };
    hooks.showStatus = [this](const QString& text, const QString& why) { setStatus(text, why); };
    hooks.pipeline = pipeline_;
    hooks.diag = &diag_;
    project_ = new ProjectController(std::move(hooks), std::move(dialogs), this);
    connect(project_, &ProjectController::busyChanged, this, [this](bool busy) {
        if (busy) {
            setCursor(Qt::BusyCursor);
        } else if (!intake_->isBusy() && !exporter_->isRunning()) {
            unsetCursor();
        }
        updateActions();
    });
    connect(listEdits_, &ListEditsController::busyChanged, project_,
            [this] { project_->listFreed(); });
    connect(project_, &ProjectController::projectFileUsed, this,
            [](const std::string& path) { rememberRecentProject(path); });
}

void MainWindow::createRecovery() {
    RecoveryHooks hooks;
    hooks.undoStack = undoStack_;
    hooks.table = [this]() -> const SlotTable& { return model_->table(); };
    hooks.options = [this] { return project::Options{isOutReset(), isOutPlay(), isApplyGain()}; };
    hooks.projectPath = [this] { return project_->projectPath(); };
    hooks.diag = &diag_;
    recovery_ = new RecoveryAutosave(std::move(hooks), this);
    // An edit joined to the step before leaves the undo index where it was.
    connect(model_, &SlotTableModel::slotsChanged, recovery_, [this] { recovery_->changed(); });
    for (QCheckBox* option : {chkbox_isOutReset_, chkbox_isOutPlayCom_, chkbox_isApplyGain_}) {
        connect(option, &QCheckBox::toggled, recovery_, [this] { recovery_->changed(); });
    }
}

void MainWindow::replaceList(const SlotTable& table) {
    tv_->clearSelection();
    model_->restore(table);
    QList<QString> shown;
    for (const std::string& path : table.paths()) {
        shown.push_back(textOf(path));
    }
    tv_->fitPathColumn(shown);
    update_subMessage();
    manageDrawings();
}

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
    connect(actions_.trimSilence, &QAction::triggered, this, [this] {
        if (!listWaits()) {
            listEdits_->trimSilence(selectedSlots());
        }
    });
    connect(actions_.resetEdits, &QAction::triggered, this, [this] {
        if (!listWaits()) {
            listEdits_->resetEdits(selectedSlots());
        }
    });
    for (QAction* entry : actions_.contextMenuEntries()) {
        if (entry == nullptr) {
            rmenu_->addSeparator();
        } else {
            rmenu_->addAction(entry);
        }
    }
    rmenu_->addSeparator();
    QMenu* fileMenu = rmenu_->addMenu(QString::fromUtf8(texts::kMenuFile));
    fileMenu->setObjectName("rmenu_file");
    fileMenu->addActions(actions_.fileMenuEntries());
    auto* recentMenu = new RecentProjectsMenu(actions_.clearRecent, fileMenu);
    fileMenu->insertMenu(actions_.save, recentMenu);
    // Opened as 開く… opens a project, unsaved changes asked about first.
    connect(recentMenu, &RecentProjectsMenu::projectChosen, this,
            [this](const std::string& path) { takeProject({path}); });
    connect(actions_.clearRecent, &QAction::triggered, this, [] { forgetRecentProjects(); });
}

void MainWindow::createExporter() {
    ExportController::Report report;
    report.succeeded = [this](const ExportJob& job) { exportSucceeded(job); };
    report.failed = [this](const ExportJob&, const std::exception_ptr& failure) {
        exportEnded();
        showExportFailure(failure);
    };
    exporter_ = new ExportController(diag_, std::move(report), this);
    exporter_->setLoader(loaderThrough(pipeline_));
}

void MainWindow::createIntake() {
    intake_ = new IntakeController(
        pipeline_, [this] { return model_->table(); }, diag_, this);
    connect(intake_, &IntakeController::busyChanged, this,
            [this](bool busy) { intakeBusyChanged(busy); });
    connect(intake_, &IntakeController::progressed, this, [this](int done, int total) {
        // A count says something only when there are several files to wait for.
        setStatus(total > 1 ? QString::fromUtf8(texts::kStatusReadingCount).arg(done).arg(total)
                            : QString::fromUtf8(texts::kStatusReading));
    });
}

void MainWindow::createSender() {
    // Taken on this thread whenever the dialog wants a bank: the list and the options as they
    // are at that moment; the bank itself is made on the dialog's worker.
    BankSnapshot snapshot = [this]() -> BankJob {
        if (model_->table().file_total_number() == 0) {
            throw Error("the list holds no sound"); // nothing worth sending
        }
        if (const int missing = model_->table().missingCount(); missing > 0) {
            throw Error(ErrorKind::NotFound,
                        std::to_string(missing) + " sounds of the list are missing");
        }
        std::vector<SoundSource> sources = model_->table().sources();
        const BankOptions options{isOutReset(), isOutPlay(), isApplyGain()};
        return [sources = std::move(sources), options, loader = loaderThrough(pipeline_)](
                   std::ostream& diag) { return buildBank(sources, options, diag, loader).bytes; };
    };
    sender_ = new SendController(std::move(snapshot), this, diag_, this);
}

void MainWindow::intakeBusyChanged(bool busy) {
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        if (!exporter_->isRunning()) {
            unsetCursor();
        }
        listEdits_->listFreed(); // a trim found while the files were read
        project_->listFreed();   // a project read meanwhile replaces what they brought
    }
    updateActions();
}

void MainWindow::updateActions() {
    const int n = model_->table().file_total_number();
    const QList<int> chosen = selectedSlots();
    const auto canMove = [&](int step) {
        return !isIdentity(
            orderMovingByOne(n, std::vector<int>(chosen.begin(), chosen.end()), step));
    };
    // Both also clear a selection of empty rows, so they act on any selection.
    const bool anySelected = !tv_->selectedRows().isEmpty();
    // While dropped files are read, the list waits for them: what they are decided against
    // must stay as it is; so it does for silence being found, until its trims are in.
    const bool canChange = !listWaits();
    actions_.deleteSelected->setEnabled(canChange && anySelected);
    actions_.deleteAll->setEnabled(canChange && (n > 0 || anySelected));
    actions_.moveUp->setEnabled(canChange && canMove(-1));
    actions_.moveDown->setEnabled(canChange && canMove(+1));
    // Listening needs a sound chosen; the keys also stop what plays.
    const bool playing = preview_->player().isPlaying();
    actions_.openPreview->setEnabled(!chosen.isEmpty());
    actions_.playHeld->setEnabled(!chosen.isEmpty() || playing);
    actions_.playConverted->setEnabled(!chosen.isEmpty() || playing);
    actions_.undo->setEnabled(canChange && undoStack_->canUndo());
    actions_.redo->setEnabled(canChange && undoStack_->canRedo());
    actions_.sendToSynth->setEnabled(n > 0);
    actions_.newProject->setEnabled(canChange);
    actions_.save->setEnabled(!project_->isBusy());
    actions_.saveAs->setEnabled(!project_->isBusy());
    actions_.trimSilence->setEnabled(canChange && !chosen.isEmpty());
    actions_.resetEdits->setEnabled(canChange && listEdits_->anyEdited(chosen));
    actions_.undo->setToolTip(undoStack_->undoText());
    actions_.redo->setToolTip(undoStack_->redoText());
}

const SlotTable& MainWindow::slotTable() const {
    return model_->table();
}

QList<int> MainWindow::selectedSlots() const {
    QList<int> occupied;
    for (const int row : tv_->selectedRows()) {
        if (row < model_->table().file_total_number()) {
            occupied.push_back(row);
        }
    }
    return occupied;
}

const SoundSource& MainWindow::slotSource(int slot) const {
    return model_->table().row(slot).source;
}

bool MainWindow::isOutReset() const {
    return chkbox_isOutReset_->isChecked();
}

bool MainWindow::isOutPlay() const {
    return chkbox_isOutPlayCom_->isChecked();
}

bool MainWindow::isApplyGain() const {
    return chkbox_isApplyGain_->isChecked();
}

void MainWindow::line(const std::string& text) {
    diag_ << text << '\n';
}

void MainWindow::setStatus(const QString& text, const QString& why) {
    message_label_->setText(text);
    message_label_->setToolTip(why);
}

QString MainWindow::dialogStartFolder() const {
    const QString firstSound = model_->table().file_total_number() == 0
                                   ? QString()
                                   : textOf(model_->table().row(0).source.file);
    return startFolderFor(lastFolder(), firstSound);
}

void MainWindow::guarded(const char* failure, const std::function<void()>& work) {
    const SlotTable before = model_->table();
    const int stepBefore = undoStack_->index();
    try {
        work();
        diag_.flush();
        return;
    } catch (const std::exception& e) {
        setStatus(QString::fromUtf8(failure), failureTip(e));
        try {
            line(e.what());
            diag_.flush();
        } catch (...) {
            // The diagnostic stream itself may be what failed; the status line has the reason.
        }
    }
    try {
        // A step pushed before the failure must not stay behind: an obsolete command is
        // deleted by the stack once it has been undone.
        if (undoStack_->index() == stepBefore + 1 && undoStack_->index() == undoStack_->count()) {
            const_cast<QUndoCommand*>(undoStack_->command(stepBefore))->setObsolete(true);
            undoStack_->undo();
        }
    } catch (...) {
        // The table is put back below in any case.
    }
    model_->restore(before);
    tv_->clearSelection();
}

void MainWindow::afterChange(int first, int last) {
    pipeline_->keepOnly(model_->table().sources());
    manageDrawings();
    update_subMessage();
    tv_->revealRows(first,
                    std::min(last, std::max(model_->table().file_total_number() - 1, first)));
    updateActions();
}

void MainWindow::manageDrawings() {
    const bool empty = model_->table().file_total_number() == 0;
    tv_->showOverlay(empty);
    // One export at a time: the button comes back when the running one has ended.
    save_button_->setEnabled(!empty && !exporter_->isRunning());
}

void MainWindow::update_subMessage() {
    const SlotTable& table = model_->table();
    rest_sec_label_->setText(timeCounterText(table.file_total_size()));
    file_num_label_->setText(fileCounterText(table.file_total_number()));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    drop_treeview(*event->mimeData());
}

void MainWindow::drop_treeview(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        paths.push_back(pathOf(url));
    }
    if (!takeProject(paths)) {
        offerPaths(paths);
    }
}

bool MainWindow::takeProject(const std::vector<std::string>& paths) {
    if (std::none_of(paths.begin(), paths.end(),
                     [](const std::string& path) { return project::isProjectPath(path); })) {
        return false;
    }
    if (paths.size() != 1) {
        setStatus(QString::fromUtf8(texts::kStatusProjectNotAlone));
    } else {
        project_->open(paths.front());
    }
    return true;
}

void MainWindow::open_files() {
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

void MainWindow::offerPaths(const std::vector<std::string>& paths, const QString& openedFrom) {
    if (project_->isBusy()) {
        // What is dropped while a project is read joins the project's list, once it is in.
        project_->afterReading([this, paths, openedFrom] { offerPaths(paths, openedFrom); });
        return;
    }
    intake_->offer(
        paths, [this, openedFrom](const IntakeOutcome& outcome, const std::exception_ptr& failure) {
            applyIntake(outcome, failure, openedFrom);
        });
}

void MainWindow::applyIntake(const IntakeOutcome& outcome, const std::exception_ptr& failure,
                             const QString& openedFrom) {
    int taken = 0;
    guarded(texts::kStatusDropFailed, [&] {
        if (failure) {
            std::rethrow_exception(failure);
        }
        const int added = static_cast<int>(outcome.added.size());
        if (added > 0) {
            pushStep(undoStack_, std::make_unique<AddSlotsCommand>(
                                     model_, outcome.added, [this](const std::vector<int>& select) {
                                         tv_->selectRows(QList<int>(select.begin(), select.end()));
                                     }));
        }
        const SlotTable& table = model_->table();
        line("file_num = " + std::to_string(table.file_total_number()) +
             " totalsize=" + std::to_string(table.file_total_size()));
        setStatus(statusTextOf(outcome.event_err), intakeTip(added, outcome.refused));
        update_subMessage();
        QList<QString> shown;
        for (const std::string& path : table.paths()) {
            shown.push_back(textOf(path));
        }
        const int val_max = tv_->fitPathColumn(shown);
        line("val_max = " + std::to_string(val_max));
        manageDrawings();
        taken = added;
    });
    // The folder is worth coming back to only when something could be taken from it.
    if (taken > 0 && !openedFrom.isEmpty()) {
        rememberFolderOf(openedFrom);
    }
}

void MainWindow::delete_selected_item() {
    if (listWaits()) {
        return; // the list waits for the files being read or the silence found
    }
    deleteSelectedRows(QString::fromUtf8(texts::kStepDelete), texts::kStatusDeleted);
}

void MainWindow::right_click_delete_all() {
    if (listWaits()) {
        return; // the list waits for the files being read or the silence found
    }
    const int n = model_->table().file_total_number();
    if (n > 0) {
        const QItemSelection occupied(model_->index(0, 0),
                                      model_->index(n - 1, SlotTableModel::ColumnCount - 1));
        tv_->selectionModel()->select(occupied, QItemSelectionModel::Select);
    }
    deleteSelectedRows(QString::fromUtf8(texts::kStepDeleteAll), texts::kStatusDeletedAll);
}

void MainWindow::deleteSelectedRows(const QString& stepText, const char* doneText) {
    guarded(texts::kStatusActionFailed, [&] {
        if (tv_->selectedRows().isEmpty()) {
            return;
        }
        const QList<int> chosen = selectedSlots();
        // Rows of empty slots only: nothing to remove and no step to undo, but the selection
        // goes and the counters are written again, as for any deletion.
        if (!chosen.isEmpty()) {
            pushStep(undoStack_, std::make_unique<DeleteSlotsCommand>(
                                     model_, std::vector<int>(chosen.begin(), chosen.end()), diag_,
                                     [this](const std::vector<int>& select) {
                                         tv_->selectRows(QList<int>(select.begin(), select.end()));
                                     },
                                     stepText));
            setStatus(QString::fromUtf8(doneText));
        }
        tv_->clearSelection();
        update_subMessage();
    });
}

void MainWindow::move_selected_items(int step) {
    if (listWaits()) {
        return; // the list waits for the files being read or the silence found
    }
    const QList<int> chosen = selectedSlots();
    const std::vector<int> order = orderMovingByOne(
        model_->table().file_total_number(), std::vector<int>(chosen.begin(), chosen.end()), step);
    if (isIdentity(order)) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        pushStep(undoStack_, std::make_unique<MoveSlotsCommand>(
                                 model_, order, std::vector<int>(chosen.begin(), chosen.end()),
                                 [this](const std::vector<int>& select) {
                                     tv_->selectRows(QList<int>(select.begin(), select.end()));
                                 }));
        setStatus(QString::fromUtf8(texts::kStatusMoved));
    });
}

void MainWindow::move_items(const QList<int>& rows, int before) {
    if (listWaits()) {
        return;
    }
    std::vector<int> chosen;
    for (const int row : rows) {
        if (row >= 0 && row < model_->table().file_total_number()) {
            chosen.push_back(row);
        }
    }
    const std::vector<int> order =
        orderMovingBefore(model_->table().file_total_number(), chosen, before);
    if (isIdentity(order)) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        pushStep(undoStack_, std::make_unique<MoveSlotsCommand>(
                                 model_, order, chosen, [this](const std::vector<int>& select) {
                                     tv_->selectRows(QList<int>(select.begin(), select.end()));
                                 }));
        setStatus(QString::fromUtf8(texts::kStatusMoved));
    });
}

bool MainWindow::edit_slot(int slot, const shaping::SoundEdits& edits, const QString& step) {
    if (listWaits()) {
        return false; // the list waits for the files being read or the silence found
    }
    const SlotTable& table = model_->table();
    if (slot < 0 || slot >= table.file_total_number()) {
        return false;
    }
    if (table.row(slot).isMissing()) {
        setStatus(QString::fromUtf8(texts::kStatusMissingSounds).arg(table.missingCount()));
        return false; // its length is unknown: no edit can be measured against it
    }
    const shaping::SoundEdits before = table.row(slot).source.edits;
    if (before == edits) {
        return true;
    }
    if (!table.fitsWith(slot, edits)) {
        setStatus(QString::fromUtf8(texts::kStatusTooLong));
        return false;
    }
    bool done = false;
    guarded(texts::kStatusActionFailed, [&] {
        pushStep(undoStack_, std::make_unique<EditSlotCommand>(model_, slot, before, edits, step,
                                                               nullptr, editGesture_));
        setStatus(QString::fromUtf8(texts::kStatusEdited).arg(step));
        done = true;
    });
    return done;
}

void MainWindow::undo() {
    if (listWaits()) {
        return; // the list waits for the files being read or the silence found
    }
    if (!undoStack_->canUndo()) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        const QString text = undoStack_->undoText();
        undoStack_->undo();
        setStatus(QString::fromUtf8(texts::kStatusUndone).arg(text));
    });
}

void MainWindow::redo() {
    if (listWaits()) {
        return; // the list waits for the files being read or the silence found
    }
    if (!undoStack_->canRedo()) {
        return;
    }
    guarded(texts::kStatusActionFailed, [&] {
        const QString text = undoStack_->redoText();
        undoStack_->redo();
        setStatus(QString::fromUtf8(texts::kStatusRedone).arg(text));
    });
}

void MainWindow::right_click_menu_show(const QPoint& globalPos) {
    updateActions();
    // A right-click leaves the selection alone, so 削除 acts on the rows chosen before it; over
    // an empty slot with no sound chosen it would remove nothing the pointer shows.
    const QModelIndex under = tv_->indexAt(tv_->viewport()->mapFromGlobal(globalPos));
    if (under.isValid() && under.row() >= model_->table().file_total_number() &&
        selectedSlots().isEmpty()) {
        actions_.deleteSelected->setEnabled(false);
    }
    rmenu_->popup(globalPos);
}

void MainWindow::output_midi() {
    if (exporter_->isRunning()) {
        return;
    }
    setStatus(QString());
    const SlotTable& table = model_->table();
    if (table.file_total_number() == 0) {
        return;
    }
    if (table.missingCount() > 0) {
        withNoneMissing([this] { output_midi(); });
        return;
    }
    try {
        const std::optional<QString> output_filename =
            saveDialog_ ? saveDialog_(this, dialogStartFolder(), QString()) : std::nullopt;
        if (!output_filename) {
            line("file not selected");
            diag_.flush();
            return;
        }
        // The list as it is now: what is dropped or removed meanwhile does not reach the file.
        ExportJob job;
        job.outputText = *output_filename;
        job.output = pathOf(*output_filename);
        job.paths = table.paths();
        job.sources = table.sources();
        job.options = {isOutReset(), isOutPlay(), isApplyGain()};
        for (const std::string& path : job.paths) {
            line(path);
        }
        exporter_->start(std::move(job));
        setCursor(Qt::BusyCursor);
        manageDrawings();
        setStatus(texts::kStatusExporting,
                  QString::fromUtf8(texts::kTipExportedTo).arg(*output_filename));
    } catch (const std::exception&) {
        showExportFailure(std::current_exception());
    }
}

void MainWindow::exportEnded() {
    if (!intake_->isBusy()) {
        unsetCursor();
    }
    manageDrawings();
}

void MainWindow::exportSucceeded(const ExportJob& job) {
    exportEnded();
    try {
        setStatus(texts::kStatusExported,
                  QString::fromUtf8(texts::kTipExportedTo).arg(job.outputText));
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

void MainWindow::send_to_synth() {
    if (sender_->dialog() == nullptr && model_->table().file_total_number() == 0) {
        return;
    }
    if (model_->table().missingCount() > 0) {
        withNoneMissing([this] { send_to_synth(); });
        return;
    }
    sender_->open();
}

void MainWindow::withNoneMissing(const std::function<void()>& go) {
    recheck_->start(model_->table(), [this, go] {
        if (const int missing = model_->table().missingCount(); missing > 0) {
            setStatus(QString::fromUtf8(texts::kStatusMissingSounds).arg(missing));
            return;
        }
        go();
    });
}

void MainWindow::applyRelooked(const RelookedSlots& found) {
    guarded(texts::kStatusActionFailed, [&] {
        for (const Relooked& each : found) {
            const SlotTable& table = model_->table();
            if (each.slot >= table.file_total_number() || !stillAsks(table.row(each.slot), each)) {
                continue; // changed meanwhile: the next look finds it where it is now
            }
            if (!each.check.ok()) {
                model_->setMissingReason(each.slot, {each.check.refusal, each.check.kind});
                continue;
            }
            const std::string tooLong =
                each.asked.file + ": its " + secondsText(each.check.frames) +
                " s would take the total past " + std::to_string(SECOND_MAX) + " seconds";
            model_->recover(each.slot, each.check.source, each.check.uneditedFrames,
                            {tooLong, ErrorKind::TooLong});
        }
    });
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        model_->table().missingCount() > 0) {
        recheck_->start(model_->table());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!project_->confirmDiscard() || !sender_->confirmStop()) {
        event->ignore();
        return;
    }
    // Files still being read are not waited for: the list they would join is going.
    intake_->abandon();
    project_->abandon();
    // Never a window gone while its file is half written: the rest of an export is short.
    exporter_->finishNow();
    keepWindowGeometry(*this);
    recovery_->closed();
    QWidget::closeEvent(event);
}

} // namespace zelk::app
