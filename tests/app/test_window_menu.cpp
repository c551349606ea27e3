// The menu bar a first-timer looks for: every command there, named, with its key, the same
// action as the list's menu; the main window's keys in its other windows; the row under the
// pointer as what the list's menu acts on; the about box and the usage window.
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "shaping/batch_edit_dialog.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUndoStack>
#include <filesystem>

using zelktest::WindowHarness;

namespace {

// The lookup goes by object name, so the bar must keep the name "menubar". barMenu calls through
// the result without checking it for null.
QMenuBar* menuBar(WindowHarness& h) {
    return h.window().findChild<QMenuBar*>(QStringLiteral("menubar"));
}

// Searches below the bar only, so a menu counts as the bar's when it is owned by it. A name that
// is not found gives null.
QMenu* barMenu(WindowHarness& h, const QString& name) {
    return menuBar(h)->findChild<QMenu*>(name);
}

// Searches the whole window at any depth, so it does not matter which widget owns the action. Most
// callers use the result at once, so the name must be an existing one.
QAction* action(WindowHarness& h, const QString& name) {
    return h.window().findChild<QAction*>(name);
}

/// Every action the list's context menu holds, its submenus' included.
QList<QAction*> contextMenuActions(WindowHarness& h) {
    // These are the direct entries only; a submenu shows up here as the single action that opens
    // it, not as its contents.
    QList<QAction*> all = h->rmenu->actions();
    // findChildren goes down to any depth, so a submenu within a submenu is gathered too. It
    // follows ownership: a menu that is shown here but belongs to another parent would be left
    // out.
    for (QMenu* sub : h->rmenu->findChildren<QMenu*>()) {
        all << sub->actions();
    }
    return all;
}

} // namespace

// Qt Test runs each private slot as one test. Every test builds its own WindowHarness, so no list,
// choice or undo step passes from one to the next.
class MenuTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this with the test of the same name less "_data" and runs that test once for
    // each row added here, so the two names must change together.
    void everyEntryIsThereNamedWithItsKey_data();
    void everyEntryIsThereNamedWithItsKey();
    void theBarSitsAboveTheWindowAsItWas();
    void entriesAreEnabledWhenTheyCanAct();
    void theListsKeysWorkInThePreviewWindow();
    void theListsKeysWorkInTheBatchEditWindow();
    void aRightClickChoosesTheRowUnderThePointer();
    void aRightClickOnAnEmptyRowLeavesNothingToDelete();
    void aFileOverFiftySecondsSaysSo();
    void aRowKeepsItsHeightWhenItsEditMarkAppears();
    void theAboutBoxNamesVersionLicenceAndLibraries();
    void theUsageWindowShowsTheGuide();
};

