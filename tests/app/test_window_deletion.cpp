// Removing slots with the Delete key and the context menu, and what the counters show.
#include "offscreen_test_main.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

using zelktest::WindowHarness;

namespace {

// Drops `count` sounds of 1 … count seconds, named s0.wav …; returns their paths.
std::vector<std::string> dropSounds(WindowHarness& h, int count) {
    std::vector<std::string> paths;
    for (int k = 0; k < count; ++k) {
        const std::string path = h.dir.file(QString::asprintf("s%d.wav", k).toStdString());
        // Each sound has its own length, so a row can be told by its seconds after others move.
        // All must fit in 50 s together: nine sounds take 1 + … + 9 = 45 s, ten would take 55 s.
        zelktest::writeSineWav(path, 24000 * (k + 1));
        paths.push_back(path);
    }
    h.dropFiles(paths);
    return paths;
}

// Builds a row as the harness's rows() gives it: seconds with two decimals, a bar, the path.
std::string row(const std::string& seconds, const std::string& path) {
    return seconds + "|" + path;
}

// Pads the expected rows to the 32 slots of the list. An empty slot reads as a lone bar, so
// comparing the whole list also catches a row left behind below the last sound.
std::vector<std::string> emptyRowsFrom(std::vector<std::string> rows) {
    rows.resize(32, "|");
    return rows;
}

} // namespace

// Every test starts from its own window. In the context menu, action 0 deletes the selection and
// action 1 deletes all; some tests trigger them directly, without opening the menu. Where a
// counter label is first set to "stale", the text found afterwards tells whether the window wrote
// its counters again or returned early.
class DeletionTest : public QObject {
    Q_OBJECT

  private slots:
    void deleteKeyRemovesTheSelectedSlots();
    void theOnlySlotEmptiesTheList();
    void selectionOfEmptySlotsOnly();
    void nothingSelected();
    void backspaceDoesNothing();
    void deleteKeyNeedsTheListFocused();
    void rightClickShowsTheMenuAtThePointer();
    void menuDeleteRemovesTheSelection();
    void deleteAllWithEmptySlotsSelected();
    void deleteAllOnAnEmptyList();
    void countersAfterDrops_data();
    void countersAfterDrops();
};

void DeletionTest::deleteKeyRemovesTheSelectedSlots() {
    WindowHarness h;
    const std::vector<std::string> p = dropSounds(h, 5);
    // The status line then says what the key did, whatever the drop had said.
    h.clickRow(1);
    h.clickRow(3, Qt::ControlModifier);
    QCOMPARE(h.selectedRowCount(), 2);
    QVERIFY(h->tv->hasFocus());
    // Empties the diagnostic log, so that what is compared below comes from the key alone and not
    // from the drop.
    h.takeDiag();
    QTest::keyClick(h->tv, Qt::Key_Delete);
    QCOMPARE(h.rows(), emptyRowsFrom({row("1.00", p[0]), row("3.00", p[2]), row("5.00", p[4])}));
    QCOMPARE(h->slotTable().file_total_number(), 3);
    // The 3 s sound has moved up into slot 1: 3 * 24000 = 72000 frames. Slot 3, filled before,
    // must be back to 0 and not keep an old size.
    QCOMPARE(h->slotTable().file_sizes()[1], 72000);
    QCOMPARE(h->slotTable().file_sizes()[3], 0);
    QCOMPARE(h.selectedRowCount(), 0);
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("09.00/50.00[秒]"));
    QCOMPARE(h->file_num_label->text(), QStringLiteral("03/32[ファイル]"));
    QCOMPARE(h->message_label->text(), QStringLiteral("削除しました。"));
    QVERIFY(h->save_button->isEnabled());
    // The log shows the lower row going first, which keeps the index of the upper one valid.
    // Without the 4 s sound, 360000 - 96000 = 264000 frames remain and one sound moves up; without
    // the 2 s sound, 264000 - 48000 = 216000 remain, which is 9 s, and two sounds move up.
    QCOMPARE(h.takeDiag(), (std::vector<std::string>{
                               "Item_03 Item_04 04 5.00 " + p[4],
                               "file num = 4, totalsize=264000",
                               "Item_01 Item_02 02 3.00 " + p[2],
                               "Item_02 Item_03 03 5.00 " + p[4],
                               "file num = 3, totalsize=216000",
                           }));
}

