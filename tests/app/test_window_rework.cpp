// Reworking a bank in the window: a bank file dropped back in, its sounds exported unchanged;
// moves by key, by menu and by drag; undo and redo of every change; files opened with Ctrl+O;
// the context menu's entries and when they can act. Keys and menu entries go through the real
// window: Qt Test key clicks and the real menu.
#include "bank/bank_reader.hpp"
#include "bank_fixture.hpp"
#include "encoder/sample_conv.hpp"
#include "offscreen_test_main.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QUndoStack>

using zelktest::WindowHarness;

namespace {

using Bytes = std::vector<std::uint8_t>;
using zelktest::kAdded;
using zelktest::kTooLong;
using zelktest::kTooMany;
using zelktest::kUnsupported;
// Status line text expected once an export has finished. The round-trip test compares against it
// for every re-export.
const QString kDone = QStringLiteral("MIDIファイルの出力が完了しました。");

/// WAV files of the given lengths (frames at 24 kHz) named s0.wav, s1.wav, … in `h.dir`.
std::vector<std::string> wavs(WindowHarness& h, const std::vector<std::int64_t>& frames,
                              const std::string& prefix = "s") {
    std::vector<std::string> paths;
    // The number in the name comes from the position alone, so a second call with the same prefix
    // in one harness writes over the first call's files.
    for (std::size_t k = 0; k < frames.size(); ++k) {
        paths.push_back(h.dir.file(prefix + std::to_string(k) + ".wav"));
        // Writing at 24 kHz mono makes the frame count the expected length in the table: 7200
        // frames show as 0.30 s.
        zelktest::writeSineWav(paths.back(), frames[k], 24000, 1);
    }
    return paths;
}

/// Exports through the export button into `name` and returns the file's bytes.
Bytes exportTo(WindowHarness& h, const std::string& name) {
    // The save dialog's answer has to be in place before the export starts, because the button
    // asks for the file name at once.
    h.saveAnswer = QString::fromStdString(h.dir.file(name));
    if (!h.exportAndWait()) {
        // QVERIFY contains a bare return and so cannot be used in a function that returns a value.
        // The failure is recorded by hand, and the empty result lets the caller notice it.
        QTest::qFail("the export did not end", __FILE__, __LINE__);
        return {};
    }
    return zelktest::readBytes(h.dir.file(name));
}

// Both boxes are set outright, so an export never depends on the state a new window starts with.
// Two windows whose files are to be compared need the same pair of values.
void setOptions(WindowHarness& h, bool reset, bool play) {
    h->chkbox_isOutReset->setChecked(reset);
    h->chkbox_isOutPlayCom->setChecked(play);
}

// Finds a menu action by its exact visible text and gives nullptr when there is none, so callers
// test the pointer before using it.
QAction* entry(WindowHarness& h, const QString& text) {
    for (QAction* action : h->rmenu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

/// Opens the real menu with a right click on row `row` and chooses `text` in it with the mouse.
void chooseInMenu(WindowHarness& h, int row, const QString& text) {
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // tree view around it.
    WindowHarness::rightClick(h->tv->viewport(),
                              h->tv->visualRect(h->tv->model()->index(row, 1)).center());
    // The QTRY macros keep the event loop running while they wait. On failure they return from
    // this helper only: the failure is recorded, but the calling test goes on to its next line.
    QTRY_VERIFY(h->rmenu->isVisible());
    QAction* action = entry(h, text);
    // A mouse click on a disabled entry would trigger nothing and leave the menu open, so this is
    // caught here. The pointer test comes first because isEnabled needs an action.
    QVERIFY(action != nullptr && action->isEnabled());
    QTest::mouseClick(h->rmenu, Qt::LeftButton, Qt::NoModifier,
                      h->rmenu->actionGeometry(action).center());
    // The menu has to be gone before the caller goes on, since an open popup would take the next
    // mouse click.
    QTRY_VERIFY(!h->rmenu->isVisible());
}

// Reads the path column as displayed, not from the table behind it, and stops at the occupied
// count, so the empty rows below add no entries.
QStringList paths(WindowHarness& h) {
    QStringList shown;
    for (int row = 0; row < h->slotTable().file_total_number(); ++row) {
        shown.push_back(h.cell(row, 2));
    }
    return shown;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with its _data slot by
// name, running it once per row. Each test builds its own WindowHarness, so no list, history or
// status text carries over.
class ReworkTest : public QObject {
    Q_OBJECT

  private slots:
    void reopenedBankExportsTheSameFile_data();
    void reopenedBankExportsTheSameFile();
    void everyCodeSurvivesReopenAndExport();
    void reopenedBankAfterWavFilesShowsItsPathAndNumbers();
    void refusedBanksChangeNothing_data();
    void refusedBanksChangeNothing();
    void altArrowsMoveTheSelectionAndUndoRedoByKey();
    void menuEntriesMoveDeleteUndoAndRedo();
    void menuEntriesAreDisabledWhenTheyCannotAct();
    void menuOpensByKeyAndOverTheEmptyListText();
    void rowsDroppedWithinTheListMoveThere();
    void undoAndRedoEveryKindOfStep();
    void ctrlOOpensTheSameIntakeAsADrop();
};

void ReworkTest::reopenedBankExportsTheSameFile_data() {
    // The names and types here have to match the QFETCH calls. Qt Test also checks each streamed
    // value against its column's type, which is why the frame counts are written as qint64 and not
    // as plain int.
    QTest::addColumn<int>("sounds");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("play");
    QTest::newRow("1 sound, reset and play") << 1 << qint64{36000} << true << true;
    QTest::newRow("1 sound, neither") << 1 << qint64{1080} << false << false;
    QTest::newRow("32 sounds, no reset") << 32 << qint64{2400} << false << true;
    // Fills all 32 slots with the shortest sound that still has a frame, so the sound boundaries
    // lie as close together as they can.
    QTest::newRow("32 sounds, no play") << 32 << qint64{1} << true << false;
    // Two sounds of 600,000 frames make 1,200,000, exactly 50.00 s at 24 kHz: the limit itself
    // must still be accepted, both from WAV files and from the bank.
    QTest::newRow("50 s in two sounds") << 2 << qint64{600000} << true << true;
}

void ReworkTest::reopenedBankExportsTheSameFile() {
    QFETCH(int, sounds);
    QFETCH(qint64, frames);
    QFETCH(bool, reset);
    QFETCH(bool, play);
    WindowHarness h;
    // A bank the tool made from WAV files, with gain, as a user's first export would be.
    h.dropFiles(wavs(h, std::vector<std::int64_t>(static_cast<std::size_t>(sounds), frames)));
    setOptions(h, reset, play);
    const Bytes made = exportTo(h, "made.mid");
    // exportTo gives back nothing when the export fails. Without this check the comparison below
    // would have no reference worth comparing with.
    QVERIFY(!made.empty());

    WindowHarness again;
    QVERIFY(again.dropFiles({h.dir.file("made.mid")}));
    QCOMPARE(again->message_label->text(), kAdded);
    QCOMPARE(again->slotTable().file_total_number(), sounds);
    setOptions(again, reset, play);
    // Gain may act on WAV sounds only. Applied to sounds from a bank, it would work on data that
    // already had it and change the bytes, so both settings of the box must give the same file.
    for (const bool gain : {true, false}) {
        again->chkbox_isApplyGain->setChecked(gain);
        const Bytes reexported = exportTo(again, "again.mid");
        QCOMPARE(again->message_label->text(), kDone);
        QVERIFY2(reexported == made, gain ? "with gain" : "without gain");
    }
}

void ReworkTest::everyCodeSurvivesReopenAndExport() {
    WindowHarness h;
    // 643 codes, not a multiple of 128. The sound is placed second, behind one of 7 codes, so its
    // start in the bank is not zero either.
    const Bytes codes = zelktest::codeRun(128 * 5 + 3);
    const std::string bank = h.dir.file("codes.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(7, 100), codes});
    h.dropFiles({bank});
    const Bytes out = exportTo(h, "out.mid");
    const auto read = zelk::bank::readBank(out, "out.mid");
    QCOMPARE(read.sounds.size(), std::size_t{2});
    Bytes second;
    // readBank returns the codes of all sounds in one array, and each sound is a start and a
    // length within it. The second sound is cut out here to be compared code by code.
    for (std::int64_t k = 0; k < read.sounds[1].length; ++k) {
        second.push_back(read.codes[static_cast<std::size_t>(read.sounds[1].start + k)]);
    }
    QCOMPARE(second, codes);
}

void ReworkTest::reopenedBankAfterWavFilesShowsItsPathAndNumbers() {
    WindowHarness h;
    const std::vector<std::string> own = wavs(h, {24000});
    const std::string bank = h.dir.file("my bank #1.MID");
    zelktest::writeBank(bank, {zelktest::codeRun(1080), zelktest::codeRun(3000)});
    h.dropFiles({own[0], bank});
    // Each sound of a bank gets its own row, shown as the bank's path and its number within the
    // bank. Numbering starts at #00 whatever row it lands on. The file name contains " #1" itself
    // and ends in .MID, so neither may confuse the path or the file check.
    QCOMPARE(paths(h),
             (QStringList{QString::fromStdString(own[0]), QString::fromStdString(bank + " #00"),
                          QString::fromStdString(bank + " #01")}));
    // Seconds are rounded to hundredths with halves going up: 1080 / 24000 = 0.045 shows as 0.05,
    // and 3000 / 24000 = 0.125 as 0.13.
    QCOMPARE(h.cell(1, 1), QStringLiteral("0.05"));
    QCOMPARE(h.cell(2, 1), QStringLiteral("0.13"));
    // The total is rounded once, from the frame sum: 24000 + 1080 + 3000 = 28080 frames, or 1.17
    // s. Adding up the rounded rows would give 1.18.
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("01.17/50.00[秒]"));
    QCOMPARE(h->file_num_label->text(), QStringLiteral("03/32[ファイル]"));
    // Row 2 is sound 1 of the bank. The source keeps the plain file path and the number apart,
    // without the " #01" that the list shows.
    const zelk::SoundSource& source = h.window().slotSource(2);
    QCOMPARE(source.file, bank);
    QCOMPARE(source.bankSound, 1);
    QCOMPARE(zelk::workingSoundOf(h.window().slotSource(2)).samples.size(), std::size_t{3000});
}

void ReworkTest::refusedBanksChangeNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    QTest::newRow("too many sounds") << "many" << kTooMany;
    QTest::newRow("too long") << "long" << kTooLong;
    QTest::newRow("damaged bank") << "damaged" << kUnsupported;
    QTest::newRow("a .mid that is no bank") << "song" << kUnsupported;
}

void ReworkTest::refusedBanksChangeNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, status);
    WindowHarness h;
    // 30 files of 39,000 frames take 1,170,000, leaving 2 slots and 30,000 frames. Each bank below
    // is measured against exactly that room.
    h.dropFiles(wavs(h, std::vector<std::int64_t>(30, 39000)));
    const std::string bank = h.dir.file("refused.mid");
    if (kind == "many") {
        // Three sounds for two free slots. Their 15 frames would fit easily, so only the slot
        // count can refuse them.
        zelktest::writeBank(bank,
                            {zelktest::codeRun(5), zelktest::codeRun(5), zelktest::codeRun(5)});
    } else if (kind == "long") {
        // Two sounds fit the two free slots, but 5 + 30,000 frames are 5 more than the room left.
        // The first sound would fit alone, so taking in only part of a bank would show up in the
        // rows.
        zelktest::writeBank(bank, {zelktest::codeRun(5), zelktest::codeRun(30000)});
    } else if (kind == "damaged") {
        Bytes bytes = zelktest::bankBytes({zelktest::codeRun(3000)});
        bytes[bytes.size() / 2] = 0x90; // a status byte where only data may stand
        zelktest::writeBytes(bank, bytes);
    } else {
        // A MIDI file with header and track chunks but no sounds of a bank, so neither the
        // extension nor a MIDI header may be enough for acceptance.
        zelktest::writeBytes(bank, {'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    1,
                                    0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0});
    }
    // Taken after the first drop, so the comparison covers 30 filled rows and the one undo step
    // that drop made.
    const std::vector<std::string> before = h.rows();
    const int steps = h.window().undoStack()->count();
    h.dropFiles({bank});
    QCOMPARE(h->message_label->text(), status);
    // The status line gives only the kind of refusal; the tooltip has to begin with the path of
    // the file concerned.
    QVERIFY2(h->message_label->toolTip().startsWith(QString::fromStdString(bank)),
             qPrintable(h->message_label->toolTip()));
    QCOMPARE(h.rows(), before);
    QCOMPARE(h.window().undoStack()->count(), steps);
}

void ReworkTest::altArrowsMoveTheSelectionAndUndoRedoByKey() {
    WindowHarness h;
    const std::vector<std::string> p = wavs(h, {2400, 4800, 7200, 9600});
    h.dropFiles(p);
    const auto name = [&](int k) { return QString::fromStdString(p[static_cast<std::size_t>(k)]); };
    h.clickRow(2);
    QTest::keyClick(h->tv, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(paths(h), (QStringList{name(0), name(2), name(1), name(3)}));
    // The seconds move along with the path: 0.30 is the 7200-frame file that was in row 2.
    QCOMPARE(h.cell(1, 1), QStringLiteral("0.30"));
    QCOMPARE(h->tv->selectionModel()->selectedRows().size(), 1);
    // The selection follows the moved sound. The next Alt+Up depends on it, as there is no new
    // click before it.
    QVERIFY(h->tv->selectionModel()->isRowSelected(1));
    QTest::keyClick(h->tv, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(h->tv, Qt::Key_Up, Qt::AltModifier); // at the top: stays, no step
    QCOMPARE(paths(h), (QStringList{name(2), name(0), name(1), name(3)}));
    QCOMPARE(h.window().undoStack()->count(), 3); // the drop and two moves
    QTest::keyClick(h->tv, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(paths(h), (QStringList{name(0), name(2), name(1), name(3)}));

    QTest::keyClick(h->tv, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(paths(h), (QStringList{name(2), name(0), name(1), name(3)}));
    QCOMPARE(h->message_label->text(), QStringLiteral("移動を元に戻しました。"));
    QTest::keyClick(h->tv, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(paths(h), (QStringList{name(0), name(2), name(1), name(3)}));
    QCOMPARE(h->message_label->text(), QStringLiteral("移動をやり直しました。"));
    QTest::keyClick(h->tv, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(h->tv, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(paths(h), (QStringList{name(0), name(2), name(1), name(3)}));

    // Delete, then undo it: the sound comes back to its place, selected.
    QTest::keyClick(h->tv, Qt::Key_Delete);
    // No row was clicked since the first move, so the Delete key relies on undo and redo having
    // left the moved sound selected.
    QCOMPARE(h->slotTable().file_total_number(), 3);
    QTest::keyClick(h->tv, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(h->message_label->text(), QStringLiteral("削除を元に戻しました。"));
    QCOMPARE(paths(h), (QStringList{name(0), name(2), name(1), name(3)}));
    QCOMPARE(h->file_num_label->text(), QStringLiteral("04/32[ファイル]"));
    // Undo works from anywhere in the window, not only on the list.
    h->chkbox_isApplyGain->setFocus();
    QTest::keyClick(h->chkbox_isApplyGain, Qt::Key_Z, Qt::ControlModifier);
    // With the deletion already undone, this takes back the Alt+Down, the next older step.
    QCOMPARE(paths(h), (QStringList{name(2), name(0), name(1), name(3)}));
}

void ReworkTest::menuEntriesMoveDeleteUndoAndRedo() {
    WindowHarness h;
    const std::vector<std::string> p = wavs(h, {2400, 4800, 7200});
    h.dropFiles(p);
    const auto name = [&](int k) { return QString::fromStdString(p[static_cast<std::size_t>(k)]); };
    h.clickRow(0);
    chooseInMenu(h, 0, QStringLiteral("下へ移動"));
    QCOMPARE(paths(h), (QStringList{name(1), name(0), name(2)}));
    // The sound moved down is now in row 1, so the menu is opened there.
    chooseInMenu(h, 1, QStringLiteral("上へ移動"));
    QCOMPARE(paths(h), (QStringList{name(0), name(1), name(2)}));
    chooseInMenu(h, 0, QStringLiteral("元に戻す"));
    QCOMPARE(paths(h), (QStringList{name(1), name(0), name(2)}));
    chooseInMenu(h, 0, QStringLiteral("やり直す"));
    QCOMPARE(paths(h), (QStringList{name(0), name(1), name(2)}));
    chooseInMenu(h, 0, QStringLiteral("全て削除"));
    QCOMPARE(h->slotTable().file_total_number(), 0);
    QVERIFY(h->front_mes_label->isVisible());
    // Row 0 can still be clicked in an empty list, because the view keeps its numbered rows when
    // no slot is filled.
    chooseInMenu(h, 0, QStringLiteral("元に戻す"));
    QCOMPARE(h->message_label->text(), QStringLiteral("全て削除を元に戻しました。"));
    QCOMPARE(paths(h), (QStringList{name(0), name(1), name(2)}));
    QVERIFY(!h->front_mes_label->isVisible());
    QVERIFY(h->save_button->isEnabled());
}

void ReworkTest::menuEntriesAreDisabledWhenTheyCannotAct() {
    WindowHarness h;
    // The entries that change the list; the others have tests of their own.
    const QStringList listEntries = {"削除",     "全て削除", "上へ移動",
                                     "下へ移動", "元に戻す", "やり直す"};
    // Collects the entries in menu order, so the comparisons below also fix the order in which
    // these entries stand in the menu.
    const auto enabled = [&] {
        QStringList on;
        for (const QAction* action : h->rmenu->actions()) {
            if (listEntries.contains(action->text()) && action->isEnabled()) {
                on.push_back(action->text());
            }
        }
        return on;
    };
    QCOMPARE(enabled(), QStringList{});
    h.dropFiles(wavs(h, {2400, 4800}));
    // Nothing is selected after a drop, so deleting and moving a selection are off, while the drop
    // itself can be undone.
    QCOMPARE(enabled(), (QStringList{"全て削除", "元に戻す"}));
    h.clickRow(0);
    QCOMPARE(enabled(), (QStringList{"削除", "全て削除", "下へ移動", "元に戻す"}));
    h.clickRow(1);
    // Row 1 is the last occupied slot though not the last row. Moving down is off because a sound
    // may not leave a gap in the list.
    QCOMPARE(enabled(), (QStringList{"削除", "全て削除", "上へ移動", "元に戻す"}));
    QTest::keyClick(h->tv, Qt::Key_Z, Qt::ControlModifier);
    // Undoing the only drop empties the list, which leaves nothing to delete, move or undo.
    QCOMPARE(enabled(), (QStringList{"やり直す"}));
}

void ReworkTest::menuOpensByKeyAndOverTheEmptyListText() {
    WindowHarness h;
    // Over the "drag files here" text of the empty list.
    QVERIFY(h->front_mes_label->isVisible());
    const QPoint overText =
        h->tv->viewport()->mapFrom(h->tv, h->front_mes_label->geometry().center());
    // No child widget that takes the mouse lies at this point, so a real click on the text would
    // reach the viewport, just where the click below is sent.
    QCOMPARE(h->tv->viewport()->childAt(overText), nullptr);
    WindowHarness::rightClick(h->tv->viewport(), overText);
    QTRY_VERIFY(h->rmenu->isVisible());
    h->rmenu->hide();

    h.dropFiles(wavs(h, {2400, 4800}));
    h.clickRow(1);
    QTest::keyClick(h->tv, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(h->rmenu->isVisible());
    // The menu's position is global and the row's rectangle is in viewport coordinates, hence the
    // mapping. The rectangle spans columns 0 to 2, so any place along the row will do.
    QVERIFY(h->tv->visualRect(h->tv->model()->index(1, 0))
                .united(h->tv->visualRect(h->tv->model()->index(1, 2)))
                .contains(h->tv->viewport()->mapFromGlobal(h->rmenu->pos())));
    h->rmenu->hide();
    // The Menu key: the window system sends a context-menu event of the keyboard; the menu
    // opens at the current row, as with Shift+F10.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            h->tv->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(h->tv, &byKey);
    QTRY_VERIFY(h->rmenu->isVisible());
    QCOMPARE(h->tv->indexAt(h->tv->viewport()->mapFromGlobal(h->rmenu->pos())).row(), 1);
    h->rmenu->hide();
}

void ReworkTest::rowsDroppedWithinTheListMoveThere() {
    WindowHarness h;
    const std::vector<std::string> p = wavs(h, {2400, 4800, 7200, 9600});
    h.dropFiles(p);
    const auto name = [&](int k) { return QString::fromStdString(p[static_cast<std::size_t>(k)]); };
    // What the list reports when rows 0 and 2 are dragged below row 3.
    h.window().move_items({0, 2}, 4);
    // The target 4 counts rows as they were before the move. Rows 1 and 3 close up, then 0 and 2
    // follow in their old order and end in rows 2 and 3.
    QCOMPARE(paths(h), (QStringList{name(1), name(3), name(0), name(2)}));
    QCOMPARE(h->tv->selectionModel()->selectedRows().size(), 2);
    QVERIFY(h->tv->selectionModel()->isRowSelected(2) && h->tv->selectionModel()->isRowSelected(3));
    QTest::keyClick(h->tv, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(paths(h), (QStringList{name(0), name(1), name(2), name(3)}));
    // Files dragged in from outside are still a drop of files, also onto the rows.
    QVERIFY(h.dropFiles({p[0]}));
    // The same file is accepted a second time and gets a slot of its own: 4 + 1 = 5.
    QCOMPARE(h->slotTable().file_total_number(), 5);
}

void ReworkTest::undoAndRedoEveryKindOfStep() {
    WindowHarness h;
    const std::vector<std::string> p = wavs(h, {2400, 4800});
    const std::string bank = h.dir.file("b.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(720)});
    QUndoStack* stack = h.window().undoStack();
    // states[k] holds the rows after k steps: empty, two WAV files, the bank added, its sound
    // moved up, the first row deleted. Undo and redo below are checked against these.
    std::vector<std::vector<std::string>> states{h.rows()};
    h.dropFiles(p);
    states.push_back(h.rows());
    h.dropFiles({bank});
    states.push_back(h.rows());
    h.clickRow(2);
    QTest::keyClick(h->tv, Qt::Key_Up, Qt::AltModifier);
    states.push_back(h.rows());
    h.clickRow(0);
    QTest::keyClick(h->tv, Qt::Key_Delete);
    states.push_back(h.rows());
    h.dropFiles({h.dir.file("missing.wav")}); // refused: no step
    // Two drops, one move and one deletion. The loops below count on exactly these four steps.
    QCOMPARE(stack->count(), 4);
    for (int k = 3; k >= 0; --k) {
        QTest::keyClick(h->tv, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.rows(), states[static_cast<std::size_t>(k)]);
    }
    QVERIFY(h->front_mes_label->isVisible());
    QCOMPARE(h->file_num_label->text(), QStringLiteral("00/32[ファイル]"));
    QCOMPARE(h->message_label->text(), QStringLiteral("ファイルの追加を元に戻しました。"));
    // Goes forward again from the empty list. The last step repeated is the deletion, which the
    // status text after the loop names.
    for (int k = 1; k <= 4; ++k) {
        QTest::keyClick(h->tv, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(h.rows(), states[static_cast<std::size_t>(k)]);
    }
    QCOMPARE(h->message_label->text(), QStringLiteral("削除をやり直しました。"));
}

void ReworkTest::ctrlOOpensTheSameIntakeAsADrop() {
    WindowHarness h;
    const std::vector<std::string> p = wavs(h, {2400});
    const std::string bank = h.dir.file("b.mid");
    zelktest::writeBank(bank, {zelktest::codeRun(720), zelktest::codeRun(10)});
    h.openAnswer = {QString::fromStdString(p[0]), QString::fromStdString(bank),
                    QString::fromStdString(h.dir.file("x.txt"))};
    // The key goes to the title label, not the list, so the shortcut has to work from elsewhere in
    // the window.
    QTest::keyClick(h->title_label, Qt::Key_O, Qt::ControlModifier);
    // This intake was not started through dropFiles, so the test waits for it itself before
    // reading the rows.
    QVERIFY(zelktest::waitForIntake(h.window()));
    QCOMPARE(h.openDialogCalls, 1);
    // One WAV file and the bank's two sounds come in although x.txt is refused. The refusal
    // decides the status line, and the whole choice makes a single undo step.
    QCOMPARE(h->slotTable().file_total_number(), 3);
    QCOMPARE(h->message_label->text(), kUnsupported);
    QCOMPARE(h.window().undoStack()->count(), 1);
    // Cancelled: nothing happens.
    h.openAnswer = {};
    QTest::keyClick(h->tv, Qt::Key_O, Qt::ControlModifier);
    // The dialog did open again, but the old refusal stays in the status line: a cancelled dialog
    // does not count as an intake that refused nothing, which would show kAdded.
    QCOMPARE(h.openDialogCalls, 2);
    QCOMPARE(h->slotTable().file_total_number(), 3);
    QCOMPARE(h->message_label->text(), kUnsupported);
}

// The test class is declared in this source file, so the moc output has to be included here, after
// the class, for its slots to be linked in.
ZELK_WINDOW_TEST_MAIN(ReworkTest)
#include "test_window_rework.moc"
