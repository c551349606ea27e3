#include "main_window.hpp"

#include "encoder/sample_conv.hpp"
#include "icon.hpp"
#include "intake/seconds_text.hpp"
#include "limits.hpp"
#include "window_texts.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace zelk::app {

namespace {

const QColor theme_back(0x1f, 0x1f, 0x1f);
const QColor theme_label(0x1f, 0x1f, 0x1f);
const QColor theme_button_active(0x55, 0x55, 0x55);
const QColor theme_string(0xee, 0xee, 0xee);
const QColor overlay_string(0xaa, 0xaa, 0xaa);

// Tk draws a ridge in shades of the background; on #1f1f1f those vanish, so the ridge takes a
// grey that stays visible on the dark window.
constexpr const char* kRidgeColour = "#7a7a7a";

QFont fontOf(int pointSize, bool bold) {
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QString css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

QFrame* plainFrame(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

QLabel* label(const char* name, QWidget* parent, const QFont& font) {
    auto* widget = new QLabel(parent);
    widget->setObjectName(name);
    widget->setFont(font);
    widget->setTextFormat(Qt::PlainText);
    return widget;
}

QString statusTextOf(Refusal refusal) {
    switch (refusal) {
    case Refusal::Err:
        return texts::kStatusUnsupported;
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

const char* onOff(bool value) {
    return value ? "true" : "false";
}

} // namespace

MainWindow::MainWindow(SaveDialog saveDialog, std::ostream& diag)
    : saveDialog_(std::move(saveDialog)), diag_(diag) {
    // The slot table starts empty; its frame counts are written once for the record.
    model = new SlotTableModel(this);
    line(model->table().fileSizesLine());

    root = std::make_unique<QWidget>();
    root->setObjectName("root");
    root->setWindowTitle(QStringLiteral("ZelkSampleConv Ver.") + QString::fromUtf8(VER_STRINGS));
    root->resize(900, 400);
    root->setMinimumSize(900, 300);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, theme_back);
    palette.setColor(QPalette::WindowText, theme_string);
    root->setPalette(palette);
    root->setAutoFillBackground(true);

    photoimg = get_photo_image4icon();
    root->setWindowIcon(QIcon(photoimg));

    createFonts();
    createFrames();
    rest_sec_msg.set(texts::kTimeCounterAtStart);
    file_num_msg.set(texts::kFileCounterAtStart);
    createLabels();
    createSaveButton();
    createList();
    styleList();
    createOverlay();
    createMenu();
    createCheckBoxes();
    createScrollBars();
    packWidgets();
    manageDrawings();
    bindGestures();
    attachTooltips();
    diag_.flush();
}

MainWindow::~MainWindow() {
    // Widgets being destroyed still send events through the filter; it must not look at them.
    destroying_ = true;
    root.reset();
}

void MainWindow::createFonts() {
    font_titleMessage = fontOf(15, true);
    font_topMessage = fontOf(13, false);
    font_labelframe = fontOf(15, false);
    font_chkbox = fontOf(13, false);
    font_bottomMessage = fontOf(13, true);
    font_subMessage = fontOf(13, false);
    font_button = fontOf(16, false);
    font_title = fontOf(12, false);
    font_item = fontOf(12, false);
    font_overlay = fontOf(21, false);
    font_tooltip = fontOf(11, false);
}

void MainWindow::createFrames() {
    frame_title = plainFrame("frame_title", root.get());
    frame_top = plainFrame("frame_top", root.get());
    frame_bottom = plainFrame("frame_bottom", root.get());
    frame_ex_bottom = plainFrame("frame_ex_bottom", root.get());
    frame_ex_bottom2 = plainFrame("frame_ex_bottom2", root.get());

    const QString captionedFrameStyle =
        QStringLiteral("QGroupBox { background-color: %1; border: 2px ridge %2;"
                       " margin-top: %3px; }"
                       "QGroupBox::title { subcontrol-origin: margin;"
                       " subcontrol-position: top center; padding: 0px 3px; color: %4; }")
            .arg(css(theme_back), QString::fromLatin1(kRidgeColour))
            .arg(QFontMetrics(font_labelframe).height() / 2)
            .arg(css(theme_string));
    l_frame_exp = new QGroupBox(QStringLiteral("使い方"), frame_top);
    l_frame_exp->setObjectName("l_frame_exp");
    l_frame_chk = new QGroupBox(QStringLiteral("設定"), frame_top);
    l_frame_chk->setObjectName("l_frame_chk");
    for (QGroupBox* frame : {l_frame_exp, l_frame_chk}) {
        frame->setFont(font_labelframe);
        frame->setStyleSheet(captionedFrameStyle);
    }
}

void MainWindow::createLabels() {
    const QString labelStyle =
        QStringLiteral("color: %1; background-color: %2;").arg(css(theme_string), css(theme_label));

    title_label = label("title_label", frame_title, font_titleMessage);
    title_label->setText(texts::kTitle);
    title_label->setContentsMargins(5, 0, 5, 0);

    topcomment_label = label("topcomment_label", l_frame_exp, font_topMessage);
    topcomment_label->setText(texts::kUsage);
    topcomment_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    topcomment_label->setContentsMargins(10, 0, 10, 0);

    message_label = label("message_label", frame_ex_bottom2, font_bottomMessage);
    msg.bind(message_label);
    message_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    rest_sec_label = label("rest_sec_label", frame_ex_bottom, font_subMessage);
    rest_sec_msg.bind(rest_sec_label);
    file_num_label = label("file_num_label", frame_ex_bottom, font_subMessage);
    file_num_msg.bind(file_num_label);
    for (QLabel* counter : {rest_sec_label, file_num_label}) {
        counter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        counter->setContentsMargins(5, 0, 5, 0);
    }

    for (QLabel* each : {title_label, topcomment_label, rest_sec_label, file_num_label}) {
        each->setStyleSheet(labelStyle);
    }
    message_label->setStyleSheet(
        labelStyle +
        QStringLiteral(" border: 2px ridge %1;").arg(QString::fromLatin1(kRidgeColour)));
}

void MainWindow::createSaveButton() {
    save_button = new QPushButton(texts::kSaveButton, frame_top);
    save_button->setObjectName("save_button");
    save_button->setFont(font_button);
    save_button->setFocusPolicy(Qt::TabFocus);
    constexpr int kPadX = 5;
    constexpr int kPadY = 10;
    constexpr int kBorder = 3;
    save_button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #dddddd; color: #000000;"
                       " border: %1px solid #000000; padding: %2px %3px; }"
                       "QPushButton:hover { background-color: %4; color: #000000; }"
                       "QPushButton:disabled { background-color: #dddddd; color: #a3a3a3; }")
            .arg(kBorder)
            .arg(kPadY)
            .arg(kPadX)
            .arg(css(theme_button_active)));
    // Ten characters wide, as wide as ten digits; never so narrow that the text is cut.
    const QFontMetrics metrics(font_button);
    int textWidth = 10 * metrics.horizontalAdvance(QLatin1Char('0'));
    for (const QString& part : QString(texts::kSaveButton).split(QLatin1Char('\n'))) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(part));
    }
    save_button->setFixedWidth(textWidth + 2 * (kPadX + kBorder));
    QObject::connect(save_button, &QPushButton::clicked, this, [this] { output_midi(); });
}

