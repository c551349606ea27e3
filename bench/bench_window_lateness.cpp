// How late the window's event loop gets while the window does its heaviest work: a repeating
// 10 ms timer runs through the whole of each operation, and a tick's lateness is how much the
// gap since the previous tick exceeds 10 ms. A loop that never blocks keeps every tick within
// a millisecond or two; work done on the window's thread shows as one tick as late as the work
// was long. Figures only; nothing here passes or fails.
//
// The workload is the worst a full list can be made of: 8 WAV files of 8 channels at 192 kHz,
// 32-bit float, 6.2 s each (49.6 s in all, just under the list's 50 s), written by this program
// into a temporary folder. Each run takes a fresh window through three operations in turn:
// the drop of the 8 files (real drag events), the export, and opening the send dialog.
//
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset). bench/run_window_lateness.sh
// runs it with the MIDI and audio systems kept private, so that nothing waits on the machine's.
#include "application.hpp"
#include "export/export_controller.hpp"
#include "main_window.hpp"
#include "send/send_dialog.hpp"
#include "workload_wav.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr int kFiles = 8;
constexpr int kChannels = 8;
constexpr int kRate = 192000;
constexpr double kSeconds = 6.2;
constexpr int kTickMs = 10;
// How long each operation is followed after its end condition first holds: the drop's clip
// marks may still be counted after its rows appear, an export's end is reported a moment after
// its worker ends, and the send dialog may still be listing ports once it is shown.
constexpr int kDropTailMs = 1000;
constexpr int kExportTailMs = 200;
constexpr int kSendTailMs = 2000;
// An operation not done by then is reported as such rather than waited for.
constexpr int kLimitMs = 120000;
// Unmeasured quiet time between two operations, so that one's last events do not fall into
// the next one's figures.
constexpr int kSettleMs = 300;

/// Swallows the window's diagnostic lines, so that only the figures are printed.
class NullBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

/// What one operation did to the event loop.
struct Lateness {
    double wallMs = 0;  ///< from the start of the operation until its end condition held
    bool ended = false; ///< false when it had not ended within kLimitMs
    double maxMs = 0;
    double p99Ms = 0;
    std::size_t ticks = 0;
};

/// Runs the event loop with a 10 ms timer; on its first tick calls `start` (from inside the
/// loop, as a click or a drop would arrive), then keeps ticking until `ended` has held for
/// `tailMs`. `ended` is asked at every tick, so the wall time is known to about 10 ms.
Lateness measure(const std::function<void()>& start, const std::function<bool()>& ended,
                 int tailMs) {
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QEventLoop loop;
    std::vector<double> late;
    bool started = false;
    double startedMs = 0;
    double previousMs = 0;
    std::optional<double> endedMs;
    Lateness result;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!started) {
            started = true;
            startedMs = now;
            start();
            // The next tick's gap is counted from the start of the operation, so that the
            // time `start` itself blocked the loop is part of it.
            previousMs = now;
            return;
        }
        late.push_back(std::max(0.0, now - previousMs - kTickMs));
        previousMs = now;
        if (!endedMs && ended()) {
            endedMs = now;
        }
        if (endedMs && now - *endedMs >= tailMs) {
            loop.quit();
        } else if (now - startedMs >= kLimitMs) {
            loop.quit();
        }
    });
    clock.start();
    ticker.start();
    loop.exec();
    ticker.stop();

    result.ended = endedMs.has_value();
    result.wallMs = (endedMs ? *endedMs : previousMs) - startedMs;
    result.ticks = late.size();
    if (!late.empty()) {
        std::sort(late.begin(), late.end());
        result.maxMs = late.back();
        const auto rank =
            static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(late.size())));
        result.p99Ms = late[std::max<std::size_t>(rank, 1) - 1];
    }
    return result;
}

void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

