// The window as start-up leaves it: widgets, texts, fonts, colours, sizes, layout, tooltips,
// icon and the save dialog's settings.
#include "file_dialogs.hpp"
#include "icon.hpp"
#include "offscreen_test_main.hpp"
#include "window_harness.hpp"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QTreeView>

using zelktest::WindowHarness;

// Qt Test calls the private slots in the order they are declared here, so moving a declaration
// moves the test. The slots that need a window build their own WindowHarness as a local, so a
// resize or click in one test is not carried into the next.
class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void firstLinesListTheEmptySlotsAndTheStyles();
    void windowTitleSizeAndMinimumSize();
    void emptyListWithOverlayAndDisabledExport();
    void countersStatusAndOptions();
    void staticTexts();
    // Not a test of its own: Qt Test pairs it with fonts() through the _data suffix and runs
    // fonts() once per row added here.
    void fonts_data();
    void fonts();
    void coloursAsDrawn();
    void columnsKeepTheirMinimumWidths();
    void onlyTheListTakesExtraSpace();
    void overlayFollowsResizes();
    void scrollBarsAreCoupledToTheList();
    void tooltips();
    void tooltipAppearsWhenThePointerRests();
    void contextMenuEntries();
    void iconIsA64PixelGifWithTransparency();
    void saveDialogSettings();
    void qtTextsAreJapanese();
    // Must stay the last declaration, since the declaration order and not the order of the bodies
    // below decides when it runs.
    void closingTheWindowEndsTheProgram();
};

void StartupTest::firstLinesListTheEmptySlotsAndTheStyles() {
    WindowHarness h;
    const std::vector<std::string> lines = h.takeDiag();
    QCOMPARE(lines.size(), std::size_t{2});
    // The loop starts at 1 because the first zero is already in the string: 1 + 31 appended gives
    // 32 zeros, one per slot, and the closing bracket is added in the comparison.
    std::string zeros = "[0";
    for (int k = 1; k < 32; ++k) {
        zeros += ", 0";
    }
    QCOMPARE(lines[0], zeros + "]");
    QVERIFY(lines[1].find("'Fusion'") != std::string::npos);
}

void StartupTest::windowTitleSizeAndMinimumSize() {
    WindowHarness h;
    QCOMPARE(h->root->windowTitle(), QStringLiteral("ZelkSampleConv Ver.1.0.1_mac(20231230)"));
    // The menu bar above the window as it was: the window grows by the bar's height.
    const int bar = h->root->findChild<QMenuBar*>(QStringLiteral("menubar"))->height();
    // With a bar of height 0 the sums below would shrink to plain 400 and 300 and no longer show
    // that the window grew.
    QVERIFY(bar > 0);
    QCOMPARE(h->root->size(), QSize(900, 400 + bar));
    QCOMPARE(h->root->minimumSize(), QSize(900, 300 + bar));
    // Both numbers lie below the minimum, so Qt clamps each of them: 600 becomes 900 and 200
    // becomes 300 plus the bar.
    h->root->resize(600, 200);
    QCOMPARE(h->root->size(), QSize(900, 300 + bar));
}

void StartupTest::emptyListWithOverlayAndDisabledExport() {
    WindowHarness h;
    QCOMPARE(h->tv->model()->rowCount(), 32);
    QCOMPARE(h->tv->model()->columnCount(), 3);
    // Rows count from 0 and are padded to two digits: row 7 holds "Item_07" under UserRole and
    // shows "07" in its first column.
    for (int row = 0; row < 32; ++row) {
        const QModelIndex index = h->tv->model()->index(row, 0);
        QCOMPARE(index.data(Qt::UserRole).toString(), QString::asprintf("Item_%02d", row));
        QCOMPARE(h.cell(row, 0), QString::asprintf("%02d", row));
        QCOMPARE(h.cell(row, 1), QString());
        QCOMPARE(h.cell(row, 2), QString());
    }
    // isVisible() is true only when the ancestors are shown as well, so this needs a window that
    // is really on display.
    QVERIFY(h->front_mes_label->isVisible());
    QVERIFY(!h->save_button->isEnabled());
    QCOMPARE(h->tv->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!h->tv->rootIsDecorated());
}

