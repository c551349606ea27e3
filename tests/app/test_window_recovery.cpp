// Recovery after a crash: a window killed with SIGKILL after changes leaves its list behind, and
// the next start offers it; restored, it exports what the same list made by hand exports, and
// it comes back under its project's name, unsaved. Declining removes it. A window that closes
// in order or holds nothing unsaved leaves no file, two windows never share one, and a living
// window's file is never offered, whether the window is in this process or another.
#include "application.hpp"
#include "core/project/project_file.hpp"
#include "intake/intake_controller.hpp"
#include "main_window.hpp"
#include "project/recovery_autosave.hpp"
#include "project/recovery_offer.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>

using zelk::app::LeftSession;
using zelk::app::RecoveryAnswer;
using zelktest::WindowHarness;

Q_DECLARE_METATYPE(RecoveryAnswer)

namespace {

const char* const kChildFlag = "--recovery-child";

zelk::shaping::SoundEdits trimmed(std::int64_t start, std::int64_t end) {
    zelk::shaping::SoundEdits edits;
    edits.trimStart = start;
    edits.trimEnd = end;
    return edits;
}

/// The list both sides make: a.wav and b.wav, b.wav trimmed, the play commands and the gain off.
void makeTheList(zelk::app::MainWindow& window, const QStringList& wavs) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& wav : wavs) {
        urls.push_back(QUrl::fromLocalFile(wav));
    }
    data.setUrls(urls);
    window.drop_treeview(data);
    zelktest::waitForIntake(window);
    window.edit_slot(1, trimmed(1200, 7200), QStringLiteral("トリミング"));
    window.findChild<QCheckBox*>("chkbox_isOutPlayCom")->setChecked(false);
    window.findChild<QCheckBox*>("chkbox_isApplyGain")->setChecked(false);
}

/// Whether the recovery file `path` holds the list makeTheList makes.
bool holdsTheList(const QString& path) {
    try {
        const zelk::project::Project kept = zelk::project::readProject(path.toStdString());
        return kept.filledSlots.size() == 2 && kept.filledSlots[1].edits == trimmed(1200, 7200) &&
               !kept.options.play && !kept.options.gain;
    } catch (const std::exception&) {
        return false;
    }
}