void MainWindow::createList() {
    tv = new QTreeView(frame_bottom);
    tv->setObjectName("tv");
    tv->setModel(model);
    tv->setRootIsDecorated(false);
    tv->setItemsExpandable(false);
    tv->setUniformRowHeights(true);
    tv->setAllColumnsShowFocus(true);
    tv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tv->setAcceptDrops(false);
    tv->setDragEnabled(false);
    tv->setFont(font_item);

    QHeaderView* header = tv->header();
    header->setFont(font_title);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);

    const QFontMetrics headingMetrics(font_title);
    for (int column = 0; column < SlotTableModel::ColumnCount; ++column) {
        int width = default_filepath_col_width;
        if (column != SlotTableModel::col_Filepath) {
            const QString heading = model->headerData(column, Qt::Horizontal).toString();
            width = headingMetrics.horizontalAdvance(heading) + 10;
        }
        minimumColumnWidth_[column] = width;
        header->resizeSection(column, width);
    }
    header->setMinimumSectionSize(
        *std::min_element(std::begin(minimumColumnWidth_), std::end(minimumColumnWidth_)));
    QObject::connect(
        header, &QHeaderView::sectionResized, this,
        [this](int column, int, int newSize) { keepColumnWidthsAtLeastMinimum(column, newSize); });
}