void MenuTest::everyEntryIsThereNamedWithItsKey_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("key"); // empty for none
    // The action's name also names the row, so a failure says which command broke. The texts are
    // read as UTF-8 because they are Japanese, while the object names are plain ASCII. Leaving out
    // the key gives an empty sequence, which the test takes as "has no shortcut at all".
    const auto add = [](const char* menu, const char* name, const char* text,
                        const QKeySequence& key = {}) {
        QTest::newRow(name) << QString::fromLatin1(menu) << QString::fromLatin1(name)
                            << QString::fromUtf8(text) << key;
    };
    add("menubar_file", "action_new", "新規", QKeySequence(Qt::CTRL | Qt::Key_N));
    add("menubar_file", "action_open", "開く…", QKeySequence(Qt::CTRL | Qt::Key_O));
    add("menubar_file", "action_save", "保存", QKeySequence(Qt::CTRL | Qt::Key_S));
    add("menubar_file", "action_save_as", "名前を付けて保存…",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    add("menubar_file", "action_export", "MIDIファイルを出力…", QKeySequence(Qt::CTRL | Qt::Key_E));
    add("menubar_file", "action_send", "シンセへ送信…", QKeySequence(Qt::CTRL | Qt::Key_Return));
    add("menubar_file", "action_quit", "ZelkSampleConvを終了", QKeySequence(Qt::CTRL | Qt::Key_Q));
    add("menubar_edit", "action_undo", "元に戻す", QKeySequence(Qt::CTRL | Qt::Key_Z));
    add("menubar_edit", "action_redo", "やり直す", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    add("menubar_edit", "action_delete", "削除", QKeySequence(Qt::Key_Delete));
    add("menubar_edit", "action_delete_all", "全て削除");
    add("menubar_edit", "action_move_up", "上へ移動", QKeySequence(Qt::ALT | Qt::Key_Up));
    add("menubar_edit", "action_move_down", "下へ移動", QKeySequence(Qt::ALT | Qt::Key_Down));
    add("menubar_edit", "action_batch_edit", "選択した音声を編集…");
    add("menubar_edit", "action_trim_silence", "無音を詰める");
    add("menubar_edit", "action_reset_edits", "編集をリセット");
    add("menubar_edit", "action_relink", "ファイルを探す…");
    add("menubar_sound", "action_open_preview", "試聴…", QKeySequence(Qt::Key_Return));
    add("menubar_sound", "action_play_held", "登録される音を再生", QKeySequence(Qt::Key_Space));
    add("menubar_sound", "action_play_converted", "圧縮前の音を再生",
        QKeySequence(Qt::SHIFT | Qt::Key_Space));
    add("menubar_sound", "action_stop_playback", "再生を停止", QKeySequence(Qt::Key_Escape));
    add("menubar_sound", "action_record", "録音…", QKeySequence(Qt::CTRL | Qt::Key_R));
    add("menubar_help", "action_usage", "使い方", QKeySequence(Qt::Key_F1));
    add("menubar_help", "action_about", "バージョン情報");
}

// Each entry of the bar is the window's one action for its command: the list's menu holds the
// very same one, so that the two can never disagree on what is enabled.
void MenuTest::everyEntryIsThereNamedWithItsKey() {
    QFETCH(QString, menu);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, key);
    WindowHarness h;
    QMenu* bar = barMenu(h, menu);
    QVERIFY(bar != nullptr);
    QAction* entry = action(h, name);
    QVERIFY(entry != nullptr);
    // The action is compared by pointer, so a second action with the same text and key in this
    // menu would not pass.
    QVERIFY(bar->actions().contains(entry));
    QCOMPARE(entry->text(), text);
    // The whole list is checked here, not just the first key, so a command shown without a key
    // cannot have a hidden one either.
    if (key.isEmpty()) {
        QVERIFY(entry->shortcuts().isEmpty());
    } else {
        // shortcut() is the first key of the action's list. Further keys on the same action are
        // allowed and do not fail the test.
        QCOMPARE(entry->shortcut(), key); // the one the menu shows
    }
    const bool inListMenu = contextMenuActions(h).contains(entry);
    // The commands that only the bar offers. A new entry that is not in the list's menu must be
    // added here as well as to the data rows.
    const bool barOnly =
        QStringList{"action_export",       "action_quit",      "action_usage",
                    "action_about",        "action_play_held", "action_play_converted",
                    "action_stop_playback"}
            .contains(name);
    // Checks both directions. For action_export, barOnly is true, so it must be absent from the
    // list's menu; for action_save it is false, so it must be there.
    QCOMPARE(inListMenu, !barOnly);
}

void MenuTest::theBarSitsAboveTheWindowAsItWas() {
    WindowHarness h;
    QMenuBar* bar = menuBar(h);
    // QLayout::menuBar() returns a QWidget*, and QCOMPARE wants both sides of the same type, hence
    // the cast.
    QCOMPARE(h.window().layout()->menuBar(), static_cast<QWidget*>(bar));
    QCOMPARE(bar->geometry().top(), 0);
    QCOMPARE(h->frame_title->geometry().top(), bar->height());
    // The bar's height is added to the window and not taken from the 900 by 400 of content: a bar
    // 22 pixels high gives 422. It is measured, not written down, because it depends on the font
    // and style.
    QCOMPARE(h->root->size(), QSize(900, 400 + bar->height()));
    QStringList titles;
    for (QAction* menu : bar->actions()) {
        titles << menu->text();
    }
    // Compares the whole list, so an added, missing or reordered menu fails.
    QCOMPARE(titles, (QStringList{"ファイル", "編集", "音声", "表示", "ヘルプ"}));
    // The submenus shared with the list's menu: one language ticked, one list of projects.
    QMenu* file = barMenu(h, "menubar_file");
    // Looked up below the list's menu, which owns it. Finding its menuAction() in the view menu
    // then proves that both places open the same QMenu, not two alike.
    QMenu* language = h->rmenu->findChild<QMenu*>(QStringLiteral("rmenu_language"));
    QVERIFY(barMenu(h, "menubar_view")->actions().contains(language->menuAction()));
    bool recentShown = false;
    for (QAction* entry : file->actions()) {
        // The title alone is not enough: the entry must also open a submenu.
        recentShown = recentShown || (entry->menu() != nullptr &&
                                      entry->text() == QStringLiteral("最近使ったファイル"));
    }
    QVERIFY(recentShown);
}

