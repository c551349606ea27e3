// 最近使ったファイル: the projects saved or opened last, newest first, at most 8, one entry per
// file however it was spelled; an entry opens its project as 開く… does; a file gone since is
// shown disabled; 履歴を消去 empties the list; the list is kept for the next run, names that are
// not UTF-8 included.
#include "intake/intake_controller.hpp"
#include "offscreen_test_main.hpp"
#include "path_text.hpp"
#include "project/recent_projects.hpp"
#include "project/recent_projects_menu.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QMenu>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

using zelk::app::UnsavedAnswer;
using zelktest::WindowHarness;

namespace {

const QString kNone = QStringLiteral("（最近使ったファイルはありません）");
const QString kClear = QStringLiteral("履歴を消去");
const QString kOpened = QStringLiteral("プロジェクトを開きました。");

/// An entry's text: the path as the window shows it, a "&" doubled so that it is not taken for
/// a keyboard accelerator.
QString entryText(const std::string& path) {
    return zelk::app::textOf(path).replace(QStringLiteral("&"), QStringLiteral("&&"));
}

QMenu* recentMenu(QWidget& window) {
    return window.findChild<QMenu*>(QStringLiteral("rmenu_recent"));
}

/// Shows the submenu as hovering it would, and gives its entries as they read then; a
/// separator reads "-".
QStringList shownEntries(QWidget& window) {
    QMenu* menu = recentMenu(window);
    if (menu == nullptr) {
        return {QStringLiteral("no submenu")};
    }
    menu->hide();
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

/// The projects listed, newest first, as the entries' texts name them.
QStringList listedProjects(QWidget& window) {
    QStringList entries = shownEntries(window);
    if (entries.endsWith(kClear)) {
        entries.resize(entries.size() - 2);
    }
    return entries;
}

QAction* shownEntry(QWidget& window, const std::string& path) {
    shownEntries(window);
    for (QAction* action : recentMenu(window)->actions()) {
        if (action->text() == entryText(path)) {
            return action;
        }
    }
    return nullptr;
}

/// Clicks `entry` in the shown submenu.
void click(QWidget& window, QAction* entry) {
    QMenu* menu = recentMenu(window);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

bool waitForProject(WindowHarness& h) {
    return QTest::qWaitFor(
        [&] { return !h.window().project().isBusy() && !h.window().intake().isBusy(); }, 20'000);
}

void saveAs(WindowHarness& h, const std::string& path) {
    h.projectSaveAnswer = QString::fromStdString(path);
    h.window().findChild<QAction*>(QStringLiteral("action_save_as"))->trigger();
}

void openProject(WindowHarness& h, const std::string& path) {
    h.openAnswer = {zelk::app::textOf(path)};
    h.window().open_files();
    QVERIFY(waitForProject(h));
}

/// A local file's URL holding every byte of its path, as the desktop sends it.
QUrl exactUrl(const std::string& path) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

QString q(const std::string& path) {
    return QString::fromStdString(path);
}

} // namespace

class RecentTest : public QObject {
    Q_OBJECT

  private slots:
    void savedAndOpenedComeFirstAtMostEight();
    void oneEntryPerFile_data();
    void oneEntryPerFile();
    void entryOpensAsOpenDoes();
    void goneFileDisabledAndClearing();
    void aFileSystemThatHangsNeverHoldsTheMenu();
    void keptForTheNextRun();
};

void RecentTest::savedAndOpenedComeFirstAtMostEight() {
    WindowHarness h;
    QCOMPARE(shownEntries(h.window()), QStringList{kNone});
    QVERIFY(!recentMenu(h.window())->actions().front()->isEnabled());
    // After 開く… in the ファイル submenu.
    const QList<QAction*> file =
        h.window().findChild<QMenu*>(QStringLiteral("rmenu_file"))->actions();
    QCOMPARE(file.indexOf(recentMenu(h.window())->menuAction()), 2);
    QCOMPARE(recentMenu(h.window())->title(), QStringLiteral("最近使ったファイル"));

    h.dropSines({2400});
    for (int k = 1; k <= 10; ++k) {
        saveAs(h, h.dir.file(QStringLiteral("p%1.zsc").arg(k).toStdString()));
    }
    QCOMPARE(
        listedProjects(h.window()),
        (QStringList{q(h.dir.file("p10.zsc")), q(h.dir.file("p9.zsc")), q(h.dir.file("p8.zsc")),
                     q(h.dir.file("p7.zsc")), q(h.dir.file("p6.zsc")), q(h.dir.file("p5.zsc")),
                     q(h.dir.file("p4.zsc")), q(h.dir.file("p3.zsc"))}));
    // Saved again (Ctrl+S) and opened, each moves up rather than being listed twice; one that
    // had dropped off the end comes back.
    QTest::keyClick(h->tv, Qt::Key_S, Qt::ControlModifier);
    openProject(h, h.dir.file("p5.zsc"));
    QCOMPARE(h->message_label->text(), kOpened);
    openProject(h, h.dir.file("p1.zsc"));
    QCOMPARE(
        listedProjects(h.window()),
        (QStringList{q(h.dir.file("p1.zsc")), q(h.dir.file("p5.zsc")), q(h.dir.file("p10.zsc")),
                     q(h.dir.file("p9.zsc")), q(h.dir.file("p8.zsc")), q(h.dir.file("p7.zsc")),
                     q(h.dir.file("p6.zsc")), q(h.dir.file("p4.zsc"))}));
    QCOMPARE(shownEntries(h.window()).mid(8), (QStringList{QStringLiteral("-"), kClear}));
}

void RecentTest::oneEntryPerFile_data() {
    QTest::addColumn<QString>("spelling");
    QTest::newRow("the same path") << "p.zsc";
    QTest::newRow("through ..") << "sub/../p.zsc";
    QTest::newRow("through . and //") << "./sub//../p.zsc";
    QTest::newRow("a symbolic link") << "link.zsc";
    QTest::newRow("a linked folder") << "linked/p.zsc";
}

void RecentTest::oneEntryPerFile() {
    QFETCH(QString, spelling);
    WindowHarness h;
    std::filesystem::create_directory(h.dir.file("sub"));
    h.dropSines({2400});
    const std::string project = h.dir.file("p.zsc");
    saveAs(h, project);
    saveAs(h, h.dir.file("other.zsc"));
    std::filesystem::create_symlink(project, h.dir.file("link.zsc"));
    std::filesystem::create_directory_symlink(h.dir.path(), h.dir.file("linked"));

    openProject(h, h.dir.file(spelling.toStdString()));
    QCOMPARE(h->message_label->text(), kOpened);
    const QStringList listed = listedProjects(h.window());
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.back(), q(h.dir.file("other.zsc")));
}

void RecentTest::entryOpensAsOpenDoes() {
    WindowHarness h;
    const std::vector<std::string> wavs = h.dropSines({2400, 4800});
    const std::string project = h.dir.file("two.zsc");
    saveAs(h, project);
    const std::vector<std::string> rows = h.rows();
    h.window().findChild<QAction*>(QStringLiteral("action_new"))->trigger();
    const std::string other = h.dir.file("other.wav");
    zelktest::writeSineWav(other, 1200);
    QVERIFY(h.dropFiles({other}));
    const std::vector<std::string> changed = h.rows();

    // Unsaved changes are asked about first; キャンセル keeps the list.
    h.unsavedAnswer = UnsavedAnswer::Cancel;
    QAction* entry = shownEntry(h.window(), project);
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->toolTip(), q(project));
    click(h.window(), entry);
    QVERIFY(waitForProject(h));
    QCOMPARE(h.unsavedQuestions, 1);
    QCOMPARE(h.rows(), changed);

    h.unsavedAnswer = UnsavedAnswer::Discard;
    click(h.window(), shownEntry(h.window(), project));
    QVERIFY(waitForProject(h));
    QCOMPARE(h.unsavedQuestions, 2);
    QCOMPARE(h->message_label->text(), kOpened);
    QCOMPARE(h.rows(), rows);
    QCOMPARE(h->slotTable().paths(), wavs);
    QVERIFY(h.window().windowTitle().startsWith(QStringLiteral("two[*] — ")));
}

void RecentTest::goneFileDisabledAndClearing() {
    WindowHarness h;
    h.dropSines({2400});
    const std::string kept = h.dir.file("kept.zsc");
    const std::string gone = h.dir.file("gone.zsc");
    saveAs(h, gone);
    saveAs(h, kept);
    QAction* entry = shownEntry(h.window(), gone);
    QVERIFY(entry != nullptr && entry->isEnabled());

    // Looked at each time the menu opens: a file removed since is disabled, and says why.
    // The look is made off the window's thread: the entry is disabled once it answers.
    std::filesystem::remove(gone);
    entry = shownEntry(h.window(), gone);
    QVERIFY(entry != nullptr);
    QTRY_VERIFY(!entry->isEnabled());
    QCOMPARE(entry->toolTip(), q(gone) + QStringLiteral(": ファイルが見つかりません。"));
    QVERIFY(shownEntry(h.window(), kept)->isEnabled());
    QCOMPARE(listedProjects(h.window()), (QStringList{q(kept), q(gone)}));

    // 履歴を消去, clicked in the menu, leaves only the line saying there is nothing.
    shownEntries(h.window());
    click(h.window(), recentMenu(h.window())->actions().last());
    QCOMPARE(shownEntries(h.window()), QStringList{kNone});
    QVERIFY(!recentMenu(h.window())->actions().front()->isEnabled());
}

// A project on a network mount that no longer answers: the check of its file never returns in
// time, yet the menu opens at once with every entry, and marks the file once the check answers.
void RecentTest::aFileSystemThatHangsNeverHoldsTheMenu() {
    WindowHarness h; // clears the settings, so that only these projects are listed
    zelk::app::rememberRecentProject("/net/old/a.zsc");
    zelk::app::rememberRecentProject("/net/old/b.zsc");
    std::mutex mutex;
    std::condition_variable changed;
    bool answer = false;
    std::atomic<bool> askedOffTheWindowThread = false;
    QAction clear(kClear);
    zelk::app::RecentProjectsMenu menu(&clear, nullptr, [&](const std::string& path) {
        askedOffTheWindowThread = QThread::currentThread() != qApp->thread();
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return answer; });
        return path.ends_with("a.zsc");
    });
    menu.popup(QPoint(10, 10));
    const QList<QAction*> entries = menu.actions();
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0]->text(), QStringLiteral("/net/old/b.zsc"));
    QVERIFY(entries[0]->isEnabled() && entries[1]->isEnabled());
    {
        const std::lock_guard<std::mutex> lock(mutex);
        answer = true;
    }
    changed.notify_all();
    QTRY_VERIFY(!entries[0]->isEnabled());
    QVERIFY(entries[1]->isEnabled());
    QVERIFY(askedOffTheWindowThread);
}

