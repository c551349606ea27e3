// The path column's cells: a path too long for its column keeps its file name whole and loses
// the middle of its folder ("/home/user/Mu…/drums/kick.wav"); the full path is the cell's
// tooltip whenever the list has no other tooltip for it.
#pragma once

#include <QStyledItemDelegate>

class QFontMetrics;

namespace zelk::app {

class PathColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// `path` as it fits in `width` pixels of `metrics`: whole, or with the middle of its folder
    /// elided and its file name whole; only a file name wider than `width` is cut, at its end.
    static QString shownPath(const QString& path, const QFontMetrics& metrics, int width);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    /// The width a cell of `option`'s rectangle gives its text.
    static int textWidth(const QStyleOptionViewItem& option);
};

} // namespace zelk::app
