// Writes a picture of the main window for the README, in the language asked for: a few
// generated sounds in the list. Not a test; the English and Japanese pictures side by side are
// made with
//   build/tests/app/shoot_main_window en docs/window-en.png
//   build/tests/app/shoot_main_window ja docs/window-ja.png
// (offscreen by default; under Xvfb with QT_QPA_PLATFORM=xcb for the real window system).
#include "application.hpp"
#include "main_window.hpp"
#include "temp_dir.hpp"
#include "ui_language.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QApplication>
#include <QMimeData>
#include <QUrl>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

std::vector<std::int16_t> tone(int frames, double hz) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        out[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(9000.0 * std::sin(2 * M_PI * hz * i / 24000.0));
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
    if (argc != 3 || (std::strcmp(argv[1], "en") != 0 && std::strcmp(argv[1], "ja") != 0)) {
        std::fprintf(stderr, "usage: %s en|ja OUT.png\n", argv[0]);
        return 2;
    }
    zelk::app::applyUiLanguage(std::strcmp(argv[1], "en") == 0
                                   ? zelk::app::UiLanguageChoice::English
                                   : zelk::app::UiLanguageChoice::Japanese);
    zelktest::TempDir dir;
    QList<QUrl> urls;
    const std::pair<const char*, double> sounds[] = {
        {"kick.wav", 60.0}, {"snare.wav", 180.0}, {"bell.wav", 660.0}, {"voice_a.wav", 220.0}};
    int frames = 18000;
    for (const auto& [name, hz] : sounds) {
        const std::string path = dir.file(name);
        zelktest::writeWav16(path, tone(frames, hz), 24000, 1);
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
        frames += 9000;
    }
    std::ostringstream quiet;
    zelk::app::MainWindow window(
        [](QWidget*, const QString&, const QString&) -> std::optional<QString> {
            return std::nullopt;
        },
        quiet);
    window.show();
    QMimeData drop;
    drop.setUrls(urls);
    window.drop_treeview(drop);
    if (!zelktest::waitForIntake(window)) {
        std::fprintf(stderr, "the files were not taken in\n");
        return 1;
    }
    QTest::qWait(200);
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
