/*
 * Drives one real main window for a test and turns its asynchronous work into calls that return
 * when the work is over. The harness builds the window with callbacks that answer its dialogs from
 * fields the test sets, then looks up the widgets by name and sends them mouse, drag and
 * context-menu events. The waiting functions poll the window's controllers while its events run,
 * with a limit of 20 s. Diagnostic lines go through one stream into a buffer that the test can
 * read, empty or make fail.
 */
#include "window_harness.hpp"

#include "export/export_controller.hpp"
#include "intake/intake_controller.hpp"
#include "list/missing_recheck.hpp"
#include "preview/preview_controller.hpp"
#include "wav_fixture.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSettings>
#include <QTreeView>
#include <QtTest>

namespace zelktest {

namespace {

// A missing widget ends the whole test program through qFatal, so the pointers kept from here are
// never null and tests use them unchecked.
template <class Widget> Widget* named(QWidget* root, const char* name) {
    auto* found = root->findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no widget named %s", name);
    }
    return found;
}

} // namespace

// `window` and `root` are the same object under two types. Nothing here is owned: the pointers are
// good only while the window lives.
WindowWidgets::WindowWidgets(zelk::app::MainWindow* w)
    : window(w), root(w), frame_title(named<QFrame>(w, "frame_title")),
      frame_top(named<QFrame>(w, "frame_top")), frame_bottom(named<QFrame>(w, "frame_bottom")),
      frame_ex_bottom(named<QFrame>(w, "frame_ex_bottom")),
      frame_ex_bottom2(named<QFrame>(w, "frame_ex_bottom2")),
      l_frame_exp(named<QGroupBox>(w, "l_frame_exp")),
      l_frame_chk(named<QGroupBox>(w, "l_frame_chk")), title_label(named<QLabel>(w, "title_label")),
      topcomment_label(named<QLabel>(w, "topcomment_label")),
      message_label(named<QLabel>(w, "message_label")),
      rest_sec_label(named<QLabel>(w, "rest_sec_label")),
      file_num_label(named<QLabel>(w, "file_num_label")),
      save_button(named<QPushButton>(w, "save_button")), tv(named<QTreeView>(w, "tv")),
      front_mes_label(named<QLabel>(w, "front_mes_label")), rmenu(named<QMenu>(w, "rmenu")),
      chkbox_isOutReset(named<QCheckBox>(w, "chkbox_isOutReset")),
      chkbox_isOutPlayCom(named<QCheckBox>(w, "chkbox_isOutPlayCom")),
      chkbox_isApplyGain(named<QCheckBox>(w, "chkbox_isApplyGain")),
      h_scr(named<QScrollBar>(w, "h_scr")), v_scr(named<QScrollBar>(w, "v_scr")) {}

bool WindowWidgets::output_midi() {
    window->output_midi();
    return waitForExport(*window);
}

