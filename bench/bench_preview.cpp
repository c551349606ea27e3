// Figures for listening to the longest sound a bank can hold (50 s): from choosing its row to
// a painted preview window, from an edit to the edited sound painted, from Space to the first block
// of samples the audio output takes, and painting one waveform. Prints figures; nothing here passes
// or fails. Playback needs an audio server (bench/run_preview_bench.sh starts a private one);
// without one that figure is left out. Runs on the platform QT_QPA_PLATFORM names (offscreen when
// unset).
#include "application.hpp"
#include "intake/intake_controller.hpp"
#include "main_window.hpp"
#include "preview/preview_controller.hpp"
#include "preview/waveform_view.hpp"
#include "workload_wav.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <vector>

namespace {

using zelk::app::PreviewController;

constexpr int kRuns = 15;

struct Figures {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    void print(const char* what) const {
        if (ms.empty()) {
            std::printf("  %-46s  n/a\n", what);
            return;
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf("  %-46s  median %7.2f ms   max %7.2f ms   (%zu runs)\n", what,
                    sorted[sorted.size() / 2], sorted.back(), sorted.size());
    }
};

double msOf(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void choose(QTreeView* tv, int row) {
    const QModelIndex index = tv->model()->index(row, 0);
    tv->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
}

void benchWindow(const QString& path, const char* kind) {
    std::ostringstream quiet;
    zelk::app::MainWindow window(
        [](QWidget*, const QString&, const QString&) -> std::optional<QString> {
            return std::nullopt;
        },
        quiet);
    PreviewController* preview = &window.preview();
    auto* tv = window.findChild<QTreeView*>("tv");
    auto* gainBox = window.findChild<QCheckBox*>("chkbox_isApplyGain");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("(the window was not shown)\n");
    }
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(path)});
    window.drop_treeview(drop);
    // The file is read on a worker, then its clipping is counted.
    QElapsedTimer reading;
    reading.start();
    while ((window.intake().isBusy() || preview->isWorking()) && reading.elapsed() < 20'000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (window.slotTable().file_total_number() != 1) {
        std::printf("%s: the file was refused\n", kind);
        return;
    }
    preview->openPreview();
    zelk::app::PreviewWindow& previewWindow = preview->previewWindow();

    // Choosing the row until the window has painted the preview: the first time makes the
    // preview (the drop has decoded the file already), then it is kept.
    Figures first;
    Figures again;
    Figures gainToggled;
    for (int run = 0; run < kRuns; ++run) {
        choose(tv, 5);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        choose(tv, 0);
        previewWindow.repaint();
        (run == 0 ? first : again).add(msOf(timer));
        if (run < 4) {
            // Toggling the gain makes the other preview once; after that both are kept.
            timer.start();
            gainBox->toggle();
            previewWindow.repaint();
            if (run < 2) {
                gainToggled.add(msOf(timer));
            }
        }
    }

    // An edit until the preview window has painted the edited sound (made on a worker) and the
    // list its new seconds. Every value is new, so each preview is made afresh.
    Figures fadeEdit;
    Figures trimEdit;
    auto* fadeIn = previewWindow.findChild<QDoubleSpinBox*>("preview_fade_in");
    auto* trimEnd = previewWindow.findChild<QDoubleSpinBox*>("preview_trim_end");
    const auto timeEdit = [&](Figures& figures, const std::function<void()>& edit) {
        const zelk::preview::SoundPreview* before = previewWindow.sound();
        QElapsedTimer timer;
        timer.start();
        edit();
        QElapsedTimer limit;
        limit.start();
        while (previewWindow.sound() == before && limit.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        previewWindow.repaint();
        tv->viewport()->repaint();
        if (previewWindow.sound() == before) {
            std::printf("(an edit showed no new sound)\n");
            return;
        }
        figures.add(msOf(timer));
    };
    for (int run = 0; run < kRuns && fadeIn != nullptr && trimEnd != nullptr; ++run) {
        timeEdit(fadeEdit, [&] { fadeIn->setValue(10.0 * (run + 1)); });
        timeEdit(trimEdit, [&] { trimEnd->setValue(trimEnd->maximum() - 0.1 * (run + 1)); });
    }

    Figures space;
    zelk::app::Player& player = preview->player();
    QApplication::setActiveWindow(&window);
    tv->setFocus();
    for (int run = 0; run < kRuns; ++run) {
        bool taken = false;
        double ms = 0;
        QElapsedTimer timer;
        const auto connection =
            QObject::connect(&player, &zelk::app::Player::firstBufferTaken, [&] {
                ms = msOf(timer);
                taken = true;
            });
        timer.start();
        QTest::keyClick(tv, Qt::Key_Space);
        if (!player.isPlaying()) {
            QObject::disconnect(connection);
            std::printf("(no playback here)\n");
            break; // no audio output here
        }
        QElapsedTimer limit;
        limit.start();
        while (!taken && limit.elapsed() < 2000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QObject::disconnect(connection);
        if (taken) {
            space.add(ms);
        } else {
            std::printf("(run %d: playing %d, nothing taken)\n", run, int(player.isPlaying()));
        }
        QTest::keyClick(tv, Qt::Key_Escape);
        QTest::qWait(100);
    }

    std::printf("%s\n", kind);
    first.print("choose the row -> painted preview, first time");
    again.print("choose the row -> painted preview, again");
    gainToggled.print("toggle the gain -> painted preview, first time");
    fadeEdit.print("fade-in edited -> painted preview and list");
    trimEdit.print("end trimmed -> painted preview and list");
    space.print("Space -> first block taken by the output");
}

void benchPainting() {
    auto sound = std::make_shared<std::vector<std::int16_t>>(24000 * 50);
    std::uint32_t noise = 1;
    for (auto& s : *sound) {
        noise = noise * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(noise >> 16);
    }
    zelk::app::WaveformView view;
    view.resize(720, 120);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::printf("(the waveform view was not shown)\n");
    }
    Figures columns;
    Figures paint;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        view.setSound(sound, *sound, *sound);
        columns.add(msOf(timer));
        timer.start();
        view.repaint();
        paint.add(msOf(timer));
    }
    std::printf("waveform of 50 s, 720 x 120 pixels\n");
    columns.print("min/max of every column (new sound or size)");
    paint.print("painting");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    zelk::app::setUpApplication(app);
    QTemporaryDir dir;
    const QString stereo = dir.filePath("stereo44k.wav");
    const QString mono = dir.filePath("stereo24k.wav");
    zelkbench::writeWorkloadWav(stereo.toStdString(), 44100, 16, 49.99, 1);
    // At 24 kHz: no resampling, only the mix-down.
    zelkbench::writeWorkloadWav(mono.toStdString(), 24000, 16, 50.0, 2);
    benchWindow(stereo, "50 s, 44.1 kHz stereo 16-bit");
    std::printf("\n");
    benchWindow(mono, "50 s, 24 kHz stereo 16-bit");
    std::printf("\n");
    benchPainting();
    return 0;
}
