// One real main window per test, shown on the offscreen platform, with its diagnostic lines
// captured and the save dialog answered by the test.
#pragma once

#include "main_window.hpp"
#include "temp_dir.hpp"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTreeView>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zelktest {

// The status lines a drop may leave, written out here rather than taken from the window's own
// texts, so that a changed text shows up as a failing test.
inline const QString kAdded = QStringLiteral("ファイルを追加しました。");
// The formats named are those Debian's libsndfile reads, the one this program is built with.
inline const QString kUnsupported =
    QStringLiteral("対応外のファイルです。WAV・FLAC・AIFF・CAF・W64・Ogg Vorbis・Opus・MP3の音声"
                   "ファイルとサンプルバンクに対応しています。");
inline const QString kTooMany =
    QStringLiteral("ファイル数が多すぎます。登録できるのは32ファイルまでです。");
inline const QString kTooLong =
    QStringLiteral("音声が長すぎます。全ファイルの合計を50秒以内に収めて下さい。");
inline const QString kFileTooLong =
    QStringLiteral("音声が50秒を超えています。1つの音声は50秒以内に収めて下さい。");

/// The window's widgets, found by their object names as a user's tools would find them, and
/// its few intent-level functions.
struct WindowWidgets {
    explicit WindowWidgets(zelk::app::MainWindow* window);

    zelk::app::MainWindow* window;
    QWidget* root;
    QFrame* frame_title;
    QFrame* frame_top;
    QFrame* frame_bottom;
    QFrame* frame_ex_bottom;
    QFrame* frame_ex_bottom2;
    QGroupBox* l_frame_exp;
    QGroupBox* l_frame_chk;
    QLabel* title_label;
    QLabel* topcomment_label;
    QLabel* message_label;
    QLabel* rest_sec_label;
    QLabel* file_num_label;
    QPushButton* save_button;
    QTreeView* tv;
    QLabel* front_mes_label;
    QMenu* rmenu;
    QCheckBox* chkbox_isOutReset;
    QCheckBox* chkbox_isOutPlayCom;
    QCheckBox* chkbox_isApplyGain;
    QScrollBar* h_scr;
    QScrollBar* v_scr;

    const zelk::SlotTable& slotTable() const { return window->slotTable(); }
    /// The export as the button starts it, then waits for it to end; false if it never did.
    bool output_midi();
    /// The open command with the harness's answer, then waits for the files to be in.
    void open_files();
};

/// Lets the window's events run until its export has ended, for at most 20 s; false if it has
/// not ended by then.
bool waitForExport(zelk::app::MainWindow& window);

/// Lets the window's events run until every dropped or opened file is in the list and the
/// list's clipping has been counted, for at most 20 s; false if that has not happened by then.
bool waitForIntake(zelk::app::MainWindow& window);

/// Diagnostic lines kept for the test; armed, it fails as a closed or full standard output
/// would, so that every write of a handler throws.
class DiagBuffer : public std::stringbuf {
  public:
    bool failing = false;

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type overflow(int_type c) override;
};

class WindowHarness {
  public:
    WindowHarness();
    ~WindowHarness();

    zelk::app::MainWindow& window() { return *window_; }
    WindowWidgets* operator->() { return widgets_.get(); }

    /// Drags `urls` onto `target` and drops them there, as the desktop does: an enter event
    /// first, then the drop; then waits for the files to be in the list (waitForIntake).
    /// Returns whether some widget took the drag.
    bool drop(QWidget* target, const QList<QUrl>& urls);
    /// The same without waiting: the files are being read when it returns.
    bool dropNoWait(QWidget* target, const QList<QUrl>& urls);
    /// Local files dropped onto the list.
    bool dropFiles(const std::vector<std::string>& paths);
    /// Sines of the given lengths written to a.wav, b.wav, … in the test's folder and dropped
    /// together; their paths, or nothing when the drop was not taken.
    std::vector<std::string> dropSines(const std::vector<int>& frames);

    /// Clicks the export button and waits for the export to end; false if it never did.
    bool exportAndWait();

    /// The text the list shows in row `row`, column `column`.
    QString cell(int row, int column) const;
    /// The texts of every data row as "seconds|path", empty slots included.
    std::vector<std::string> rows() const;
    int selectedRowCount() const;
    /// Clicks row `row` in the list, with Ctrl to add it to the selection.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    /// A right click at `at` in `target` as the window system delivers it: the press, then
    /// the context-menu event that X11 sends with it, then the release.
    static void rightClick(QWidget* target, QPoint at);

    /// The diagnostic lines written since the last call.
    std::vector<std::string> takeDiag();

    /// Makes every later diagnostic line fail (std::ios_base::failure) until disarmed.
    void failDiag(bool failing);

    TempDir dir;
    DiagBuffer diagBuffer;
    std::ostream diag{&diagBuffer};
    /// What the save dialog answers next; nothing means the user cancels.
    std::optional<QString> saveAnswer;
    /// Thrown by the save dialog instead of answering, when set.
    std::function<void()> saveDialogThrows;
    /// What the open dialog answers next; nothing means the user cancels.
    QStringList openAnswer;
    int dialogCalls = 0;
    /// The folder the last dialog was asked to start in.
    QString dialogStartFolder;
    /// The file name the export's save dialog was last asked to propose.
    QString saveSuggestedName;
    int openDialogCalls = 0;
    /// What the project's save dialog answers next; nothing means the user cancels.
    std::optional<QString> projectSaveAnswer;
    int projectSaveDialogCalls = 0;
    /// The answer to the question about unsaved changes; giving them up unless a test says
    /// otherwise, so that closing a window with a list never waits for a user.
    zelk::app::UnsavedAnswer unsavedAnswer = zelk::app::UnsavedAnswer::Discard;
    int unsavedQuestions = 0;

  private:
    std::unique_ptr<zelk::app::MainWindow> window_;
    std::unique_ptr<WindowWidgets> widgets_;
    std::unique_ptr<QAbstractItemModelTester> modelTester_;
};

QUrl fileUrl(const std::string& path);

} // namespace zelktest
