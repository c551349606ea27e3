#include "window_harness.hpp"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTreeView>
#include <QtTest>

namespace zelktest {

WindowHarness::WindowHarness() {
    window_ = std::make_unique<zelk::app::MainWindow>(
        [this](QWidget*) -> std::optional<QString> {
            ++dialogCalls;
            return saveAnswer;
        },
        diag);
    modelTester_ = std::make_unique<QAbstractItemModelTester>(
        window_->model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    window_->root->show();
    QApplication::setActiveWindow(window_->root.get());
    if (!QTest::qWaitForWindowExposed(window_->root.get())) {
        qWarning("the window was not exposed");
    }
}

WindowHarness::~WindowHarness() {
    modelTester_.reset();
    window_.reset();
}

bool WindowHarness::drop(QWidget* target, const QList<QUrl>& urls) {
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

bool WindowHarness::dropFiles(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls.push_back(fileUrl(path));
    }
    return drop(window_->tv->viewport(), urls);
}

QString WindowHarness::cell(int row, int column) const {
    const QAbstractItemModel* model = window_->tv->model();
    return model->data(model->index(row, column)).toString();
}

std::vector<std::string> WindowHarness::rows() const {
    std::vector<std::string> texts;
    for (int row = 0; row < 32; ++row) {
        texts.push_back((cell(row, 1) + "|" + cell(row, 2)).toStdString());
    }
    return texts;
}

int WindowHarness::selectedRowCount() const {
    return static_cast<int>(window_->tv->selectionModel()->selectedRows().size());
}

void WindowHarness::clickRow(int row, Qt::KeyboardModifiers modifiers) {
    QTreeView* tv = window_->tv;
    const QModelIndex index = tv->model()->index(row, 0);
    tv->scrollTo(index);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, modifiers, tv->visualRect(index).center());
}

std::vector<std::string> WindowHarness::takeDiag() {
    std::vector<std::string> lines;
    std::istringstream in(diag.str());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    diag.str({});
    diag.clear();
    return lines;
}

QUrl fileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

} // namespace zelktest