void DeletionTest::theOnlySlotEmptiesTheList() {
    WindowHarness h;
    dropSounds(h, 1);
    // The front message is shown only while the list is empty, so it must be hidden here for its
    // return below to mean anything.
    QVERIFY(!h->front_mes_label->isVisible());
    h.clickRow(0);
    QTest::keyClick(h->tv, Qt::Key_Delete);
    QCOMPARE(h->slotTable().file_total_number(), 0);
    QVERIFY(h->front_mes_label->isVisible());
    QVERIFY(!h->save_button->isEnabled());
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("00.00/50.00[秒]"));
    QCOMPARE(h->file_num_label->text(), QStringLiteral("00/32[ファイル]"));
    QCOMPARE(h.rows(), emptyRowsFrom({}));
}

void DeletionTest::selectionOfEmptySlotsOnly() {
    WindowHarness h;
    dropSounds(h, 2);
    const std::vector<std::string> before = h.rows();
    h->rest_sec_label->setText(QStringLiteral("stale"));
    // Rows 5 and 6 lie past the two sounds: there is a selection, but nothing in it to remove.
    h.clickRow(5);
    h.clickRow(6, Qt::ControlModifier);
    h.takeDiag();
    QTest::keyClick(h->tv, Qt::Key_Delete);
    QCOMPARE(h.rows(), before);
    QCOMPARE(h.selectedRowCount(), 0);
    // The counters are written again, with the same texts.
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("03.00/50.00[秒]"));
    // No slot was removed, so nothing is logged, although the selection was cleared and the
    // counters were written.
    QCOMPARE(h.takeDiag(), std::vector<std::string>{});
}

void DeletionTest::nothingSelected() {
    WindowHarness h;
    dropSounds(h, 2);
    const std::vector<std::string> before = h.rows();
    h->rest_sec_label->setText(QStringLiteral("stale"));
    // Focus is set directly because a click would select a row.
    h->tv->setFocus();
    h.takeDiag();
    QTest::keyClick(h->tv, Qt::Key_Delete);
    h->rmenu->actions()[0]->trigger();
    QCOMPARE(h.rows(), before);
    // Unlike a selection of empty slots, no selection at all leaves the counters unwritten, by the
    // key as by the menu.
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("stale"));
    QCOMPARE(h.takeDiag(), std::vector<std::string>{});
}

void DeletionTest::backspaceDoesNothing() {
    WindowHarness h;
    dropSounds(h, 2);
    const std::vector<std::string> before = h.rows();
    h.clickRow(0);
    QTest::keyClick(h->tv, Qt::Key_Backspace);
    QCOMPARE(h.rows(), before);
    // The selection stays too, whereas Delete would have cleared it.
    QCOMPARE(h.selectedRowCount(), 1);
}

