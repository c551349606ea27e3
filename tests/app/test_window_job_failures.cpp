// A job that fails outside its own answer (a decoder throwing what the core never throws, say)
// is told as a failure by the window, never taken for an empty answer.
#include "core/pipeline/sound_pipeline.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QLabel>
#include <QTreeView>
#include <stdexcept>

using zelktest::WindowHarness;

class JobFailuresTest : public QObject {
    Q_OBJECT

  private slots:
    void aSoundThatCannotBeMadeSaysWhy();
};

void JobFailuresTest::aSoundThatCannotBeMadeSaysWhy() {
    WindowHarness h;
    const std::vector<std::string> paths = h.dropSines({2400});
    // The drop's own work (its preview and the clip count, made right after it) is over, and
    // its sound forgotten: the next preview must be made, by the decoder that fails.
    h.window().jobs().waitForWorkers();
    h.window().pipeline()->keepOnly({}, 0);
    h.window().pipeline()->setDecoder(
        [](const std::string&) -> zelk::Sound { throw std::runtime_error("the disk went away"); });
    h.clickRow(0);
    QTest::keyClick(h->tv, Qt::Key_Space);
    QTRY_COMPARE(
        h->message_label->text(),
        QStringLiteral("ファイルを読み込めないため再生できません。ファイルを確認して下さい。"));
    QVERIFY2(h->message_label->toolTip().contains(QStringLiteral("the disk went away")),
             qPrintable(h->message_label->toolTip()));
}

ZELK_WINDOW_TEST_MAIN(JobFailuresTest)
#include "test_window_job_failures.moc"
