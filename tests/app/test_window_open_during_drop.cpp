// 開く… (or a dropped project) while a drop is still being read: the drop goes in first, as a
// step of its own, and only then is the user asked about the list's unsaved changes, so a
// project never replaces sounds the user has not been asked about.
#include "core/pipeline/sound_pipeline.hpp"
#include "intake/intake_controller.hpp"
#include "offscreen_test_main.hpp"
#include "project/project_controller.hpp"
#include "project/unsaved_question.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"
#include "worker_gate.hpp"

#include <QAction>
#include <QUndoStack>

using zelktest::Gate;
using zelktest::WindowHarness;

namespace {

bool waitForQuiet(WindowHarness& h) {
    return QTest::qWaitFor(
        [&] { return !h.window().project().isBusy() && !h.window().intake().isBusy(); }, 20'000);
}

/// A saved project of one sound, made in a window of its own.
std::string savedProject(WindowHarness& other) {
    const std::string project = other.dir.file("saved.zsc");
    other.dropSines({2400});
    other.projectSaveAnswer = QString::fromStdString(project);
    other.window().findChild<QAction*>(QStringLiteral("action_save"))->trigger();
    return project;
}

} // namespace

class OpenDuringDropTest : public QObject {
    Q_OBJECT

  private slots:
    void openWaitsForTheDropThenAsks_data();
    void openWaitsForTheDropThenAsks();
};

void OpenDuringDropTest::openWaitsForTheDropThenAsks_data() {
    QTest::addColumn<bool>("isDroppedProject"); // else chosen with 開く…
    QTest::addColumn<bool>("isCancelled");
    QTest::newRow("open, cancel") << false << true;
    QTest::newRow("open, discard") << false << false;
    QTest::newRow("dropped project, cancel") << true << true;
}

void OpenDuringDropTest::openWaitsForTheDropThenAsks() {
    QFETCH(bool, isDroppedProject);
    QFETCH(bool, isCancelled);
    WindowHarness other;
    const std::string project = savedProject(other);

    WindowHarness h;
    const std::string dropped = h.dir.file("dropped.wav");
    zelktest::writeSineWav(dropped, 4800);
    Gate gate;
    h.window().pipeline()->setDecoder(gate.loader());
    QVERIFY(h.dropNoWait(h->tv->viewport(), {zelktest::fileUrl(dropped)}));
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }, 20'000));
    h.unsavedAnswer =
        isCancelled ? zelk::app::UnsavedAnswer::Cancel : zelk::app::UnsavedAnswer::Discard;

    if (isDroppedProject) {
        QVERIFY(h.dropNoWait(h->tv->viewport(), {zelktest::fileUrl(project)}));
    } else {
        h.openAnswer = {QString::fromStdString(project)};
        h.window().open_files();
    }
    // Nothing is asked while the list does not yet show what it would give up.
    QCOMPARE(h.unsavedQuestions, 0);
    gate.open();
    QVERIFY(waitForQuiet(h));

    QCOMPARE(h.unsavedQuestions, 1);
    if (isCancelled) {
        QCOMPARE(h->slotTable().paths(), std::vector<std::string>{dropped});
        QCOMPARE(h.window().undoStack()->count(), 1);
    } else {
        QCOMPARE(h->slotTable().paths(), other->slotTable().paths());
    }
}

ZELK_WINDOW_TEST_MAIN(OpenDuringDropTest)
#include "test_window_open_during_drop.moc"
