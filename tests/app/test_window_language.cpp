// The window's language: Japanese (its own) for a Japanese desktop or the C locale, English for
// any other; the list menu's choice overriding it at once in every open window; and no Japanese
// left anywhere the English window goes: its refusals, its other windows, its questions.
#include "core/encoder/bank_build.hpp"
#include "list/relink_controller.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_window.hpp"
#include "project/project_controller.hpp"
#include "project/project_texts.hpp"
#include "project/recovery_offer.hpp"
#include "project/unsaved_question.hpp"
#include "send/send_dialog.hpp"
#include "shaping/batch_edit_dialog.hpp"
#include "text_walk.hpp"
#include "ui_language.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"
#include "window_texts.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

using zelk::app::UiLanguage;
using zelk::app::UiLanguageChoice;
using zelktest::hasJapanese;
using zelktest::japaneseTexts;
using zelktest::shownTexts;
using zelktest::TempDir;
using zelktest::WindowHarness;

// Puts the application in one language, walks the texts of live windows and fails on Japanese left
// in English ones, or on texts that differ from a list taken earlier. Most tests set the language
// first and build their own harness after it, so the windows are made in that language; the
// switching tests trigger the language menu with windows already open and poll until the change
// arrives. The language belongs to the whole application, not to a harness, so cleanup() resets it
// between tests. The two metatype declarations let the data tables carry the enums.
Q_DECLARE_METATYPE(UiLanguageChoice)
Q_DECLARE_METATYPE(UiLanguage)

namespace {

// Asks the model, not the header widget, so the result has one text per column in the model's
// order. That makes two calls comparable as whole lists, before and after a change of language.
QStringList headings(QTreeView* list) {
    QStringList texts;
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        texts << list->model()->headerData(column, Qt::Horizontal).toString();
    }
    return texts;
}

/// The list menu's language entries: 0 自動, 1 日本語, 2 English.
QAction* languageEntry(WindowHarness& h, int index) {
    // A missing submenu and an index past the last entry both give a null pointer: value() returns
    // a default where at() would assert.
    QMenu* languages = h->rmenu->findChild<QMenu*>(QStringLiteral("rmenu_language"));
    return languages == nullptr ? nullptr : languages->actions().value(index);
}

/// English as the test's desktop gives it: left to a desktop that gets it by itself, chosen
/// under one that keeps the window Japanese (the C locale, a Japanese desktop).
void speakEnglish() {
    // Resolves Automatic against the real desktop to learn what it gives unaided. A German desktop
    // resolves to English, so the choice stays Automatic and the automatic path itself is tested;
    // the C locale resolves to Japanese, so English is chosen outright.
    const UiLanguage desktops =
        zelk::app::resolveUiLanguage(UiLanguageChoice::Automatic, QLocale::system().uiLanguages());
    zelk::app::applyUiLanguage(desktops == UiLanguage::English ? UiLanguageChoice::Automatic
                                                               : UiLanguageChoice::English);
}

/// The windows the main window opens besides itself, each showing as many of its texts as a
/// still list lets it: the preview on a shaped slot, the send dialog ready to send, the
/// batch-edit dialog, the recording window, the dialog of ファイルを探す.
struct OtherWindows {
    // Pointers only, owned elsewhere: `send` and `relink` by the members below, the others by the
    // main window's side. Declare an OtherWindows after its harness, as the tests do, so that it
    // goes first: the send dialog is given the window's jobs and the relink dialog the window
    // itself. `diag` stands before `send` because members are destroyed in reverse order and the
    // dialog is handed that stream.
    std::map<QString, QWidget*> byName;
    std::ostringstream diag;
    std::unique_ptr<zelk::app::SendDialog> send;
    std::unique_ptr<QFileDialog> relink;
    TempDir emptyFolder; // nothing in it for the file dialog to list while it is compared

