/*
 * Gathers the main window's widgets and callbacks into one PreviewHooks and moves it into a new
 * controller.
 */
#include "preview/attach_preview.hpp"

#include "main_window.hpp"
#include "preview/preview_controller.hpp"

#include <QCheckBox>
#include <QTreeView>

namespace zelk::app {

PreviewController* attachPreview(MainWindow& window, std::ostream& diag) {
    PreviewHooks hooks;
    hooks.list = window.tv;
    hooks.secondsColumn = SlotTableModel::col_sec;
    hooks.contextMenu = window.rmenu;
    hooks.gainBox = window.chkbox_isApplyGain;
    hooks.paths = [&window] { return window.slotTable().paths(); };
    hooks.showStatus = [&window](const QString& text) { window.msg.set(text); };
    // Only the address is kept, so the stream must outlive the controller.
    hooks.diag = &diag;
    hooks.owner = window.root.get();
    return new PreviewController(std::move(hooks), &window);
}

} // namespace zelk::app