void MenuTest::entriesAreEnabledWhenTheyCanAct() {
    WindowHarness h;
    // Looks the action up on each call and reads its state at that moment, so the same lambda
    // serves before and after the list changes.
    const auto enabled = [&h](const char* name) {
        return action(h, QString::fromLatin1(name))->isEnabled();
    };
    // An empty list: nothing to export, delete or listen to; the project and help are there.
    for (const char* name : {"action_export", "action_send", "action_delete", "action_undo",
                             "action_open_preview", "action_batch_edit", "action_trim_silence"}) {
        // The name is passed as the message, since the line number alone would not tell which
        // entry of the loop failed.
        QVERIFY2(!enabled(name), name);
    }
    for (const char* name : {"action_new", "action_open", "action_save", "action_quit",
                             "action_record", "action_usage", "action_about"}) {
        QVERIFY2(enabled(name), name);
    }
    // The drop is itself an undoable step, which is why action_undo is expected to be enabled
    // below though nothing has been edited.
    h.dropSines({2400, 4800});
    h.clickRow(0);
    for (const char* name : {"action_export", "action_send", "action_delete", "action_undo",
                             "action_open_preview", "action_trim_silence", "action_move_down"}) {
        QVERIFY2(enabled(name), name);
    }
    // With one row chosen there is nothing to batch, and row 0 has no row above it to move to. Row
    // 1 below it is why action_move_down was enabled.
    QVERIFY(!enabled("action_batch_edit") && !enabled("action_move_up"));
    h.clickRow(1, Qt::ControlModifier);
    QVERIFY(enabled("action_batch_edit"));
    // While the export runs, its entry waits as the button does.
    h.saveAnswer = QString::fromStdString(h.dir.file("bank.mid"));
    action(h, "action_export")->trigger();
    // The export goes on after trigger() returns, so both the file and the entry's state are
    // looked at only once it has ended.
    QVERIFY(zelktest::waitForExport(h.window()));
    QVERIFY(std::filesystem::exists(h.dir.file("bank.mid")));
    QVERIFY(enabled("action_export"));
}

