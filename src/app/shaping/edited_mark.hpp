// The small mark beside the number of a slot whose sound carries edits: a pencil in the
// window's own colours, drawn in code so that it follows them and needs no image file. The
// model gives it as the number cell's decoration; the delegate puts it after the number, so
// that the numbers of edited and unedited slots stay in line.
#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

namespace zelk::app {

/// The mark, made once (on the window's thread) and shared.
const QIcon& editedMark();

/// Draws a column's decoration after its text rather than before it.
class EditedMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    /// As tall as the number alone: a row keeps its height when its mark appears.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zelk::app