    // Gives false at the first step that fails and leaves the verdict to the caller's QVERIFY,
    // since QtTest's own macros return without a value and cannot be used in a function that
    // returns bool. After a false, byName may be only partly filled.
    bool open(WindowHarness& h) {
        if (h.dropSines({24000, 48000, 36000}).empty()) {
            return false;
        }
        // Trim, fades and level are all set so that the preview has something to tell of each. The
        // trim points, 2400 and 21600, lie inside slot 0, which holds the first sine dropped,
        // 24000 long.
        zelk::shaping::SoundEdits shaped;
        shaped.trimStart = 2400;
        shaped.trimEnd = 21600;
        shaped.fadeInMs = 10;
        shaped.fadeOutMs = 40;
        shaped.level = zelk::shaping::Level::Gain;
        shaped.levelDb = -3.0;
        // Must come before the preview is opened below, or the figures waited for could be those
        // of the unshaped sound.
        if (!h.window().edit_slot(0, shaped, QStringLiteral("shape"))) {
            return false;
        }
        // Rows 1 and 0 chosen, row 0 the current one: the preview shows the shaped slot.
        h.clickRow(1);
        h.clickRow(0, Qt::ControlModifier);
        h.window().preview().openPreview();
        auto& preview = h.window().preview().previewWindow();
        auto* figures = preview.findChild<QLabel*>(QStringLiteral("preview_figures_label"));
        // Both conditions are needed: a preview that is not working may simply not have begun, and
        // a figures label with text may still be about to change. The texts are compared later, so
        // they have to be settled here.
        if (!QTest::qWaitFor(
                [&] { return !h.window().preview().isWorking() && !figures->text().isEmpty(); })) {
            return false;
        }
        byName[QStringLiteral("preview")] = &preview;

        // Acts on the two rows chosen above, so the choice must not change in between. The dialog
        // pointer may be null; the loop at the end of open() catches that.
        h.window().findChild<QAction*>(QStringLiteral("action_batch_edit"))->trigger();
        byName[QStringLiteral("batch edit")] = h.window().batchEditDialog();

        // The sources are copied into the snapshot and again into each job it makes. The dialog
        // and its job may outlive this call, so neither may hold a reference to a local here or
        // read the slot table later.
        const std::vector<zelk::SoundSource> sources = h->slotTable().sources();
        const auto snapshot = [sources] {
            return zelk::app::BankJob([sources](std::ostream& out) {
                return zelk::buildBank(sources, zelk::BankOptions{}, out).bytes;
            });
        };
        // Hands the dialog one made-up port, so that it can become ready on a machine with no MIDI
        // device and shows the same port name on each run.
        const auto onePort = [] {
            zelk::midiout::PortList list;
            list.ports.push_back({0, "Synth:in", zelk::midiout::Api::Alsa});
            return list;
        };
        send = std::make_unique<zelk::app::SendDialog>(h.window().jobs(), snapshot, nullptr, diag,
                                                       onePort);
        send->show();
        // Waits for the dialog to finish preparing. Texts collected sooner could change by
        // themselves between two comparisons and look like a fault of the language switch.
        if (!QTest::qWaitFor([this] { return send->isReady(); })) {
            return false;
        }
        byName[QStringLiteral("send")] = send.get();

        h.window().findChild<QAction*>(QStringLiteral("action_record"))->trigger();
        byName[QStringLiteral("recording")] =
            h.window().findChild<QWidget*>(QStringLiteral("recordDialog"));

        relink =
            zelk::app::makeRelinkDialog(&h.window(), QString::fromStdString(emptyFolder.path()));
        relink->show();
        byName[QStringLiteral("relink")] = relink.get();
        // Checks all the windows in one place: a null pointer means that an action opened nothing,
        // and a window not yet exposed may not have laid out or filled its texts.
        for (const auto& [name, window] : byName) {
            if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
                return false;
            }
        }
        return true;
    }
};

/// The message boxes the window asks with, set up as it shows them.
std::vector<std::pair<QString, std::unique_ptr<QMessageBox>>> questions(QWidget* parent,
                                                                        const TempDir& dir) {
    // The boxes are made but not shown, and the caller owns them through the unique_ptrs. The name
    // beside each one only serves the failure message.
    std::vector<std::pair<QString, std::unique_ptr<QMessageBox>>> boxes;
    boxes.emplace_back(QStringLiteral("unsaved, untitled"),
                       zelk::app::makeUnsavedQuestion(parent, QString()));
    boxes.emplace_back(QStringLiteral("unsaved, a project"),
                       zelk::app::makeUnsavedQuestion(parent, QStringLiteral("drums.zsc")));
    zelk::app::LeftSession left;
    left.savedAt = QDateTime::currentDateTime();
    left.soundCount = 3;
    boxes.emplace_back(QStringLiteral("recovery, untitled"),
                       zelk::app::makeRecoveryQuestion(parent, left));
    // The same session is reused with a project path added. The untitled box has to be made before
    // this line, or both recovery boxes would ask about a project and the untitled wording would
    // go unchecked.
    left.projectPath = dir.file("drums.zsc");
    boxes.emplace_back(QStringLiteral("recovery, a project"),
                       zelk::app::makeRecoveryQuestion(parent, left));
    return boxes;
}

} // namespace