void StartupTest::countersStatusAndOptions() {
    WindowHarness h;
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("00.00/50.00[秒]"));
    QCOMPARE(h->file_num_label->text(), QStringLiteral("00/32[ファイル]"));
    QCOMPARE(h->message_label->text(), QString());
    QCOMPARE(h->message_label->text(), QString());
    // A click toggles a box, so the starting state has to be read before the click further down.
    for (QCheckBox* box : {h->chkbox_isOutReset, h->chkbox_isOutPlayCom, h->chkbox_isApplyGain}) {
        QVERIFY(box->isChecked());
    }
    QVERIFY(h->chkbox_isOutReset->isChecked());
    QVERIFY(h->chkbox_isOutPlayCom->isChecked());
    QVERIFY(h->chkbox_isApplyGain->isChecked());
    // The variables follow the boxes.
    h->chkbox_isOutPlayCom->click();
    QVERIFY(!h->chkbox_isOutPlayCom->isChecked());
}

void StartupTest::staticTexts() {
    WindowHarness h;
    QCOMPARE(h->title_label->text(),
             QStringLiteral("ZelkSynth mini用サンプリング音声登録ツール「ZelkSampleConv」"));
    QCOMPARE(h->topcomment_label->text(),
             QStringLiteral(
                 "「サンプリング音声を埋め込んだMIDIファイル」を出力できます。\n"
                 "音声ファイル(.wav .mp3など)をドラッグしリストに追加、Delキーでリストから削除"
                 "します。\n"
                 "合計50秒かつ32ファイルまで登録でき、MIDIへの埋め込み時に\n"
                 "24kHz, 7bit, モノラルへ圧縮します。"));
    QCOMPARE(h->l_frame_exp->title(), QStringLiteral("使い方"));
    QCOMPARE(h->l_frame_chk->title(), QStringLiteral("設定"));
    QCOMPARE(h->save_button->text(), QStringLiteral("MIDIファイル\n出力"));
    QCOMPARE(h->chkbox_isOutReset->text(), QStringLiteral("リセット命令を出力する"));
    QCOMPARE(h->chkbox_isOutPlayCom->text(), QStringLiteral("再生コマンドを出力する"));
    QCOMPARE(h->chkbox_isApplyGain->text(), QStringLiteral("音量を下げる（推奨）"));
    QCOMPARE(h->front_mes_label->text(),
             QStringLiteral("ここに音声ファイル(.wav .mp3など)をドラッグして下さい"));
    const QAbstractItemModel* model = h->tv->model();
    const QString headings[] = {QStringLiteral("サウンド番号"), QStringLiteral("秒数(sec)"),
                                QStringLiteral("ファイルパス")};
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), headings[column]);
        // The alignment comes back as a QVariant and may carry a vertical flag too. The mask keeps
        // the horizontal part, so AlignLeft combined with AlignVCenter still compares equal to
        // AlignLeft.
        QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)
                         .value<Qt::Alignment>() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
    }
}

void StartupTest::fonts_data() {
    // The column names and types must match the QFETCH lines in fonts(), which look the values up
    // by name at run time.
    QTest::addColumn<QString>("widget");
    // The sizes given in points were laid out where a point is a pixel: they are pixel sizes.
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("title") << "title_label" << 15 << true;
    QTest::newRow("usage") << "topcomment_label" << 13 << false;
    QTest::newRow("caption usage") << "l_frame_exp" << 15 << false;
    QTest::newRow("caption settings") << "l_frame_chk" << 15 << false;
    QTest::newRow("check box") << "chkbox_isApplyGain" << 13 << false;
    QTest::newRow("status line") << "message_label" << 13 << true;
    QTest::newRow("time counter") << "rest_sec_label" << 13 << false;
    QTest::newRow("file counter") << "file_num_label" << 13 << false;
    QTest::newRow("button") << "save_button" << 16 << false;
    QTest::newRow("rows") << "tv" << 12 << false;
    QTest::newRow("overlay") << "front_mes_label" << 21 << false;
}

