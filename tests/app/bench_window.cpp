// Prints how long the window takes to come up and to take a drop of 32 files (1.5 s each,
// 44.1 kHz stereo) until the list shows them. Figures only; nothing here passes or fails.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset).
#include "application.hpp"
#include "intake/intake_controller.hpp"
#include "main_window.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Milliseconds since the process was started, from /proc (10 ms resolution): covers the
// dynamic loading that happens before main().
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name sits in parentheses and may itself hold spaces or a ')', so the split
    // starts after the last ')'. Skipping that and the space behind it makes the first word read
    // field 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // Fields count from 1, and the start time is field 22, so the last of these 20 reads leaves it
    // in `field`.
    for (int k = 3; k <= 22; ++k) {
        fields >> field;
    }
    const double startTicks = std::stod(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    // Both times count from boot once the ticks are turned into seconds. At 100 ticks a second, a
    // start at tick 5000 and an uptime of 50.25 s give 250 ms.
    return (uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

// Notes the first paint event that reaches the object it is installed on. The flag is set just
// before the widget handles the event, but the caller's loop sees it only after processEvents()
// returns, so that painting is timed too.
class FirstPaint : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        // Returning true would swallow the event, and the window would never paint.
        return false;
    }
};

// The enter event has to come first, as Qt hands a drop to the widget that accepted the drag.
// sendEvent() returns only after delivery, so `data` can live on the stack.
void dropOnto(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Sorts its own copy, so the caller's values keep their round order. Needs at least one value; of
// seven it takes index 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    // Has to happen before QApplication is constructed, which is when the platform is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // All marks come from the one running timer, so a stage's length is the difference between two
    // neighbouring marks.
    const double appMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
    zelk::app::setUpApplication(app);
    const double setUpMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
    std::ostringstream diag;
    auto window = std::make_unique<zelk::app::MainWindow>(zelk::app::askSavePath, diag);
    const double builtMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
    FirstPaint firstPaint;
    window->installEventFilter(&firstPaint);
    window->show();
    while (!firstPaint.painted) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double startupMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
    const double startupWithLoadingMs = msSinceProcessStart();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("start-up, main() to first paint of the window: %.1f ms (application %.1f, "
                "style and translation %.1f, window built %.1f, shown and painted %.1f)\n",
                startupMs, appMs, setUpMs - appMs, builtMs - setUpMs, startupMs - builtMs);
    std::printf("start-up, process start to first paint (10 ms resolution): %.0f ms\n",
                startupWithLoadingMs);

    zelktest::TempDir dir;
    QList<QUrl> urls;
    for (int k = 0; k < 32; ++k) {
        const std::string path = dir.file(QString::asprintf("sound%d.wav", k).toStdString());
        // 66150 frames at 44100 Hz make the 1.5 s.
        zelktest::writeSineWav(path, 66150, 44100, 2);
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("tv"));
    constexpr int kRounds = 7;
    std::vector<double> dropMs;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        dropOnto(list->viewport(), urls);
        // Until the files have been read on the worker and the list has repainted with them.
        while (window->intake().isBusy()) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        // repaint() draws before it returns, so the drawing falls inside the measured time;
        // update() would only queue it.
        list->viewport()->repaint();
        dropMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (window->slotTable().file_total_number() != 32) {
            std::fprintf(stderr, "the drop did not fill 32 slots\n");
            return 1;
        }
        window->right_click_delete_all();
        // Handles what the deletion left queued, so that it is not charged to the next round's
        // timer.
        QApplication::processEvents();
    }
    // Later rounds find the sounds decoded already: the window keeps them for an undo.
    std::printf("drop of 32 files (1.5 s, 44.1 kHz stereo) until the list is updated: "
                "first %.1f ms, then (decoded already) median of %d %.1f ms, best %.1f ms\n",
                dropMs.front(), kRounds, median(dropMs),
                *std::min_element(dropMs.begin(), dropMs.end()));
    return 0;
}
