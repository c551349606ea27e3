// Writes a picture of the preview window for the README: a few generated sounds in the list,
// one of them too loud and shaped, its preview open. Not a test; run it under Xvfb to see the real
// window system's drawing:
//   xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb
//     build/tests/app/shoot_preview_window docs/preview.png
#include "application.hpp"
#include "main_window.hpp"
#include "preview/preview_controller.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QApplication>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

/// A decaying plucked tone, driven into clipping by `drive`.
std::vector<std::int16_t> pluck(int frames, double hz, double drive) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = i / 24000.0;
        const double v = drive * std::exp(-3.0 * t) *
                         (std::sin(2 * M_PI * hz * t) + 0.4 * std::sin(2 * M_PI * 2.01 * hz * t) +
                          0.2 * std::sin(2 * M_PI * 3.02 * hz * t));
        out[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp(std::lround(v * 32767.0), -32768L, 32767L));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    zelk::app::setUpApplication(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    zelktest::TempDir dir;
    const std::string bell = dir.file("bell.wav");
    const std::string loud = dir.file("snare_loud.wav");
    zelktest::writeWav16(bell, pluck(36000, 660.0, 0.45), 24000, 1);
    zelktest::writeWav16(loud, pluck(30000, 180.0, 1.6), 24000, 1);

    std::ostringstream quiet;
    zelk::app::MainWindow window(
        [](QWidget*, const QString&, const QString&) -> std::optional<QString> {
            return std::nullopt;
        },
        quiet);
    window.show();
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(bell)),
                  QUrl::fromLocalFile(QString::fromStdString(loud))});
    window.drop_treeview(drop);
    if (!zelktest::waitForIntake(window)) {
        std::fprintf(stderr, "the files were not taken in\n");
        return 1;
    }
    auto* tv = window.findChild<QTreeView*>("tv");
    tv->selectionModel()->setCurrentIndex(
        tv->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Shaped: the quiet lead-in trimmed off and the tail faded, so that the trim view shows its
    // handles and the dimmed parts.
    zelk::shaping::SoundEdits edits;
    edits.trimStart = 1800;
    edits.trimEnd = 25200;
    edits.fadeOutMs = 300;
    window.edit_slot(1, edits, QStringLiteral("トリミング"));
    zelk::app::PreviewController& preview = window.preview();
    preview.openPreview();
    zelk::app::PreviewWindow& previewWindow = preview.previewWindow();
    previewWindow.move(window.x() + 60, window.y() + 60);
    if (!QTest::qWaitForWindowExposed(&previewWindow)) {
        std::fprintf(stderr, "the preview window was not shown\n");
    }
    QTest::qWait(300);
    if (!previewWindow.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