/// Drags `urls` onto `target` and drops them there as the desktop does: an enter event, then
/// the drop. Returns whether the drop was taken.
bool dropOnto(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPointF at = QRectF(target->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// ---------------------------------------------------------------------------------------------
// When the send dialog counts as open. Once the dialog can say that its bank is built and its
// ports are listed (a `bool isReady() const`), that is asked as well; until then, being shown
// is all there is to wait for. Either way the measurement goes on kSendTailMs after it.
template <typename Dialog> constexpr bool kTellsReady = requires(const Dialog& dialog) {
    dialog.isReady();
};

template <typename Dialog> bool sendDialogReady(const Dialog& dialog) {
    if constexpr (kTellsReady<Dialog>) {
        return dialog.isReady();
    } else {
        return true;
    }
}
// ---------------------------------------------------------------------------------------------

struct Row {
    const char* operation;
    int run;
    Lateness figures;
    QString note;
};

void printTable(const std::vector<Row>& rows) {
    std::printf("%-22s %3s %10s %13s %13s %6s\n", "operation", "run", "wall ms", "max late ms",
                "p99 late ms", "ticks");
    for (const Row& row : rows) {
        std::printf("%-22s %3d %10.0f %13.1f %13.1f %6zu%s%s\n", row.operation, row.run,
                    row.figures.wallMs, row.figures.maxMs, row.figures.p99Ms, row.figures.ticks,
                    row.figures.ended ? "" : "  (not ended)",
                    row.note.isEmpty() ? "" : qPrintable("  " + row.note));
    }
}

/// What the send dialog found when it listed the MIDI ports: the number of ports, or why
/// there were none.
QString midiCase(zelk::app::SendDialog& dialog) {
    const int ports = dialog.findChild<QComboBox*>(QStringLiteral("port_combo"))->count();
    if (ports > 0) {
        return QStringLiteral("%1 MIDI output port(s) listed").arg(ports);
    }
    const QString why = dialog.findChild<QLabel*>(QStringLiteral("status_label"))->toolTip();
    return QStringLiteral("no MIDI output port (%1)")
        .arg(why.isEmpty() ? QStringLiteral("no reason given") : QString(why).replace('\n', "; "));
}

QtMessageHandler qtMessageHandler = nullptr;

/// Qt's messages, less the offscreen platform's note on every window it shows, which would
/// bury the figures.
void withoutOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("does not support propagateSizeHints"))) {
        qtMessageHandler(type, context, text);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qtMessageHandler = qInstallMessageHandler(withoutOffscreenNotes);
    // The export remembers its folder: never in the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QApplication app(argc, argv);
    zelk::app::setUpApplication(app);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_window_lateness: no temporary folder\n");
        return 1;
    }
    QList<QUrl> urls;
    for (int k = 0; k < kFiles; ++k) {
        const QString path = dir.filePath(QStringLiteral("take%1.wav").arg(k + 1));
        zelkbench::writeWorkloadFloatWav(path.toStdString(), kRate, kChannels, kSeconds, k + 1);
        urls.push_back(QUrl::fromLocalFile(path));
    }
    std::printf("platform: %s; workload: %d WAV files, %d channels, %d Hz, 32-bit float, "
                "%.1f s each (%.1f s in all)\n",
                qPrintable(QGuiApplication::platformName()), kFiles, kChannels, kRate, kSeconds,
                kFiles * kSeconds);
    std::printf("each run: a fresh window, then the drop, the export and the send dialog in "
                "turn\n");
    std::printf("wall ms: from the start until the rows are shown / the export has ended / the "
                "dialog is %s (to about %d ms)\n",
                kTellsReady<zelk::app::SendDialog> ? "shown and isReady()"
                                                   : "shown (no isReady() yet)",
                kTickMs);
    std::printf("late ms: how much the gap since the previous tick of a %d ms timer exceeds "
                "%d ms, over the wall time and %d / %d / %d ms after it; p99 by nearest rank "
                "(under 100 ticks: the largest)\n\n",
                kTickMs, kTickMs, kDropTailMs, kExportTailMs, kSendTailMs);

    NullBuffer nothing;
    std::ostream quiet(&nothing);
    std::vector<Row> rows;
    QString midi;
    for (int run = 1; run <= kRuns; ++run) {
        const QString output = dir.filePath(QStringLiteral("bank%1.mid").arg(run));
        const zelk::app::SaveDialog answer = [output](QWidget*, const QString&,
                                                      const QString&) -> std::optional<QString> {
            return output;
        };
        auto window = std::make_unique<zelk::app::MainWindow>(answer, quiet);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            std::printf("(run %d: the window was not shown)\n", run);
        }
        settle(kSettleMs);

        auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("tv"));
        bool taken = false;
        const Lateness drop =
            measure([&] { taken = dropOnto(list->viewport(), urls); },
                    [&] { return window->slotTable().file_total_number() == kFiles; }, kDropTailMs);
        rows.push_back({"drop of 8 files", run, drop, taken ? QString() : "drop refused"});
        if (window->slotTable().file_total_number() != kFiles) {
            std::fprintf(stderr, "run %d: the list holds %d files, not %d\n", run,
                         window->slotTable().file_total_number(), kFiles);
            printTable(rows);
            return 1;
        }
        settle(kSettleMs);

        const Lateness exported =
            measure([&] { window->output_midi(); }, [&] { return !window->exporter().isRunning(); },
                    kExportTailMs);
        const QFileInfo written(output);
        rows.push_back(
            {"export", run, exported,
             written.exists() && written.size() > 0 ? QString() : QString("no file written")});
        settle(kSettleMs);

        const Lateness send =
            measure([&] { window->send_to_synth(); },
                    [&] {
                        const zelk::app::SendDialog* dialog = window->sendDialog();
                        return dialog != nullptr && dialog->isVisible() && sendDialogReady(*dialog);
                    },
                    kSendTailMs);
        rows.push_back({"open the send dialog", run, send, QString()});
        if (zelk::app::SendDialog* dialog = window->sendDialog()) {
            midi = midiCase(*dialog);
            dialog->close();
        }
        settle(kSettleMs);
        window.reset();
    }
    printTable(rows);
    std::printf("\nsend dialog: %s\n", midi.isEmpty() ? "never opened" : qPrintable(midi));
    return 0;
}
