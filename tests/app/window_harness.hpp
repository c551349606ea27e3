// One real main window per test, shown on the offscreen platform, with its diagnostic lines
// captured and the save dialog answered by the test.
#pragma once

#include "main_window.hpp"
#include "temp_dir.hpp"

#include <QAbstractItemModelTester>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zelktest {

// The status lines a drop may leave, written out here rather than taken from the window's own
// texts, so that a changed text shows up as a failing test.
inline const QString kAdded = QStringLiteral("ファイルを追加しました。");
inline const QString kUnsupported =
    QStringLiteral("対応外のファイルです。非圧縮リニアPCM(.wav)のみ対応しています。");
inline const QString kTooMany =
    QStringLiteral("ファイル数が多すぎます。登録できるのは32ファイルまでです。");
inline const QString kTooLong =
    QStringLiteral("音声が長すぎます。全ファイルの合計を50秒以内に収めて下さい。");

class WindowHarness {
  public:
    WindowHarness();
    ~WindowHarness();

    zelk::app::MainWindow& window() { return *window_; }
    zelk::app::MainWindow* operator->() { return window_.get(); }

    /// Drags `urls` onto `target` and drops them there, as the desktop does: an enter event
    /// first, then the drop. Returns whether some widget took the drag.
    bool drop(QWidget* target, const QList<QUrl>& urls);
    /// Local files dropped onto the list.
    bool dropFiles(const std::vector<std::string>& paths);

    /// The text the list shows in row `row`, column `column`.
    QString cell(int row, int column) const;
    /// The texts of every data row as "seconds|path", empty slots included.
    std::vector<std::string> rows() const;
    int selectedRowCount() const;
    /// Clicks row `row` in the list, with Ctrl to add it to the selection.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    /// The diagnostic lines written since the last call.
    std::vector<std::string> takeDiag();

    TempDir dir;
    std::ostringstream diag;
    /// What the save dialog answers next; nothing means the user cancels.
    std::optional<QString> saveAnswer;
    int dialogCalls = 0;

  private:
    std::unique_ptr<zelk::app::MainWindow> window_;
    std::unique_ptr<QAbstractItemModelTester> modelTester_;
};

QUrl fileUrl(const std::string& path);

} // namespace zelktest