// The deadline is looked at only while work is still going on, so work that has ended gives true
// even if the time is up. True says that nothing is running, not that a file was written.
bool waitForExport(zelk::app::MainWindow& window) {
    const QDeadlineTimer deadline(20'000);
    // The list's files are looked at again before the export starts.
    while (window.exporter().isRunning() || window.missingRecheck().isBusy()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // qWait runs the event loop while it waits; a plain sleep would hold up whatever the
        // window finishes through its own events.
        QTest::qWait(5);
    }
    return true;
}

bool waitForIntake(zelk::app::MainWindow& window) {
    const QDeadlineTimer deadline(20'000);
    while (window.intake().isBusy() || window.preview().isWorking()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Short: the workers take a millisecond or two for the tests' small files.
        QTest::qWait(1);
    }
    return true;
}

// The result of the wait is dropped, so a timeout shows up only in the checks the test makes
// afterwards.
void WindowWidgets::open_files() {
    window->open_files();
    waitForIntake(*window);
}

// An ostream catches what its buffer throws and sets badbit; the exception goes on to the writer
// only because the harness puts badbit in the stream's exception mask.
std::streamsize DiagBuffer::xsputn(const char* s, std::streamsize n) {
    if (failing) {
        throw std::ios_base::failure("standard output: No space left on device");
    }
    return std::stringbuf::xsputn(s, n);
}

// Characters written singly come here when the buffer's put area is full, so they need the same
// failure as the runs that xsputn takes.
DiagBuffer::int_type DiagBuffer::overflow(int_type c) {
    if (failing) {
        throw std::ios_base::failure("standard output: No space left on device");
    }
    return std::stringbuf::overflow(c);
}

// The window's callbacks capture `this`, so the harness has to stay where it was built. The
// widgets are looked up in the finished window, and the model tester needs the list view found
// among them.
WindowHarness::WindowHarness() {
    // Each window starts as on a first run: no folder remembered from an earlier one.
    QSettings(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv")).clear();
    diag.exceptions(std::ios::badbit);
    window_ = std::make_unique<zelk::app::MainWindow>(
        [this](QWidget*, const QString& startFolder,
               const QString& suggestedName) -> std::optional<QString> {
            // Counted before anything can throw, so a test can tell that the dialog was asked for
            // even when it never answered. If the function set in `saveDialogThrows` returns
            // normally, `saveAnswer` is given after all.
            ++dialogCalls;
            dialogStartFolder = startFolder;
            saveSuggestedName = suggestedName;
            if (saveDialogThrows) {
                saveDialogThrows();
            }
            return saveAnswer;
        },
        diag,
        [this](QWidget*, const QString& startFolder) {
            ++openDialogCalls;
            // The open dialog and both save dialogs write this one field, so it holds the folder
            // of whichever was asked for last.
            dialogStartFolder = startFolder;
            return openAnswer;
        },
        zelk::app::ProjectDialogs{[this](QWidget*, const QString& startFolder) {
                                      ++projectSaveDialogCalls;
                                      dialogStartFolder = startFolder;
                                      return projectSaveAnswer;
                                  },
                                  [this](QWidget*, const QString&) {
                                      ++unsavedQuestions;
                                      return unsavedAnswer;
                                  }});
    widgets_ = std::make_unique<WindowWidgets>(window_.get());
    // Attached before the test touches the list, the tester checks the model at its changes and
    // reports a broken model rule as a failure of the running test.
    modelTester_ = std::make_unique<QAbstractItemModelTester>(
        widgets_->tv->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    if (!QTest::qWaitForWindowExposed(window_.get())) {
        qWarning("the window was not exposed");
    }
}

// The tester goes before the model it watches, and the widget pointers before the window they
// point into. The window goes while the answers and the stream its callbacks use still exist.
WindowHarness::~WindowHarness() {
    modelTester_.reset();
    widgets_.reset();
    window_.reset();
}

// Clearing the state matters both ways: with badbit left from an earlier failure, the stream would
// not pass later writes to the buffer at all.
void WindowHarness::failDiag(bool failing) {
    diagBuffer.failing = failing;
    diag.clear();
}

bool WindowHarness::drop(QWidget* target, const QList<QUrl>& urls) {
    const bool taken = dropNoWait(target, urls);
    waitForIntake(*window_);
    return taken;
}

// Both events only point to `data`, which is enough because sendEvent returns after the handlers
// have run. A refused enter event ends the drag, and no drop is sent.
bool WindowHarness::dropNoWait(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPointF at = QRectF(target->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
    return dropEvent.isAccepted();
}

// Names follow the position: {2400, 4800} writes a.wav with 2400 frames and b.wav with 4800. A
// second call starts at a.wav again, and more than 26 lengths would run past the letter z.
std::vector<std::string> WindowHarness::dropSines(const std::vector<int>& frames) {
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        paths.push_back(dir.file(std::string(1, static_cast<char>('a' + k)) + ".wav"));
        writeSineWav(paths.back(), frames[k]);
    }
    return dropFiles(paths) ? paths : std::vector<std::string>{};
}

// Order and duplicates are kept, so the same path given twice reaches the window as two URLs.
bool WindowHarness::dropFiles(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls.push_back(fileUrl(path));
    }
    return drop(widgets_->tv->viewport(), urls);
}

bool WindowHarness::exportAndWait() {
    QTest::mouseClick(widgets_->save_button, Qt::LeftButton);
    return waitForExport(*window_);
}

QString WindowHarness::cell(int row, int column) const {
    const QAbstractItemModel* model = widgets_->tv->model();
    return model->data(model->index(row, column)).toString();
}

// Reads a fixed 32 rows, so the result has the same size however many files are loaded; a row with
// both cells empty gives "|".
std::vector<std::string> WindowHarness::rows() const {
    std::vector<std::string> texts;
    for (int row = 0; row < 32; ++row) {
        texts.push_back((cell(row, 1) + "|" + cell(row, 2)).toStdString());
    }
    return texts;
}

// selectedRows counts a row only when all its columns are selected.
int WindowHarness::selectedRowCount() const {
    return static_cast<int>(widgets_->tv->selectionModel()->selectedRows().size());
}

void WindowHarness::clickRow(int row, Qt::KeyboardModifiers modifiers) {
    QTreeView* tv = widgets_->tv;
    // A click on a window makes it the active one, as on any desktop; the offscreen platform
    // leaves a closed menu active otherwise.
    if (QApplication::activeWindow() != tv->window()) {
        QApplication::setActiveWindow(tv->window());
    }
    const QModelIndex index = tv->model()->index(row, 0);
    // The row must be scrolled into view first, since visualRect is in viewport coordinates and a
    // click outside the viewport would miss it.
    tv->scrollTo(index);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, modifiers, tv->visualRect(index).center());
}

void WindowHarness::rightClick(QWidget* target, QPoint at) {
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, at);
    // QTest's mouse press makes no context-menu event of its own, so one is sent by hand, with the
    // global position a menu needs to open at.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menu);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, at);
}

// Reading also empties the buffer, so each line is returned once. A last line without a newline
// still counts: "a\nb" gives "a" and "b".
std::vector<std::string> WindowHarness::takeDiag() {
    std::vector<std::string> lines;
    std::istringstream in(diagBuffer.str());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    diagBuffer.str({});
    diag.clear();
    return lines;
}

QUrl fileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

} // namespace zelktest