void MainWindow::keepColumnWidthsAtLeastMinimum(int column, int newSize) {
    if (column >= 0 && column < SlotTableModel::ColumnCount &&
        newSize < minimumColumnWidth_[column]) {
        tv->header()->resizeSection(column, minimumColumnWidth_[column]);
    }
}

void MainWindow::styleList() {
    // Qt has no style named "default"; Fusion (set for the whole application) draws the
    // palette and fonts given here, which is what the list has to show.
    line(quotedList(QStyleFactory::keys()));

    QPalette palette = tv->palette();
    palette.setColor(QPalette::Base, theme_label);
    palette.setColor(QPalette::Window, theme_label);
    palette.setColor(QPalette::Text, theme_string);
    palette.setColor(QPalette::WindowText, theme_string);
    tv->setPalette(palette);
    tv->header()->setStyleSheet(QStringLiteral("QHeaderView { background-color: %2; }"
                                               "QHeaderView::section { color: %1;"
                                               " background-color: %2; border: 1px solid %3;"
                                               " padding-left: 3px; }")
                                    .arg(css(theme_string), css(theme_back))
                                    .arg(QString::fromLatin1(kRidgeColour)));
}

void MainWindow::createOverlay() {
    front_mes_label = label("front_mes_label", tv, font_overlay);
    front_mes_label->setText(texts::kOverlay);
    front_mes_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    front_mes_label->setStyleSheet(QStringLiteral("color: %1; background-color: %2;")
                                       .arg(css(overlay_string), css(theme_label)));
    front_mes_label->hide();
}

void MainWindow::createMenu() {
    rmenu = new QMenu(tv);
    rmenu->setObjectName("rmenu");
    rmenu->setTearOffEnabled(false);
    QObject::connect(rmenu->addAction(QStringLiteral("削除")), &QAction::triggered, this,
                     [this] { delete_selected_item(); });
    QObject::connect(rmenu->addAction(QStringLiteral("全て削除")), &QAction::triggered, this,
                     [this] { right_click_delete_all(); });
}

void MainWindow::createCheckBoxes() {
    QPalette palette = l_frame_chk->palette();
    palette.setColor(QPalette::Window, theme_back);
    palette.setColor(QPalette::Base, theme_back);
    palette.setColor(QPalette::Button, theme_back);
    palette.setColor(QPalette::WindowText, theme_string);
    palette.setColor(QPalette::Text, theme_string);
    palette.setColor(QPalette::ButtonText, theme_string);

    const struct {
        QCheckBox** box;
        bool* var;
        const char* name;
        const char* text;
    } boxes[] = {
        {&chkbox_isOutReset, &chkbox_isOutReset_var, "chkbox_isOutReset", "リセット命令を出力する"},
        {&chkbox_isOutPlayCom, &chkbox_isOutPlayCom_var, "chkbox_isOutPlayCom",
         "再生コマンドを出力する"},
        {&chkbox_isApplyGain, &chkbox_isApplyGain_var, "chkbox_isApplyGain",
         "音量を下げる（推奨）"},
    };
    for (const auto& each : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(each.text), l_frame_chk);
        box->setObjectName(each.name);
        box->setFont(font_chkbox);
        box->setPalette(palette);
        bool* var = each.var;
        QObject::connect(box, &QCheckBox::toggled, this, [var](bool on) { *var = on; });
        *each.box = box;
    }
    for (const auto& each : boxes) {
        (*each.box)->setChecked(true);
    }
}

void MainWindow::createScrollBars() {
    // The list's own horizontal bar stays hidden and this one, below the list, stands in for it.
    h_scr = new QScrollBar(Qt::Horizontal, frame_bottom);
    h_scr->setObjectName("h_scr");
    tv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* inner = tv->horizontalScrollBar();
    QObject::connect(inner, &QScrollBar::rangeChanged, h_scr, [this, inner](int min, int max) {
        h_scr->setPageStep(inner->pageStep());
        h_scr->setSingleStep(inner->singleStep());
        h_scr->setRange(min, max);
    });
    QObject::connect(inner, &QScrollBar::valueChanged, h_scr, &QScrollBar::setValue);
    QObject::connect(h_scr, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);

    tv->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v_scr = tv->verticalScrollBar();
    v_scr->setObjectName("v_scr");
}