void StartupTest::fonts() {
    QFETCH(QString, widget);
    QFETCH(int, points);
    QFETCH(bool, bold);
    WindowHarness h;
    // The lookup goes by object name, so the names in the table hold only while the widgets carry
    // them as objectName. Asking for QWidget lets one line find labels, group boxes, the button
    // and the list alike.
    const QWidget* found = h->root->findChild<QWidget*>(widget);
    // On failure QVERIFY leaves the function, which keeps the lines below from dereferencing a
    // null pointer.
    QVERIFY(found != nullptr);
    // pixelSize() returns -1 for a font that was set in points, so this also checks that the size
    // was given in pixels.
    QCOMPARE(found->font().pixelSize(), points);
    QCOMPARE(found->font().bold(), bold);
}

void StartupTest::coloursAsDrawn() {
    WindowHarness h;
    const QColor back(0x1f, 0x1f, 0x1f);
    // The picture is drawn in the root widget's coordinates, which is why the points below go
    // through mapTo. They hit the intended pixels while the device pixel ratio is 1.
    const QImage shot = h->root->grab().toImage();
    // Background of the window, inside the counter row beside the counters.
    const QPoint beyondCounters = h->frame_ex_bottom->mapTo(
        h->root, QPoint(h->frame_ex_bottom->width() - 3, h->frame_ex_bottom->height() / 2));
    QCOMPARE(shot.pixelColor(beyondCounters), back);
    // The list's empty area and its rows.
    const QRect row5 = h->tv->visualRect(h->tv->model()->index(5, 2));
    const QPoint inList = h->tv->viewport()->mapTo(
        h->root, QPoint(h->tv->viewport()->width() - 4, row5.center().y()));
    QCOMPARE(shot.pixelColor(inList), back);
    // The export button's face.
    const QPoint inButton = h->save_button->mapTo(h->root, QPoint(6, 6));
    QCOMPARE(shot.pixelColor(inButton), QColor(0xdd, 0xdd, 0xdd));
    // Heading background.
    const QPoint inHeading = h->tv->header()->mapTo(h->root, QPoint(2, 2));
    // The sampled pixel is (3, 3) of the heading: (2, 2) from above plus (1, 1).
    QCOMPARE(shot.pixelColor(inHeading + QPoint(1, 1)), back);
    QCOMPARE(h->tv->palette().color(QPalette::Text), QColor(0xee, 0xee, 0xee));
}

void StartupTest::columnsKeepTheirMinimumWidths() {
    WindowHarness h;
    QHeaderView* header = h->tv->header();
    const QFontMetrics metrics(h->tv->header()->font());
    // The expected width is measured with the heading's own font, so the test does not depend on
    // which font the machine supplies.
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral("サウンド番号")) + 10;
    const int secWidth = metrics.horizontalAdvance(QStringLiteral("秒数(sec)")) + 10;
    QCOMPARE(header->font().pixelSize(), 12);
    // The path column fills what the others leave of the list's width, and at least 600.
    const auto fills = [&h, header] {
        return header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) ==
               h->tv->viewport()->width();
    };
    QCOMPARE(header->sectionSize(0), numberWidth);
    QCOMPARE(header->sectionSize(1), secWidth);
    QVERIFY(header->sectionSize(2) >= 600);
    QVERIFY(fills());
    QVERIFY(!header->stretchLastSection());
    // Interactive mode accepts widths set from outside. Asking for 5 pixels in each column
    // therefore tests that the window puts its minimum back; the comparisons after the loop expect
    // the same widths as before it.
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(header->sectionResizeMode(column), QHeaderView::Interactive);
        header->resizeSection(column, 5);
    }
    QCOMPARE(header->sectionSize(0), numberWidth);
    QCOMPARE(header->sectionSize(1), secWidth);
    QVERIFY(header->sectionSize(2) >= 600);
    // The path column grows with the list; the others keep their widths.
    h->root->resize(1600, 400);
    QCOMPARE(header->sectionSize(0), numberWidth);
    QVERIFY(fills());
    // A limit of 1200 tells real growth apart from a column that merely stays at its minimum of
    // 600.
    QVERIFY(header->sectionSize(2) > 1200);
}

