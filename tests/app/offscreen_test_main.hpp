// main() for the window's Qt Test programs: the offscreen platform unless another is asked for
// (so that ctest and CI need no display), and the application set up as the program does it.
#pragma once

#include "application.hpp"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#define ZELK_WINDOW_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv) {                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {                                      \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        }                                                                                          \
        /* Settings go to a test location, never into the user's own, and to one of this           \
           program's own: test programs run side by side must not see each other's folders. */     \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        const QTemporaryDir settingsDir;                                                           \
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());     \
        QApplication app(argc, argv);                                                              \
        zelk::app::setUpApplication(app);                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