void MainWindow::packWidgets() {
    auto* rootLayout = new QVBoxLayout(root.get());
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    rootLayout->addWidget(frame_title);
    rootLayout->addWidget(frame_top);
    rootLayout->addWidget(frame_bottom, 1);
    rootLayout->addWidget(frame_ex_bottom);
    rootLayout->addWidget(frame_ex_bottom2);

    auto* titleLayout = new QHBoxLayout(frame_title);
    titleLayout->setContentsMargins(5, 5, 5, 5);
    titleLayout->addWidget(title_label, 0, Qt::AlignLeft | Qt::AlignTop);
    titleLayout->addStretch(1);

    auto* topLayout = new QHBoxLayout(frame_top);
    topLayout->setContentsMargins(5, 5, 5, 5);
    topLayout->setSpacing(0);
    topLayout->addWidget(l_frame_exp);
    topLayout->addSpacing(5);
    topLayout->addWidget(l_frame_chk);
    topLayout->addSpacing(5);
    topLayout->addWidget(save_button, 0, Qt::AlignVCenter);
    topLayout->addStretch(1);

    auto* usageLayout = new QVBoxLayout(l_frame_exp);
    usageLayout->setContentsMargins(0, 10, 0, 10);
    usageLayout->addWidget(topcomment_label, 0, Qt::AlignLeft | Qt::AlignTop);
    usageLayout->addStretch(1);

    auto* optionLayout = new QVBoxLayout(l_frame_chk);
    optionLayout->setContentsMargins(0, 3, 0, 3);
    optionLayout->setSpacing(0);
    for (QCheckBox* box : {chkbox_isOutReset, chkbox_isOutPlayCom, chkbox_isApplyGain}) {
        optionLayout->addWidget(box, 0, Qt::AlignLeft);
    }
    optionLayout->addStretch(1);

    auto* listLayout = new QVBoxLayout(frame_bottom);
    listLayout->setContentsMargins(5, 5, 5, 5);
    listLayout->setSpacing(0);
    listLayout->addWidget(tv, 1);
    listLayout->addWidget(h_scr);

    auto* counterLayout = new QHBoxLayout(frame_ex_bottom);
    counterLayout->setContentsMargins(5, 0, 5, 0);
    counterLayout->setSpacing(0);
    counterLayout->addWidget(rest_sec_label, 0, Qt::AlignLeft);
    counterLayout->addWidget(file_num_label, 0, Qt::AlignLeft);
    counterLayout->addStretch(1);

    auto* statusLayout = new QVBoxLayout(frame_ex_bottom2);
    statusLayout->setContentsMargins(5, 0, 5, 0);
    statusLayout->addWidget(message_label);
}

void MainWindow::bindGestures() {
    root->setAcceptDrops(true);
    root->installEventFilter(this);
    tv->installEventFilter(this);
    // A right press anywhere on the list, headings included, opens the menu; it does not
    // change the selection, so "削除" acts on the rows chosen before.
    tv->viewport()->installEventFilter(this);
    tv->header()->viewport()->installEventFilter(this);
}

void MainWindow::attachTooltips() {
    QToolTip::setFont(font_tooltip);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, theme_back);
    palette.setColor(QPalette::ToolTipText, theme_string);
    QToolTip::setPalette(palette);
    chkbox_isOutReset->setToolTip(texts::kTipReset);
    chkbox_isOutPlayCom->setToolTip(texts::kTipPlay);
    chkbox_isApplyGain->setToolTip(texts::kTipGain);
    rest_sec_label->setToolTip(texts::kTipSeconds);
    file_num_label->setToolTip(texts::kTipFiles);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (destroying_) {
        return false;
    }
    if (watched == root.get()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->acceptProposedAction();
            drop_treeview(*drop->mimeData());
            return true;
        }
        default:
            break;
        }
    } else if (watched == tv) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            keyInput(static_cast<QKeyEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::Resize && front_mes_label->isVisibleTo(tv)) {
            placeOverlay();
        }
    } else if (tv != nullptr &&
               (watched == tv->viewport() || watched == tv->header()->viewport())) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            right_click_menu_show(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainWindow::line(const std::string& text) {
    diag_ << text << '\n';
}

void MainWindow::placeOverlay() {
    front_mes_label->adjustSize();
    front_mes_label->move(static_cast<int>(tv->width() * 0.15),
                          static_cast<int>(tv->height() * 0.4));
    front_mes_label->raise();
    front_mes_label->show();
}

void MainWindow::manageDrawings() {
    if (model->table().file_total_number() == 0) {
        placeOverlay();
        save_button->setEnabled(false);
    } else {
        front_mes_label->hide();
        save_button->setEnabled(true);
    }
}

void MainWindow::update_subMessage() {
    const SlotTable& table = model->table();
    rest_sec_msg.set(QString::fromStdString(timeCounterText(table.file_total_size())));
    file_num_msg.set(QString::fromStdString(fileCounterText(table.file_total_number())));
}

void MainWindow::deleteItem(const QString& rowId) {
    if (model->deleteItem(rowId, diag_)) {
        manageDrawings();
    }
    diag_.flush();
}

void MainWindow::delete_selected_item() {
    QItemSelectionModel* selection = tv->selectionModel();
    std::set<int> rows;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        rows.insert(index.row());
    }
    if (rows.empty()) {
        return;
    }
    model->deleteSlots(std::vector<int>(rows.begin(), rows.end()), diag_,
                       [this](std::optional<RowRange> changed) {
                           if (changed) {
                               manageDrawings();
                           }
                       });
    selection->clearSelection();
    update_subMessage();
    diag_.flush();
}