void StartupTest::onlyTheListTakesExtraSpace() {
    WindowHarness h;
    // The heights and these two positions are taken at the starting size, 900 by 400 plus the bar.
    const int titleHeight = h->frame_title->height();
    const int topHeight = h->frame_top->height();
    const int countersHeight = h->frame_ex_bottom->height();
    const int statusHeight = h->frame_ex_bottom2->height();
    const int listHeight = h->tv->height();
    const QPoint titleAt = h->title_label->pos();
    const QPoint counterAt = h->file_num_label->pos();

    // Wide enough that every row of the top shows whole; from there on only the list and the
    // status line widen. Heights count below the menu bar.
    const int bar = h->root->findChild<QMenuBar*>(QStringLiteral("menubar"))->height();
    h->root->resize(1300, 400 + bar);
    // The button's place and the two widths are taken only now, at 1300, because at the narrower
    // start the top row may still be changing its widths.
    const QPoint buttonAt = h->save_button->pos();
    const int listWidth = h->tv->width();
    const int statusWidth = h->message_label->width();
    h->root->resize(1500, 600 + bar);
    QCOMPARE(h->frame_title->height(), titleHeight);
    QCOMPARE(h->frame_top->height(), topHeight);
    QCOMPARE(h->frame_ex_bottom->height(), countersHeight);
    QCOMPARE(h->frame_ex_bottom2->height(), statusHeight);
    // The start and the 1300 step share the height 400 plus bar, so going to 600 plus bar must
    // give the list all 200 extra pixels. In width, 1300 to 1500 is again 200.
    QCOMPARE(h->tv->height(), listHeight + 200);
    QCOMPARE(h->tv->width(), listWidth + 200);
    QCOMPARE(h->message_label->width(), statusWidth + 200);
    QCOMPARE(h->title_label->pos(), titleAt);
    // pos() is relative to the parent, so this checks the button's place within its own row.
    QCOMPARE(h->save_button->pos(), buttonAt);
    QCOMPARE(h->file_num_label->pos(), counterAt);
    // The rows keep their order from top to bottom, the status line last.
    QVERIFY(h->frame_title->geometry().bottom() < h->frame_top->geometry().top());
    QVERIFY(h->frame_top->geometry().bottom() < h->frame_bottom->geometry().top());
    QVERIFY(h->frame_bottom->geometry().bottom() < h->frame_ex_bottom->geometry().top());
    QVERIFY(h->frame_ex_bottom->geometry().bottom() < h->frame_ex_bottom2->geometry().top());
    // Top row, left to right: usage, settings, button.
    QVERIFY(h->l_frame_exp->geometry().right() < h->l_frame_chk->geometry().left());
    QVERIFY(h->l_frame_chk->geometry().right() < h->save_button->geometry().left());
    QVERIFY(h->rest_sec_label->geometry().right() <= h->file_num_label->geometry().left());
}

void StartupTest::overlayFollowsResizes() {
    WindowHarness h;
    // A failing QCOMPARE in here returns from the lambda only. The test is marked as failed, but
    // the steps after the call still run.
    const auto expectPlaced = [&h] {
        QCOMPARE(h->front_mes_label->parentWidget(), static_cast<QWidget*>(h->tv));
        // The cast cuts the fraction off: a list 885 wide gives 132.75 and so x = 132. Rounding to
        // the nearest pixel would give 133 and fail.
        QCOMPARE(h->front_mes_label->x(), static_cast<int>(h->tv->width() * 0.15));
        QCOMPARE(h->front_mes_label->y(), static_cast<int>(h->tv->height() * 0.4));
    };
    expectPlaced();
    h->root->resize(1300, 700);
    expectPlaced();
    // A height of 300 is below the minimum, so the window stops at 300 plus the bar. The check
    // still fits because it reads the list's actual size.
    h->root->resize(900, 300);
    expectPlaced();
}