/// The child: a window that makes the list (saved first as `project`, unless "-"), waits until
/// its recovery file holds it, says "ready" and waits to be killed.
int runChild(int argc, char** argv) {
    // Under the test's home: a killed child leaves nothing outside it.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir::homePath() + QStringLiteral("/settings"));
    QApplication app(argc, argv);
    zelk::app::setUpApplication(app);
    const QString project = QString::fromLocal8Bit(argv[2]);
    std::ostringstream diag;
    zelk::app::MainWindow window(
        zelk::app::askSavePath, diag, zelk::app::askOpenPaths,
        zelk::app::ProjectDialogs{
            [project](QWidget*, const QString&) -> std::optional<QString> { return project; },
            [](QWidget*, const QString&) { return zelk::app::UnsavedAnswer::Discard; }});
    window.show();
    const QStringList wavs{QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])};
    if (project != QStringLiteral("-")) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(wavs[0])});
        window.drop_treeview(data);
        zelktest::waitForIntake(window);
        window.project().save();
        window.undoStack()->undo(); // the project saved holds a.wav alone, the list is empty
    }
    makeTheList(window, wavs);
    if (!QTest::qWaitFor([&] { return holdsTheList(window.recovery().file().path()); }, 30'000)) {
        std::cerr << "the recovery file was never written\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    QTest::qWait(120'000);
    return 2;
}

/// The recovery files in the folder, by name.
QStringList recoveryFiles() {
    return QDir(zelk::app::recoveryFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

/// Offers what is left with `answer`; the session offered, if one was.
std::optional<LeftSession> offer(WindowHarness& h, RecoveryAnswer answer) {
    std::optional<LeftSession> asked;
    zelk::app::offerRecovery(h.window(), [&](QWidget*, const LeftSession& session) {
        asked = session;
        asked->lock.reset(); // the offer's own, not the test's
        return answer;
    });
    if (!QTest::qWaitFor([&] { return !h.window().project().isBusy(); }, 20'000)) {
        qWarning("the restore never ended");
    }
    zelktest::waitForIntake(h.window());
    return asked;
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

  private slots:
    void killedWindowIsOffered_data();
    void killedWindowIsOffered();
    void cleanCloseSaveAndTwoWindows();
    void questionBox();
};

void RecoveryTest::killedWindowIsOffered_data() {
    QTest::addColumn<RecoveryAnswer>("answer");
    QTest::addColumn<bool>("inProject");
    QTest::newRow("restored") << RecoveryAnswer::Restore << false;
    QTest::newRow("restored under its project") << RecoveryAnswer::Restore << true;
    QTest::newRow("declined") << RecoveryAnswer::Discard << false;
    QTest::newRow("closed unanswered") << RecoveryAnswer::Later << false;
}

void RecoveryTest::killedWindowIsOffered() {
    QFETCH(RecoveryAnswer, answer);
    QFETCH(bool, inProject);
    const zelktest::TempDir dir;
    const QStringList wavs{QString::fromStdString(dir.file("a.wav")),
                           QString::fromStdString(dir.file("b.wav"))};
    zelktest::writeSineWav(dir.file("a.wav"), 4800);
    zelktest::writeSineWav(dir.file("b.wav"), 9600);
    const std::string project = inProject ? dir.file("p.zsc") : std::string();

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag),
                 inProject ? QString::fromStdString(project) : QStringLiteral("-"), wavs[0],
                 wavs[1]});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    const QDeadlineTimer deadline(60'000);
    while (!said.contains("ready") && child.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        child.waitForReadyRead(100);
        said += child.readAllStandardOutput();
    }
    QVERIFY2(said.contains("ready"), said.constData());

    // While the child lives, its file is its own.
    WindowHarness h;
    QVERIFY(!offer(h, RecoveryAnswer::Restore));
    child.kill(); // SIGKILL: nothing of the child runs after it
    QVERIFY(child.waitForFinished(10'000));

    const std::optional<LeftSession> asked = offer(h, answer);
    QVERIFY(asked.has_value());
    QCOMPARE(asked->soundCount, 2);
    QCOMPARE(asked->projectPath, project);
    QVERIFY(qAbs(asked->savedAt.secsTo(QDateTime::currentDateTimeUtc())) < 120);
    const QString left = asked->projectFile;

    switch (answer) {
    case RecoveryAnswer::Restore: {
        QCOMPARE(h->message_label->text(), QStringLiteral("前回のセッションを復元しました。"));
        QVERIFY(!h.window().undoStack()->isClean());
        QCOMPARE(h.window().project().projectPath(), project);
        QCOMPARE(h.window().windowTitle().startsWith(QStringLiteral("p[*] — ")), inProject);
        // Unsaved changes, under the project's name or as an untitled list.
        QCOMPARE(h.window().windowTitle().startsWith(QStringLiteral("無題[*] — ")), !inProject);
        QVERIFY(h.window().isWindowModified());
        // The window's own file holds the list now; the one left behind is gone.
        QVERIFY(!QFile::exists(left));
        QVERIFY(holdsTheList(h.window().recovery().file().path()));
        h.saveAnswer = QString::fromStdString(dir.file("restored.mid"));
        QVERIFY(h.exportAndWait());

        WindowHarness byHand;
        makeTheList(byHand.window(), wavs);
        byHand.saveAnswer = QString::fromStdString(dir.file("by_hand.mid"));
        QVERIFY(byHand.exportAndWait());
        QVERIFY(zelktest::readBytes(dir.file("restored.mid")) ==
                zelktest::readBytes(dir.file("by_hand.mid")));
        break;
    }
    case RecoveryAnswer::Discard:
        QVERIFY(recoveryFiles().isEmpty());
        QCOMPARE(h->slotTable().file_total_number(), 0);
        QVERIFY(!offer(h, RecoveryAnswer::Restore));
        break;
    case RecoveryAnswer::Later:
        // Asked again at the next start, then gone when declined.
        QVERIFY(QFile::exists(left));
        QCOMPARE(h->slotTable().file_total_number(), 0);
        QCOMPARE(offer(h, RecoveryAnswer::Discard)->projectFile, left);
        QVERIFY(recoveryFiles().isEmpty());
        break;
    }
}

void RecoveryTest::cleanCloseSaveAndTwoWindows() {
    WindowHarness first;
    WindowHarness second;
    first.dropSines({2400});
    second.dropSines({4800});
    const QString firstFile = first.window().recovery().file().path();
    const QString secondFile = second.window().recovery().file().path();
    QVERIFY(firstFile != secondFile);
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(firstFile) && QFile::exists(secondFile); },
                            20'000));
    QCOMPARE(recoveryFiles().size(), 6); // each window's list, its description and its lock

    // Open windows' files are not offered, not even to a third window.
    WindowHarness third;
    QVERIFY(!offer(third, RecoveryAnswer::Restore));
    QCOMPARE(recoveryFiles().size(), 6);

    // Saved, nothing is unsaved: the file goes.
    second.projectSaveAnswer = QString::fromStdString(second.dir.file("s.zsc"));
    second.window().project().save();
    QVERIFY(QTest::qWaitFor([&] { return !QFile::exists(secondFile); }, 20'000));

    // Closed in order, even with unsaved changes given up: the file goes at once.
    QVERIFY(first.window().close());
    QVERIFY(!QFile::exists(firstFile));
    QVERIFY(recoveryFiles().isEmpty());
}

void RecoveryTest::questionBox() {
    LeftSession session;
    session.savedAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    session.soundCount = 3;
    session.projectPath = "/music/drums.zsc";
    const std::unique_ptr<QMessageBox> box = zelk::app::makeRecoveryQuestion(nullptr, session);
    QCOMPARE(box->text(), QStringLiteral("前回のセッションを復元しますか？"));
    QCOMPARE(
        box->informativeText(),
        QStringLiteral("保存日時: 2026/03/04 05:06:07\n音声: 3個\nプロジェクト: /music/drums.zsc"));
    auto* restore = box->findChild<QPushButton*>("recovery_restore");
    QVERIFY(restore != nullptr);
    QCOMPARE(box->defaultButton(), restore);
    QVERIFY(box->findChild<QPushButton*>("recovery_discard") != nullptr);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The state folder lies under a home of this run's own, inherited by the child windows: no
    // other program's recovery files are seen, and none are left behind.
    if (argc >= 2 && std::strcmp(argv[1], kChildFlag) == 0) {
        return argc == 5 ? runChild(argc, argv) : 1;
    }
    const QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QApplication app(argc, argv);
    zelk::app::setUpApplication(app);
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_recovery.moc"