// Ctrl+S, Ctrl+Z, Ctrl+O and Ctrl+R typed in the preview window, a field having the focus, do
// what they do in the main window; the field keeps the characters typed in it.
void MenuTest::theListsKeysWorkInThePreviewWindow() {
    WindowHarness h;
    h.dropSines({24000});
    h.clickRow(0);
    h.window().preview().openPreview();
    zelk::app::PreviewWindow& preview = h.window().preview().previewWindow();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    auto* field = preview.findChild<QDoubleSpinBox*>(QStringLiteral("preview_fade_in"));
    QVERIFY(field != nullptr);
    QApplication::setActiveWindow(&preview);
    // Eight pixels from the left edge lands in the text part of the spin box, away from its step
    // buttons, so the click gives focus without changing the value.
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(8, field->height() / 2));
    // Selected first so that the typed 50 replaces what the field shows instead of being inserted
    // into it. Return then commits it as an edit of row 0.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("50"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(h->slotTable().row(0).source.edits.fadeInMs, 50.0);

    const std::string project = h.dir.file("set.zsc");
    h.projectSaveAnswer = QString::fromStdString(project);
    QTest::keySequence(field, QKeySequence(Qt::CTRL | Qt::Key_S));
    // Saving may still be under way when the key returns, so this waits for the file to exist and
    // for the project to be idle again.
    QTRY_VERIFY(std::filesystem::exists(project) && !h.window().project().isBusy());
    // Exactly one dialog: the key must not be handled by both windows.
    QCOMPARE(h.projectSaveDialogCalls, 1);

    QTest::keySequence(field, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // A text field has an undo of its own on Ctrl+Z. Reading the slot's edits, not the field's
    // text, shows that the list's undo took the key: the fade goes from 50 back to 0.
    QCOMPARE(h->slotTable().row(0).source.edits.fadeInMs, 0.0);

    // Counted from here, so that only the dialog opened by this key is measured.
    const int opens = h.openDialogCalls;
    QTest::keySequence(field, QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(h.openDialogCalls, opens + 1);

    QTest::keySequence(field, QKeySequence(Qt::CTRL | Qt::Key_R));
    QTRY_VERIFY(h.window().findChild<QWidget*>(QStringLiteral("recordDialog")) != nullptr);
}

void MenuTest::theListsKeysWorkInTheBatchEditWindow() {
    WindowHarness h;
    h.dropSines({2400, 4800});
    h.clickRow(0);
    // The second row is needed, as action_batch_edit is disabled with only one chosen.
    h.clickRow(1, Qt::ControlModifier);
    action(h, "action_batch_edit")->trigger();
    zelk::app::BatchEditDialog* dialog = h.window().batchEditDialog();
    QVERIFY(dialog != nullptr);
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // focusWidget() is null when no child of the dialog has been given the focus; the keys then go
    // to the dialog itself.
    QWidget* focused = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    const std::string project = h.dir.file("batch.zsc");
    h.projectSaveAnswer = QString::fromStdString(project);
    QTest::keySequence(focused, QKeySequence(Qt::CTRL | Qt::Key_S));
    QTRY_VERIFY2(std::filesystem::exists(project) && !h.window().project().isBusy(),
                 qPrintable(h->message_label->text()));
    QTest::keySequence(focused, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Nothing was applied in the dialog, so the newest step is the drop. One undo removes both
    // sounds, since they came in as one step.
    QCOMPARE(h->slotTable().file_total_number(), 0); // the drop undone
}

// A right-click on row 02, with row 00 chosen, then 削除: row 02 goes, as the pointer showed.
// A right-click on a chosen row keeps the whole choice.
void MenuTest::aRightClickChoosesTheRowUnderThePointer() {
    WindowHarness h;
    const std::vector<std::string> files = h.dropSines({2400, 4800, 7200});
    h.clickRow(0);
    // visualRect gives viewport coordinates, which is why the clicks are sent to the viewport and
    // not to the table.
    const auto rowCentre = [&h](int row) {
        return h->tv->visualRect(h->tv->model()->index(row, 1)).center();
    };
    WindowHarness::rightClick(h->tv->viewport(), rowCentre(2));
    QTRY_VERIFY(h->rmenu->isVisible());
    QCOMPARE(h.window().selectedSlots(), QList<int>{2});
    // Triggered directly and not by clicking the entry, so the menu stays open and is hidden by
    // hand on the next line.
    action(h, "action_delete")->trigger();
    h->rmenu->hide();
    QCOMPARE(h->slotTable().file_total_number(), 2);
    // Had the earlier choice been acted on, files[1] and files[2] would be left instead.
    QCOMPARE(h->slotTable().paths(), (std::vector<std::string>{files[0], files[1]}));

    h.clickRow(0);
    h.clickRow(1, Qt::ControlModifier);
    WindowHarness::rightClick(h->tv->viewport(), rowCentre(1));
    QTRY_VERIFY(h->rmenu->isVisible());
    QCOMPARE(h.window().selectedSlots(), (QList<int>{0, 1}));
    h->rmenu->hide();
}

void MenuTest::aRightClickOnAnEmptyRowLeavesNothingToDelete() {
    WindowHarness h;
    h.dropSines({2400, 4800});
    h.clickRow(0);
    // The table has more rows than there are sounds: row 5 can be clicked but holds nothing. The
    // click must also drop the choice of row 0, or 削除 would act on a row the pointer is not on.
    WindowHarness::rightClick(h->tv->viewport(),
                              h->tv->visualRect(h->tv->model()->index(5, 1)).center());
    QTRY_VERIFY(h->rmenu->isVisible());
    QVERIFY(h.window().selectedSlots().isEmpty());
    QVERIFY(!action(h, "action_delete")->isEnabled());
    h->rmenu->hide();
    QCOMPARE(h->slotTable().file_total_number(), 2);
}

// A file the tool reads well but longer than 50 s by itself is not "対応外": the status line
// says what is wrong with it.
void MenuTest::aFileOverFiftySecondsSaysSo() {
    WindowHarness h;
    const std::string longOne = h.dir.file("long.wav");
    // 55 seconds at 24000 samples a second, 1,320,000 samples, against a limit of 50 seconds or
    // 1,200,000.
    zelktest::writeSineWav(longOne, 55 * 24000);
    h.dropFiles({longOne});
    QCOMPARE(h->slotTable().file_total_number(), 0);
    QCOMPARE(h->message_label->text(),
             QStringLiteral("音声が50秒を超えています。1つの音声は50秒以内に収めて下さい。"));
    // With a file that is not a sound beside it, the refusal names the formats as before.
    const std::string notes = h.dir.file("notes.txt");
    zelktest::writeSineWav(notes, 10);
    // Seven bytes is less than the 12-byte RIFF/WAVE header, so the file cannot be read as a sound
    // whatever its name.
    std::filesystem::resize_file(notes, 7);
    h.dropFiles({longOne, notes});
    QCOMPARE(h->message_label->text(), zelktest::kUnsupported);
}

void MenuTest::aRowKeepsItsHeightWhenItsEditMarkAppears() {
    WindowHarness h;
    h.dropSines({2400, 4800});
    const auto height = [&h](int row) {
        return h->tv->visualRect(h->tv->model()->index(row, 0)).height();
    };
    const int before = height(0);
    zelk::shaping::SoundEdits faded;
    faded.fadeInMs = 10;
    QVERIFY(h.window().edit_slot(0, faded, QStringLiteral("fade")));
    // Makes sure the mark really is there; without it the height comparison below would prove
    // nothing.
    QVERIFY(!h->tv->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    QCOMPARE(height(0), before);
    // Row 5 is empty, and is held to the same height as a row with a sound.
    QCOMPARE(height(5), before);
}

void MenuTest::theAboutBoxNamesVersionLicenceAndLibraries() {
    WindowHarness h;
    action(h, "action_about")->trigger();
    // This line is reached while the box is still open, so the action must show it without
    // blocking; a box run with exec() would hold the test at trigger().
    auto* box = h.window().findChild<QMessageBox*>(QStringLiteral("about_box"));
    QVERIFY(box != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    const QString text = box->text();
    // The names end in a space so that something must follow them. The version is written out here
    // and has to change with the program's own.
    for (const char* part :
         {"1.0.1", "GPL-3.0-or-later", "Qt ", "libsndfile ", "libsoxr ", "RtMidi "}) {
        QVERIFY2(text.contains(QString::fromLatin1(part)), part);
    }
    // Each library with a version number after its name.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("libsndfile [0-9]+\\.[0-9]+"))),
             qPrintable(text));
    box->close();
}

void MenuTest::theUsageWindowShowsTheGuide() {
    WindowHarness h;
    action(h, "action_usage")->trigger();
    auto* window = h.window().findChild<QDialog*>(QStringLiteral("usage_window"));
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString guide = window->findChild<QTextBrowser*>()->toPlainText();
    QVERIFY2(guide.startsWith(QStringLiteral("The window")), qPrintable(guide.left(80)));
    QVERIFY(guide.contains(QStringLiteral("Ctrl+O")));
    // The line break makes this look for the words at the end of a line, as a heading has them; a
    // sentence that mentions the command line in passing does not fail.
    QVERIFY(!guide.contains(QStringLiteral("Command line\n")));
    // Asked again, the same window comes forward.
    action(h, "action_usage")->trigger();
    QCOMPARE(h.window().findChildren<QDialog*>(QStringLiteral("usage_window")).size(), 1);
    window->close();
}

ZELK_WINDOW_TEST_MAIN(MenuTest)
#include "test_window_menu.moc"