void MainWindow::keyInput(QKeyEvent*) {
    delete_selected_item();
}

void MainWindow::right_click_delete_all() {
    const int n = model->table().file_total_number();
    if (n > 0) {
        const QItemSelection occupied(model->index(0, 0),
                                      model->index(n - 1, SlotTableModel::ColumnCount - 1));
        tv->selectionModel()->select(occupied, QItemSelectionModel::Select);
    }
    delete_selected_item();
}

void MainWindow::right_click_menu_show(const QPoint& globalPos) {
    rmenu->popup(globalPos);
}

void MainWindow::drop_treeview(const QMimeData& data) {
    Refusal event_err = Refusal::None;
    for (const QUrl& url : data.urls()) {
        // Only files on this machine can be read; anything else is an unsupported file.
        const Refusal refusal = url.isLocalFile()
                                    ? model->offerFile(url.toLocalFile().toStdString(), diag_)
                                    : Refusal::Err;
        if (refusal != Refusal::None) {
            event_err = refusal;
        }
    }
    const SlotTable& table = model->table();
    line("file_num = " + std::to_string(table.file_total_number()) +
         " totalsize=" + std::to_string(table.file_total_size()));
    msg.set(statusTextOf(event_err));
    update_subMessage();

    const QFontMetrics itemMetrics(font_item);
    int val_max = default_filepath_col_width;
    for (int k = 0; k < table.file_total_number(); ++k) {
        const QString path = QString::fromStdString(table.row(k).path);
        val_max = std::max(val_max, itemMetrics.horizontalAdvance(path) + 20);
    }
    tv->header()->resizeSection(SlotTableModel::col_Filepath, val_max);
    line("val_max = " + std::to_string(val_max));

    manageDrawings();
    diag_.flush();
}

void MainWindow::output_midi() {
    msg.set(QString());
    const SlotTable& table = model->table();
    if (table.file_total_number() == 0) {
        return;
    }
    const std::optional<QString> output_filename =
        saveDialog_ ? saveDialog_(root.get()) : std::nullopt;
    if (!output_filename) {
        line("file not selected");
        diag_.flush();
        return;
    }
    std::vector<std::string> file_list;
    QStringList shown;
    for (int k = 0; k < table.file_total_number(); ++k) {
        const std::string& path = table.row(k).path;
        if (!path.empty()) {
            file_list.push_back(path);
            shown.push_back(QString::fromStdString(path));
            line(path);
        }
    }
    try {
        SampleConv encoder(diag_);
        encoder.combineSound(file_list, QFile::encodeName(*output_filename).toStdString(),
                             chkbox_isOutReset_var, chkbox_isOutPlayCom_var,
                             chkbox_isApplyGain_var);
        msg.set(texts::kStatusExported);
        line(quotedList(shown));
        line(std::string("isOutReset=") + onOff(chkbox_isOutReset_var) +
             " isOutPlay=" + onOff(chkbox_isOutPlayCom_var));
    } catch (const std::exception& e) {
        line(e.what());
        msg.set(texts::kStatusExportFailed);
    } catch (...) {
        line("unknown error");
        msg.set(texts::kStatusExportFailed);
    }
    diag_.flush();
}

} // namespace zelk::app