// QtTest runs the private slots one by one; a slot ending in _data fills the table for its
// namesake, which then runs once per row. A new test needs only a new private slot.
class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this after each test and each data row, also after a failed one. Without it, a
    // test that ends in English would decide the language in which the next one's windows are
    // built.
    void cleanup() { zelk::app::applyUiLanguage(UiLanguageChoice::Automatic); }

    // The desktop's languages are passed in as a list, so these rows give the same result on
    // whatever desktop the test runs.
    void desktopLanguageDecides_data() {
        QTest::addColumn<UiLanguageChoice>("choice");
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<UiLanguage>("expected");
        const auto automatic = UiLanguageChoice::Automatic;
        QTest::newRow("C") << automatic << QStringList{"C"} << UiLanguage::Japanese;
        QTest::newRow("none") << automatic << QStringList{} << UiLanguage::Japanese;
        QTest::newRow("ja") << automatic << QStringList{"ja"} << UiLanguage::Japanese;
        QTest::newRow("ja-JP") << automatic << QStringList{"ja-JP", "ja"} << UiLanguage::Japanese;
        QTest::newRow("en-US") << automatic << QStringList{"en-US", "en"} << UiLanguage::English;
        QTest::newRow("de-DE") << automatic << QStringList{"de-DE", "de"} << UiLanguage::English;
        // The first language decides: Japanese further down the list does not make the window
        // Japanese. A search through the whole list for "ja" would pass the other rows and fail
        // this one.
        QTest::newRow("fr first, ja second")
            << automatic << QStringList{"fr", "ja"} << UiLanguage::English;
        // In this row and the next the choice goes against what the desktop would give, which
        // proves that the list is not consulted once a language is chosen.
        QTest::newRow("chosen Japanese on English")
            << UiLanguageChoice::Japanese << QStringList{"en-US"} << UiLanguage::Japanese;
        QTest::newRow("chosen English on C")
            << UiLanguageChoice::English << QStringList{"C"} << UiLanguage::English;
    }
    void desktopLanguageDecides() {
        QFETCH(UiLanguageChoice, choice);
        QFETCH(QStringList, desktop);
        QFETCH(UiLanguage, expected);
        QCOMPARE(zelk::app::resolveUiLanguage(choice, desktop), expected);
    }

    void choiceIsKeptInTheSettings() {
        // Each value differs from the one before it, so a store that did nothing could not pass.
        // Automatic comes last on purpose: it is what the settings then hold for the tests that
        // follow.
        for (UiLanguageChoice choice :
             {UiLanguageChoice::English, UiLanguageChoice::Japanese, UiLanguageChoice::Automatic}) {
            zelk::app::storeUiLanguageChoice(choice);
            QCOMPARE(zelk::app::storedUiLanguageChoice(), choice);
        }
    }

    void englishWindowHasNoJapanese() {
        // Applied before the harness exists, so this covers texts written in English from the
        // start; relabelling an open window is a separate path with its own tests.
        zelk::app::applyUiLanguage(UiLanguageChoice::English);
        WindowHarness harness;
        harness.dropSines({24000, 48000});
        const QStringList found = japaneseTexts(&harness.window());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        for (const QString& heading : headings(harness->tv)) {
            QVERIFY2(!hasJapanese(heading), qPrintable(heading));
        }
        QCOMPARE(harness->message_label->text(), QStringLiteral("Files added."));
    }

    // Run by ctest under C.UTF-8 and again under German (test_window_language_de): the choice
    // left Automatic, the desktop's language decides.
    void automaticFollowsTheDesktop() {
        zelk::app::applyUiLanguage(UiLanguageChoice::Automatic);
        WindowHarness harness;
        harness.dropSines({24000});
        const QString first = QLocale::system().uiLanguages().value(0);
        if (first == QLatin1String("C")) {
            // The text constants hold the Japanese wording itself, and translations are looked up
            // from it. A Japanese window therefore shows the constant unchanged.
            QCOMPARE(harness->title_label->text(),
                     QString::fromUtf8(static_cast<const char*>(zelk::app::texts::kTitle)));
            QCOMPARE(harness->message_label->text(), QStringLiteral("ファイルを追加しました。"));
        } else {
            // A Japanese desktop would rightly show Japanese, and the checks below would then
            // blame the window. This stops the test first and names the language that makes it
            // unfit for this run.
            QVERIFY2(!first.startsWith(QLatin1String("ja")), qPrintable(first));
            const QStringList found = japaneseTexts(&harness.window());
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
            QCOMPARE(harness->message_label->text(), QStringLiteral("Files added."));
        }
    }

    // The list menu's choice, made while every other window is open: each writes all its texts
    // in English, and back in Japanese exactly as it showed them first. The main window too,
    // but for its status line, which tells what happened in the language of the time.
    void switchingRelabelsEveryOpenWindow() {
        WindowHarness h;
        OtherWindows others;
        QVERIFY(others.open(h));
        // Collects afresh on each call, which the polling macros below depend on: they evaluate
        // the call again until it matches. Each collected text starts with its widget's name and a
        // space, and that is how the status line is picked out.
        const auto mainTexts = [&h] {
            QStringList texts = shownTexts(&h.window());
            texts.removeIf([](const QString& text) {
                return text.startsWith(QLatin1String("message_label "));
            });
            return texts;
        };
        const QStringList mainJapanese = mainTexts();
        std::map<QString, QStringList> japanese;
        for (const auto& [name, window] : others.byName) {
            japanese[name] = shownTexts(window);
            // Each window must show some Japanese to begin with, or finding none after the switch
            // would prove nothing. It follows that this test needs a desktop on which Automatic
            // gives Japanese.
            QVERIFY2(!japaneseTexts(window).isEmpty(), qPrintable(name));
        }
        languageEntry(h, 2)->trigger();
        for (const auto& [name, window] : others.byName) {
            QTRY_VERIFY2(japaneseTexts(window).isEmpty(),
                         qPrintable(name + QLatin1Char('\n') +
                                    japaneseTexts(window).join(QLatin1Char('\n'))));
        }
        QTRY_VERIFY2(!hasJapanese(mainTexts().join(QLatin1Char('\n'))),
                     qPrintable(mainTexts().join(QLatin1Char('\n'))));
        languageEntry(h, 1)->trigger();
        for (const auto& [name, window] : others.byName) {
            // Compares the whole list, not just its language. A window that comes back in Japanese
            // but loses a figure or a file name while relabelling fails here.
            QTRY_COMPARE(shownTexts(window), japanese[name]);
        }
        QTRY_COMPARE(mainTexts(), mainJapanese);
        // Goes back through the menu because the menu also stores the choice; otherwise 日本語 would
        // remain in the settings after this test.
        languageEntry(h, 0)->trigger();
    }

    // Run under C.UTF-8 and on a Japanese desktop with English chosen, and again under German
    // and English desktops with the choice left to them.
    void everyOtherWindowSpeaksEnglish() {
        speakEnglish();
        WindowHarness h;
        OtherWindows others;
        QVERIFY(others.open(h));
        // Windows are filed by name, so two under the same name would silently become one. Change
        // this figure along with open() when a window is added.
        QCOMPARE(others.byName.size(), std::size_t{5});
        for (const auto& [name, window] : others.byName) {
            const QStringList found = japaneseTexts(window);
            QVERIFY2(found.isEmpty(),
                     qPrintable(name + QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
        }
        // The preview in its other states.
        auto& preview = h.window().preview().previewWindow();
        // Each state is set directly on the preview, with no file or slot behind it. They run in
        // order on one window, so a text left over from an earlier state is checked too. The
        // refused edit is handed its untranslated text, so the preview has to translate it itself.
        const std::vector<std::pair<const char*, std::function<void()>>> states = {
            {"a refused edit", [&] { preview.showEditRefused(zelk::app::texts::kStatusTooLong); }},
            {"a bank's sound", [&] { preview.showEdits(0, {}, 24000, true); }},
            {"an empty slot", [&] { preview.showEmptySlot(5); }},
            {"an unreadable file",
             [&] { preview.showUnreadable(1, QString::fromStdString(h.dir.file("b.wav"))); }},
            {"no slot", [&] { preview.showNothing(); }},
        };
        for (const auto& [state, show] : states) {
            // The texts are read straight after the call, without polling, so a show function has
            // to write them before it returns.
            show();
            const QStringList found = japaneseTexts(&preview);
            QVERIFY2(found.isEmpty(),
                     qPrintable(QLatin1String(state) + '\n' + found.join(QLatin1Char('\n'))));
        }
    }

    void questionsSpeakEnglish() {
        speakEnglish();
        WindowHarness h;
        for (const auto& [name, box] : questions(&h.window(), h.dir)) {
            // show() returns at once, where exec() would wait for an answer that nobody gives.
            box->show();
            const QStringList found = japaneseTexts(box.get());
            QVERIFY2(found.isEmpty(),
                     qPrintable(name + QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
            // An empty box holds no Japanese either, so the check above would pass on it; text and
            // buttons must both be there.
            QVERIFY2(!box->text().isEmpty() && !box->buttons().isEmpty(), qPrintable(name));
        }
    }

    // The context menu with every entry it may offer and its submenus, each shown.
    void contextMenusSpeakEnglish() {
        speakEnglish();
        WindowHarness h;
        h.dropSines({24000, 24000});
        h.clickRow(0);
        h.clickRow(1, Qt::ControlModifier);
        h.window().right_click_menu_show(h->tv->viewport()->mapToGlobal(QPoint(5, 5)));
        QList<QMenu*> menus{h->rmenu};
        // findChildren() searches recursively, so a submenu inside a submenu is included as well.
        menus << h->rmenu->findChildren<QMenu*>();
        QVERIFY(menus.size() >= 3); // ファイル, its recent projects, 表示言語
        for (QMenu* menu : menus) {
            // popup() does not block, unlike exec(). Actually showing the menu lets anything it
            // fills in on opening be checked too.
            menu->popup(QPoint(0, 0));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QVERIFY(!menu->actions().isEmpty());
            for (QAction* entry : menu->actions()) {
                QVERIFY2(entry->isSeparator() || !entry->text().isEmpty(),
                         qPrintable(menu->objectName()));
                QVERIFY2(!hasJapanese(entry->text()), qPrintable(entry->text()));
                QVERIFY2(!hasJapanese(entry->toolTip()), qPrintable(entry->toolTip()));
            }
            menu->hide();
        }
        // Looked up in the window by name, so they are checked whether or not the menu offered
        // them for this choice of rows.
        for (const char* name : {"action_batch_edit", "action_record", "action_relink"}) {
            auto* entry = h.window().findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(entry != nullptr && !hasJapanese(entry->text()), name);
        }
    }

    // The menu bar, each of its menus shown, the about box and the usage window; and the bar
    // relabelled by a change of language made while they are open.
    void menuBarAndHelpSpeakEnglish() {
        speakEnglish();
        WindowHarness h;
        auto* bar = h.window().findChild<QMenuBar*>(QStringLiteral("menubar"));
        QVERIFY(bar != nullptr);
        QStringList titles;
        // The titles are gathered here and compared as one list after the loop, so a menu missing,
        // added or moved fails as surely as one left untranslated. Each title is expected to carry
        // a menu.
        for (QAction* title : bar->actions()) {
            titles << title->text();
            QMenu* menu = title->menu();
            menu->popup(QPoint(0, 0));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            for (QAction* entry : menu->actions()) {
                QVERIFY2(entry->isSeparator() || !entry->text().isEmpty(),
                         qPrintable(menu->objectName()));
                QVERIFY2(!hasJapanese(entry->text()), qPrintable(entry->text()));
            }
            menu->hide();
        }
        QCOMPARE(titles, (QStringList{"File", "Edit", "Sound", "View", "Help"}));
        h.window().findChild<QAction*>(QStringLiteral("action_about"))->trigger();
        h.window().findChild<QAction*>(QStringLiteral("action_usage"))->trigger();
        for (const char* name : {"about_box", "usage_window"}) {
            auto* window = h.window().findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(window != nullptr && QTest::qWaitForWindowExposed(window), name);
            const QStringList found = japaneseTexts(window);
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        }
        // A positive check beside the search for Japanese: it fails if the about box opens without
        // its licence text.
        QVERIFY(h.window()
                    .findChild<QMessageBox*>(QStringLiteral("about_box"))
                    ->text()
                    .contains(QStringLiteral("License")));
        // Neither window is closed first, so the about box's text has to change in place.
        // Reopening it would hide a box that is only translated when it is made.
        languageEntry(h, 1)->trigger(); // 日本語, with both open
        QTRY_COMPARE(bar->actions().value(0)->text(), QStringLiteral("ファイル"));
        QTRY_VERIFY(
            hasJapanese(h.window().findChild<QMessageBox*>(QStringLiteral("about_box"))->text()));
        languageEntry(h, 0)->trigger();
    }

    void refusalsSpeakEnglish_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QByteArray>("status"); // the refusal's text, untranslated
        using namespace zelk::app::texts;
        // The first two rows expect the same text: a WAV that cannot be read is refused in the
        // same words as a file of another kind. Each name must match a branch of the test below;
        // one that matches none falls into its last branch, the project with a sound gone.
        const std::pair<const char*, const char*> refusals[] = {
            {"unsupported file", kStatusUnsupported},
            {"unreadable WAV", kStatusUnsupported},
            {"too many files", kStatusTooMany},
            {"too long", kStatusTooLong},
            {"export cannot write", kStatusExportFailed},
            {"project cannot be read", kStatusProjectOpenFailed},
            {"project with a sound gone", kStatusProjectOpenedMissing},
            {"export with a sound gone", kStatusMissingSounds},
        };
        for (const auto& [refusal, status] : refusals) {
            QTest::newRow(refusal) << QString::fromLatin1(refusal) << QByteArray(status);
        }
    }
    void refusalsSpeakEnglish() {
        QFETCH(QString, refusal);
        QFETCH(QByteArray, status);
        speakEnglish();
        WindowHarness h;
        // The stream is a temporary, closed at the end of its own statement, so the file is
        // complete before its path is handed to the window.
        const auto writeBytes = [&h](const std::string& name, const char* bytes) {
            std::ofstream(h.dir.file(name), std::ios::binary) << bytes;
            return h.dir.file(name);
        };
        if (refusal == QLatin1String("unsupported file")) {
            h.dropFiles({writeBytes("notes.txt", "not a sound")});
        } else if (refusal == QLatin1String("unreadable WAV")) {
            h.dropFiles({writeBytes("broken.wav", "RIFF\x04\x00\x00\x00WAVE")});
        } else if (refusal == QLatin1String("too many files")) {
            std::vector<std::string> files;
            // Many but tiny, so that the number of files is what refuses them and not their
            // length: 33 × 240 is 7920 in all, less than the single sound of 24000 that other
            // tests drop.
            for (int k = 0; k < 33; ++k) {
                files.push_back(h.dir.file(QString::asprintf("s%d.wav", k).toStdString()));
                zelktest::writeSineWav(files.back(), 240);
            }
            h.dropFiles(files);
        } else if (refusal == QLatin1String("too long")) {
            // The opposite case: only two files, but 2 × 26 × 24000 = 1248000 long together, so
            // the length refuses them and not the count.
            h.dropSines({26 * 24000, 26 * 24000});
        } else if (refusal == QLatin1String("export cannot write")) {
            h.dropSines({2400});
            h.saveAnswer = QString::fromStdString(h.dir.file("no/such/folder/bank.mid"));
            // True here means that the export came to its end, not that it wrote a bank; the
            // failure itself is read from the status line below.
            QVERIFY(h.exportAndWait());
        } else if (refusal == QLatin1String("project cannot be read")) {
            h.openAnswer = {QString::fromStdString(writeBytes("song.zsc", "{ not a project"))};
            h->open_files();
        } else {
            // A project saved, one of its sounds moved away, the project opened again.
            const std::vector<std::string> files = h.dropSines({2400, 4800});
            const std::string project = h.dir.file("set.zsc");
            h.projectSaveAnswer = QString::fromStdString(project);
            h.window().findChild<QAction*>(QStringLiteral("action_save"))->trigger();
            // Existing is not enough, as the file may appear before the save has ended. Moving the
            // sound or starting a new project meanwhile would disturb the save.
            QTRY_VERIFY(std::filesystem::exists(project) && !h.window().project().isBusy());
            std::filesystem::rename(files.at(1), files.at(1) + ".away");
            h.window().findChild<QAction*>(QStringLiteral("action_new"))->trigger();
            h.openAnswer = {QString::fromStdString(project)};
            h->open_files();
            // Opening may go on after open_files() returns. The export below has to find the sound
            // already marked as missing, or it would test something else.
            QTRY_COMPARE(h->slotTable().missingCount(), 1);
            if (refusal == QLatin1String("export with a sound gone")) {
                h.saveAnswer = QString::fromStdString(h.dir.file("bank.mid"));
                QVERIFY(h.exportAndWait());
            }
        }
        // The English of the refusal, up to its first figure.
        const QString expected =
            zelk::app::texts::translated(status.constData()).section(QLatin1Char('%'), 0, 0);
        // Checks the expectation itself first. Were the refusal left in Japanese, the window would
        // show that same Japanese and the comparison below would match.
        QVERIFY(!hasJapanese(expected));
        QTRY_VERIFY2(h->message_label->text().startsWith(expected),
                     qPrintable(h->message_label->text()));
        // The tooltip can carry details beyond the line itself, so it is checked apart from the
        // text.
        QVERIFY2(!hasJapanese(h->message_label->toolTip()),
                 qPrintable(h->message_label->toolTip()));
        const QStringList found = japaneseTexts(&h.window());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void switchingRelabelsAnOpenWindow() {
        WindowHarness harness;
        QCOMPARE(harness->title_label->text(),
                 QString::fromUtf8(static_cast<const char*>(zelk::app::texts::kTitle)));
        // Taken before any switch, to be compared whole at the end: the headings must return to
        // exactly these.
        const QStringList japaneseHeadings = headings(harness->tv);

        QMenu* languages = harness->rmenu->findChild<QMenu*>(QStringLiteral("rmenu_language"));
        QVERIFY(languages != nullptr);
        QCOMPARE(languages->actions().size(), 3);
        languages->actions().at(2)->trigger();
        QCOMPARE(zelk::app::storedUiLanguageChoice(), UiLanguageChoice::English);
        // Qt posts the LanguageChange event; the window relabels itself when it arrives.
        QTRY_COMPARE(harness->l_frame_exp->title(), QStringLiteral("Usage"));
        // Only the group box title above is polled. These checks follow at once, so the window has
        // to relabel all of these widgets together with it.
        QVERIFY(!hasJapanese(harness->title_label->text()));
        QVERIFY(!hasJapanese(harness->rest_sec_label->text()));
        QVERIFY(!hasJapanese(harness->front_mes_label->text()));
        QVERIFY(!hasJapanese(harness->chkbox_isApplyGain->toolTip()));
        QVERIFY(!hasJapanese(headings(harness->tv).join(QString())));
        QCOMPARE(languages->title(), QStringLiteral("Language"));
        // Each heading whole in its column, and the empty list's hint whole.
        QHeaderView* header = harness->tv->header();
        for (int column = 0; column < header->count(); ++column) {
            const QString heading = headings(harness->tv).value(column);
            // English headings can be wider than the Japanese ones the columns were first laid out
            // for. The comparison is strict, so a heading exactly as wide as its column already
            // fails.
            QVERIFY2(header->fontMetrics().horizontalAdvance(heading) < header->sectionSize(column),
                     qPrintable(heading));
        }
        QVERIFY(harness->front_mes_label->sizeHint().width() <= harness->front_mes_label->width());

        languages->actions().at(1)->trigger();
        QTRY_COMPARE(harness->title_label->text(),
                     QString::fromUtf8(static_cast<const char*>(zelk::app::texts::kTitle)));
        QCOMPARE(harness->l_frame_exp->title(), QStringLiteral("使い方"));
        QCOMPARE(headings(harness->tv), japaneseHeadings);
        languages->actions().at(0)->trigger();
    }
};

ZELK_WINDOW_TEST_MAIN(LanguageTest)
#include "test_window_language.moc"