void RecentTest::keptForTheNextRun() {
    WindowHarness h;
    const std::vector<std::string> wavs = h.dropSines({2400});
    const std::string ampersand = h.dir.file("A&B.zsc");
    saveAs(h, ampersand);
    // Not UTF-8 (a Latin-1 "é" as a single byte): no dialog gives such a name as text, a drop
    // gives its bytes.
    const std::string odd = h.dir.file("caf\xe9.zsc");
    std::filesystem::copy_file(ampersand, odd);
    QVERIFY(h.drop(h->tv->viewport(), {exactUrl(odd)}));
    QVERIFY(waitForProject(h));
    QCOMPARE(h->message_label->text(), kOpened);
    QVERIFY(h.window().close());

    // A window of the next run (a harness would forget what the last one kept).
    std::ostringstream quiet;
    zelk::app::MainWindow next({}, quiet, {});
    next.show();
    QCOMPARE(listedProjects(next), (QStringList{entryText(odd), entryText(ampersand)}));
    QAction* entry = shownEntry(next, odd);
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->toolTip(), zelk::app::textOf(odd));
    click(next, entry);
    QVERIFY(QTest::qWaitFor([&] { return !next.project().isBusy() && !next.intake().isBusy(); },
                            20'000));
    QCOMPARE(next.project().projectPath(), odd);
    QCOMPARE(next.slotTable().paths(), wavs);
}

ZELK_WINDOW_TEST_MAIN(RecentTest)
#include "test_window_recent.moc"