void DeletionTest::deleteKeyNeedsTheListFocused() {
    WindowHarness h;
    dropSounds(h, 2);
    const std::vector<std::string> before = h.rows();
    h.clickRow(0);
    h->chkbox_isApplyGain->setFocus();
    QTRY_VERIFY(h->chkbox_isApplyGain->hasFocus());
    // The key goes to whichever widget has the focus. Sent straight to the list, it would arrive
    // there regardless and the test would prove nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(h.rows(), before);
    // A click in the list gives it the focus back, and the key then works.
    h.clickRow(0);
    QVERIFY(h->tv->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(h->slotTable().file_total_number(), 1);
}

void DeletionTest::rightClickShowsTheMenuAtThePointer() {
    WindowHarness h;
    dropSounds(h, 3);
    // Another row is selected first, so that the right click on row 2 has a choice to replace.
    h.clickRow(0);
    const QPoint at = h->tv->visualRect(h->tv->model()->index(2, 1)).center();
    WindowHarness::rightClick(h->tv->viewport(), at);
    QTRY_VERIFY(h->rmenu->isVisible());
    // The click is given in viewport coordinates but a menu's position is global, hence the
    // mapping.
    QCOMPARE(h->rmenu->pos(), h->tv->viewport()->mapToGlobal(at));
    // The right click chooses the row under the pointer, and only it.
    QCOMPARE(h.selectedRowCount(), 1);
    QVERIFY(h->tv->selectionModel()->isRowSelected(2));
    h->rmenu->hide();
    // Dismissing the menu changes nothing.
    QCOMPARE(h->slotTable().file_total_number(), 3);
}

void DeletionTest::menuDeleteRemovesTheSelection() {
    WindowHarness h;
    const std::vector<std::string> p = dropSounds(h, 3);
    h.clickRow(0);
    h.clickRow(2, Qt::ControlModifier);
    // On a chosen row: the whole choice stays.
    WindowHarness::rightClick(h->tv->viewport(),
                              h->tv->visualRect(h->tv->model()->index(2, 1)).center());
    QTRY_VERIFY(h->rmenu->isVisible());
    h->rmenu->actions()[0]->trigger();
    h->rmenu->hide();
    // Rows 0 and 2 are both gone though the click was on row 2 alone, and the 2 s sound has moved
    // up to the first row.
    QCOMPARE(h.rows(), emptyRowsFrom({row("2.00", p[1])}));
    QCOMPARE(h->file_num_label->text(), QStringLiteral("01/32[ファイル]"));
}

void DeletionTest::deleteAllWithEmptySlotsSelected() {
    WindowHarness h;
    dropSounds(h, 4);
    // Kept to check at the end that emptying the list does not reset the width of the path column.
    const int pathWidth = h->tv->header()->sectionSize(2);
    h.clickRow(1);
    // One filled and one empty row are selected: deleting all must ignore the selection and take
    // the other three sounds as well.
    h.clickRow(10, Qt::ControlModifier);
    h->rmenu->actions()[1]->trigger();
    QCOMPARE(h.rows(), emptyRowsFrom({}));
    QCOMPARE(h->slotTable().file_total_number(), 0);
    QCOMPARE(h->slotTable().file_total_size(), 0);
    QCOMPARE(h.selectedRowCount(), 0);
    QVERIFY(h->front_mes_label->isVisible());
    QVERIFY(!h->save_button->isEnabled());
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("00.00/50.00[秒]"));
    QCOMPARE(h->file_num_label->text(), QStringLiteral("00/32[ファイル]"));
    QCOMPARE(h->message_label->text(), QStringLiteral("全て削除しました。"));
    QCOMPARE(h->tv->header()->sectionSize(2), pathWidth);
}

void DeletionTest::deleteAllOnAnEmptyList() {
    WindowHarness h;
    h->rest_sec_label->setText(QStringLiteral("stale"));
    h.takeDiag();
    h->rmenu->actions()[1]->trigger();
    // With nothing to delete, the action returns before it writes the counters or the log.
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("stale"));
    QCOMPARE(h.takeDiag(), std::vector<std::string>{});
    QVERIFY(h->front_mes_label->isVisible());
}

void DeletionTest::countersAfterDrops_data() {
    QTest::addColumn<QList<qint64>>("frames");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("files");
    // 1080 / 24000 = 0.045 s, halfway between two hundredths, is shown rounded up.
    QTest::newRow("1080 frames") << QList<qint64>{1080} << "00.05/50.00[秒]"
                                 << "01/32[ファイル]";
    // The sizes are added before rounding: 3000 / 24000 = 0.125 s, shown as 00.13. Rounding halves
    // to the even digit would give 00.12.
    QTest::newRow("3000 frames") << QList<qint64>{1000, 2000} << "00.13/50.00[秒]"
                                 << "02/32[ファイル]";
    // Two sounds of 25 s make exactly 50 s: the limit itself is still allowed.
    QTest::newRow("1,200,000 frames") << QList<qint64>{600000, 600000} << "50.00/50.00[秒]"
                                      << "02/32[ファイル]";
    QTest::newRow("7 files") << QList<qint64>(7, 2400) << "00.70/50.00[秒]"
                             << "07/32[ファイル]";
    // Sounds without a single frame still take a slot each, so the file count cannot be derived
    // from the sizes.
    QTest::newRow("32 files") << QList<qint64>(32, 0) << "00.00/50.00[秒]"
                              << "32/32[ファイル]";
}

void DeletionTest::countersAfterDrops() {
    QFETCH(QList<qint64>, frames);
    QFETCH(QString, seconds);
    QFETCH(QString, files);
    WindowHarness h;
    std::vector<std::string> paths;
    for (qsizetype k = 0; k < frames.size(); ++k) {
        // The %d of asprintf needs an int, while the index is a qsizetype.
        paths.push_back(
            h.dir.file(QString::asprintf("f%d.wav", static_cast<int>(k)).toStdString()));
        zelktest::writeSineWav(paths.back(), frames[k]);
    }
    QVERIFY(h.dropFiles(paths));
    QCOMPARE(h->rest_sec_label->text(), seconds);
    QCOMPARE(h->file_num_label->text(), files);
}

ZELK_WINDOW_TEST_MAIN(DeletionTest)
#include "test_window_deletion.moc"
