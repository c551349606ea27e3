// Draws a clipping slot's seconds in a warning colour and explains it in a tooltip, so that a
// user sees at a glance which sounds clip without opening anything; the same tooltip gives the
// sound's loudness. Rows that do not clip look
// exactly as the list's own delegate draws them.
#pragma once

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>

namespace zelk::app {

class ClipMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    /// `clippedOf(row)`: the clipped samples of the sound in that row, 0 for none;
    /// `loudnessOf(row)`: the line that gives its loudness, empty while it is not known.
    ClipMarkDelegate(std::function<std::int64_t(int row)> clippedOf,
                     std::function<QString(int row)> loudnessOf, QObject* parent);

    static QColor warningColour() { return QColor(0xff, 0x8c, 0x1a); }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    std::function<std::int64_t(int row)> clippedOf_;
    std::function<QString(int row)> loudnessOf_;
};

} // namespace zelk::app
