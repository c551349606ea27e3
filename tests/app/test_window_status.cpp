// The status line after every change to the list: a change says what it did, so that the
// refusal of an earlier drop never stands beside a list that has changed since; a drop that
// took some files and refused others says both, with each refused file's reason in Japanese
// and the core's English detail after it. And the context menu's 削除 over an empty slot.
#include "offscreen_test_main.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <filesystem>
#include <utility>

using zelktest::WindowHarness;

namespace {

QAction* action(WindowHarness& h, const char* name) {
    return h->root->findChild<QAction*>(QString::fromLatin1(name));
}

QStringList tipLines(WindowHarness& h) {
    return h->message_label->toolTip().split(QLatin1Char('\n'));
}

} // namespace

class StatusTest : public QObject {
    Q_OBJECT

  private slots:
    void everyChangeReplacesAnEarlierRefusal_data();
    void everyChangeReplacesAnEarlierRefusal();
    void partlyTakenDropSaysWhatWasAddedAndWhyTheRestWasNot();
    void partlyTakenDropPastThe32Files();
    void deleteIsOffOverAnEmptySlotWithNoSoundChosen();
};

void StatusTest::everyChangeReplacesAnEarlierRefusal_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("status");
    QTest::newRow("Delete key") << "delete" << QStringLiteral("削除しました。");
    QTest::newRow("全て削除") << "delete all" << QStringLiteral("全て削除しました。");
    QTest::newRow("Alt+Down") << "move down" << QStringLiteral("移動しました。");
    QTest::newRow("rows dragged") << "drag" << QStringLiteral("移動しました。");
}

void StatusTest::everyChangeReplacesAnEarlierRefusal() {
    QFETCH(QString, change);
    QFETCH(QString, status);
    WindowHarness h;
    QVERIFY(!h.dropSines({2400, 4800}).empty());
    QVERIFY(h.dropFiles({h.dir.file("notes.txt")}));
    QCOMPARE(h->message_label->text(), zelktest::kUnsupported);

    h.clickRow(0);
    if (change == "delete") {
        h->tv->setFocus();
        QTest::keyClick(h->tv, Qt::Key_Delete);
    } else if (change == "delete all") {
        action(h, "action_delete_all")->trigger();
    } else if (change == "move down") {
        h->tv->setFocus();
        QTest::keyClick(h->tv, Qt::Key_Down, Qt::AltModifier);
    } else {
        h.window().move_items({0}, 2);
    }
    QCOMPARE(h->message_label->text(), status);
    QCOMPARE(h->message_label->toolTip(), QString());
    // Undo names the step as before.
    action(h, "action_undo")->trigger();
    QVERIFY(h->message_label->text().endsWith(QStringLiteral("を元に戻しました。")));
}

void StatusTest::partlyTakenDropSaysWhatWasAddedAndWhyTheRestWasNot() {
    WindowHarness h;
    const std::string good = h.dir.file("good.wav");
    const std::string notes = h.dir.file("notes.txt");
    const std::string missing = h.dir.file("missing.wav");
    const std::string folder = h.dir.file("folder.wav");
    const std::string noise = h.dir.file("noise.wav");
    zelktest::writeSineWav(good, 2400);
    zelktest::writeBytes(notes, {'h', 'i'});
    std::filesystem::create_directory(folder);
    zelktest::writeBytes(noise, std::vector<std::uint8_t>(200, 0x55));

    QVERIFY(h.dropFiles({good, notes, missing, folder, noise}));
    QCOMPARE(h->message_label->text(), zelktest::kUnsupported);
    QCOMPARE(h->slotTable().file_total_number(), 1);
    const QStringList lines = tipLines(h);
    const auto q = [](const std::string& path) { return QString::fromStdString(path); };
    QCOMPARE(lines.mid(0, 6),
             QStringList({QStringLiteral("1個のファイルを追加しました。"),
                          q(notes) + QStringLiteral(": 対応している音声ファイルでもサンプルバンク"
                                                    "でもありません。"),
                          q(missing) + QStringLiteral(": ファイルが見つかりません。"),
                          q(folder) + QStringLiteral(": 通常のファイルではありません(フォルダ・"
                                                     "パイプ・デバイスなど)。"),
                          q(noise) + QStringLiteral(": WAVファイルではありません。"),
                          QStringLiteral("詳細:")}));
    // The core's English texts follow, one a refused file, each naming it.
    QCOMPARE(lines.size(), 10);
    QVERIFY(lines[6].startsWith(q(notes)));
    QVERIFY2(lines[7].contains(QStringLiteral("No such file or directory")), qPrintable(lines[7]));
    QVERIFY(lines[8].startsWith(q(folder)));
    QVERIFY(lines[9].startsWith(q(noise)));
}

void StatusTest::partlyTakenDropPastThe32Files() {
    WindowHarness h;
    std::vector<std::string> paths;
    for (int k = 0; k < 33; ++k) {
        paths.push_back(h.dir.file(std::to_string(k) + ".wav"));
        zelktest::writeSineWav(paths.back(), 240);
    }
    QVERIFY(h.dropFiles(paths));
    QCOMPARE(h->message_label->text(), zelktest::kTooMany);
    const QStringList lines = tipLines(h);
    QCOMPARE(lines.value(0), QStringLiteral("32個のファイルを追加しました。"));
    QCOMPARE(lines.value(1),
             QString::fromStdString(paths.back()) +
                 QStringLiteral(": 登録できる32ファイルを超えるため追加しませんでした。"));
}

void StatusTest::deleteIsOffOverAnEmptySlotWithNoSoundChosen() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 2400);
    QVERIFY(h.dropFiles({a, a}));
    QAction* remove = action(h, "action_delete");
    QTreeView* tv = h->tv;
    // Whether the menu opened, and 削除 in it could be chosen.
    const auto rightClickRow = [&](int row) {
        WindowHarness::rightClick(tv->viewport(),
                                  tv->visualRect(tv->model()->index(row, 0)).center());
        const std::pair<bool, bool> seen{h->rmenu->isVisible(), remove->isEnabled()};
        h->rmenu->hide();
        return seen;
    };
    using Seen = std::pair<bool, bool>;

    h.clickRow(5); // an empty slot chosen: nothing 削除 could take away
    QCOMPARE(rightClickRow(5), Seen(true, false));
    h.clickRow(1);
    // The empty slot under the pointer clears the choice: 削除 has nothing to take away.
    QCOMPARE(rightClickRow(5), Seen(true, false));
    QVERIFY(h.window().selectedSlots().isEmpty());
    QCOMPARE(rightClickRow(0), Seen(true, true)); // the sound under the pointer, chosen
    QCOMPARE(h.window().selectedSlots(), QList<int>{0});
}

ZELK_WINDOW_TEST_MAIN(StatusTest)
#include "test_window_status.moc"