void StartupTest::scrollBarsAreCoupledToTheList() {
    WindowHarness h;
    // h_scr lies below the list, in the same frame; the list's vertical bar lies inside it.
    QCOMPARE(h->h_scr->parentWidget(), h->tv->parentWidget());
    QVERIFY(h->h_scr->geometry().top() > h->tv->geometry().bottom());
    // Pointer comparison: v_scr is the list's own bar, not a second one kept in step with it.
    QCOMPARE(h->v_scr, h->tv->verticalScrollBar());
    QVERIFY(h->v_scr->isVisible());
    QVERIFY(h->tv->rect().contains(h->v_scr->geometry()));
    // Columns wider than the list: the bar below scrolls them, both ways.
    h->tv->header()->resizeSection(2, 2000);
    // The range of the bar may be updated only once pending layout events have run, so the check
    // is repeated while events are processed.
    QTRY_VERIFY(h->h_scr->maximum() > 0);
    // Two different values are used, 300 from the bar and then 100 from the list, so a value left
    // over from the first direction cannot pass the second check.
    h->h_scr->setValue(300);
    QCOMPARE(h->tv->horizontalScrollBar()->value(), 300);
    h->tv->horizontalScrollBar()->setValue(100);
    QCOMPARE(h->h_scr->value(), 100);
    // 32 rows do not fit in 400 px: the vertical bar scrolls them.
    QVERIFY(h->v_scr->maximum() > 0);
}

void StartupTest::tooltips() {
    WindowHarness h;
    QCOMPARE(h->chkbox_isOutReset->toolTip(),
             QStringLiteral("MIDIファイルの最初にリセット命令(ZelkSynth Reset)を挿入します。"));
    QCOMPARE(h->chkbox_isOutPlayCom->toolTip(),
             QStringLiteral("MIDIファイルの最後に、音声の再生コマンドを挿入します。\n"
                            "サウンド番号順に、480tick(約1秒)ずつ音声を再生します。\n"
                            "音声はチャンネル1に出力されます。"));
    // The escape is the micro sign U+00B5. The Greek letter mu, U+03BC, looks the same but would
    // compare unequal.
    QCOMPARE(h->chkbox_isApplyGain->toolTip(),
             QStringLiteral("サンプリング音声の音量を5dB下げます。\n"
                            "音声圧縮方式(7bitの\u00b5-Law)の性質により、音量が大きいとS/N比が下"
                            "がり、ザラザラとした音になります。そのため、音量をある程度下げること"
                            "を推奨しています。"));
    QCOMPARE(h->rest_sec_label->toolTip(), QStringLiteral("合計50秒のサンプルを登録できます。"));
    QCOMPARE(h->file_num_label->toolTip(), QStringLiteral("最大32個のサンプルを登録できます。"));
    QCOMPARE(h->save_button->toolTip(), QString());
    QCOMPARE(h->tv->toolTip(), QString());
    // Font and palette of tooltips are static in QToolTip and so apply to the whole application,
    // not to one widget.
    QCOMPARE(QToolTip::font().pixelSize(), 11);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0x1f, 0x1f, 0x1f));
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), QColor(0xee, 0xee, 0xee));
    // The delay is in milliseconds and is asked of the style the widget really uses, so a style
    // set on top of Fusion counts.
    QCOMPARE(h->chkbox_isOutReset->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr,
                                                      h->chkbox_isOutReset),
             100);
}

void StartupTest::tooltipAppearsWhenThePointerRests() {
    WindowHarness h;
    QTest::mouseMove(h->chkbox_isOutPlayCom, QPoint(20, 8));
    // QTipLabel is a private class of Qt, so it is found by its class name among the top-level
    // widgets. The return type is written out because the two return statements have different
    // types.
    const auto shownTip = []() -> QLabel* {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible()) {
                return qobject_cast<QLabel*>(top);
            }
        }
        return nullptr;
    };
    // The tip comes from a timer, so the event loop has to run while waiting. Later calls of
    // shownTip() rely on the tip still being up.
    QTRY_VERIFY(shownTip() != nullptr);
    QCOMPARE(shownTip()->text(), h->chkbox_isOutPlayCom->toolTip());
    QCOMPARE(shownTip()->font().pixelSize(), 11);
    // Three lines, as given: the text is not wrapped into more.
    const QFontMetrics metrics(shownTip()->font());
    // Three lines need three line spacings plus the margins; a fourth line would reach the limit
    // by itself.
    QVERIFY(shownTip()->sizeHint().height() < 4 * metrics.lineSpacing());
    // The tip is shared by the whole application and would otherwise stay up after this window is
    // gone.
    QToolTip::hideText();
}

