/*
 * Asks the two callbacks about the row whenever a cell is styled or a tooltip is due, and stores
 * no figures itself. A changed count therefore shows only once the view repaints, while the
 * tooltip picks it up the next time it is asked for.
 */
#include "preview/clip_mark_delegate.hpp"

#include "preview/preview_texts.hpp"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>

namespace zelk::app {

ClipMarkDelegate::ClipMarkDelegate(std::function<std::int64_t(int row)> clippedOf,
                                   std::function<QString(int row)> loudnessOf, QObject* parent)
    : QStyledItemDelegate(parent), clippedOf_(std::move(clippedOf)),
      loudnessOf_(std::move(loudnessOf)) {}

void ClipMarkDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (clippedOf_(index.row()) > 0) {
        option->palette.setColor(QPalette::Text, warningColour());
        // The text of a selected row is drawn in this colour role, so without it the mark would
        // vanish on selection.
        option->palette.setColor(QPalette::HighlightedText, warningColour());
    }
}

bool ClipMarkDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        QStringList lines;
        if (const std::int64_t clipped = clippedOf_(index.row()); clipped > 0) {
            lines.push_back(texts::translated(texts::kTipClipped).arg(clipped));
        }
        if (const QString loudness = loudnessOf_(index.row()); !loudness.isEmpty()) {
            lines.push_back(loudness);
        }
        // With 3 clipped samples and a known loudness this shows two lines, with 0 and a known
        // loudness one; with neither, the base class handles the event.
        if (!lines.isEmpty()) {
            QToolTip::showText(event->globalPos(), lines.join(QLatin1Char('\n')), view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace zelk::app