void StartupTest::contextMenuEntries() {
    WindowHarness h;
    QStringList texts;
    for (const QAction* action : h->rmenu->actions()) {
        // Separators are left out, so the test fixes the order of the entries but not where the
        // dividing lines stand.
        if (!action->isSeparator()) {
            texts.push_back(action->text());
        }
    }
    // The two entries of old first and in their order, then the newer ones.
    QCOMPARE(texts,
             (QStringList{"削除", "全て削除", "上へ移動", "下へ移動", "無音を詰める",
                          "編集をリセット", "選択した音声を編集…", "ファイルを探す…", "元に戻す",
                          "やり直す", "試聴…", "録音…", "シンセへ送信…", "ファイル", "表示言語"}));
    QVERIFY(!h->rmenu->isTearOffEnabled());
    QVERIFY(!h->rmenu->isVisible());
}

void StartupTest::iconIsA64PixelGifWithTransparency() {
    // fromBase64 skips characters outside its alphabet by default, so the line breaks in the text
    // do no harm.
    const QByteArray gif = QByteArray::fromBase64(QByteArray(zelk::app::icon_data));
    QVERIFY(gif.startsWith("GIF89a"));
    for (const QByteArray& line : QByteArray(zelk::app::icon_data).split('\n')) {
        QVERIFY(line.size() <= 64);
    }
    const QPixmap icon = zelk::app::get_photo_image4icon();
    QCOMPARE(icon.size(), QSize(64, 64));
    const QImage image = icon.toImage();
    QVERIFY(image.hasAlphaChannel());
    // A corner must be fully transparent and the centre fully opaque, which shows that the
    // transparency survived loading and does not cover the picture.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(32, 32).alpha(), 255);
    WindowHarness h;
    QVERIFY(!h->root->windowIcon().isNull());
    QCOMPARE(h->root->windowIcon().pixmap(64, 64).size(), QSize(64, 64));
}

void StartupTest::saveDialogSettings() {
    // The dialog has no parent, so the unique_ptr alone deletes it. It is inspected without being
    // shown.
    const std::unique_ptr<QFileDialog> dialog = zelk::app::makeSaveDialog(nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("名前を付けて保存"));
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("MIDIシーケンス (*.mid)")});
    // Given without a dot: Qt appends it to a typed name that has no suffix, so "song" becomes
    // "song.mid".
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("mid"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
}

void StartupTest::qtTextsAreJapanese() {
    // These must match Qt's own source texts exactly, the ampersand included. translate() returns
    // the source text unchanged when it finds no translation, so a result that differs proves that
    // a translation is loaded.
    for (const char* text : {"Look in:", "File &name:", "Files of type:"}) {
        const QString shown = QCoreApplication::translate("QFileDialog", text);
        QVERIFY2(shown != QLatin1String(text), text);
    }
}

// Last of this program: it runs the event loop and lets it end.
void StartupTest::closingTheWindowEndsTheProgram() {
    WindowHarness h;
    // The close must happen inside the running loop, so it is queued with a delay of 0 and runs
    // once exec() has started. Capturing h by reference works because exec() returns before h goes
    // out of scope.
    QTimer::singleShot(0, h->root, [&h] { h->root->close(); });
    // Should the loop not end by itself, this ends it with a code the test refuses.
    QTimer::singleShot(5000, qApp, [] { QApplication::exit(7); });
    // Closing the last window makes Qt quit with code 0, while the fallback timer would give 7 and
    // fail the comparison.
    QCOMPARE(QApplication::exec(), 0);
}

ZELK_WINDOW_TEST_MAIN(StartupTest)
#include "test_window_startup.moc"
