/*
 * Builds the window's commands as QActions and picks out the groups that menus and other windows
 * use. createActions() makes each command through makeAction(), which sets its label, object name,
 * keys and shortcut context and adds it to its owner so that the keys work. Row commands sit on
 * the list and need its focus, while the others sit on the window and work wherever the focus is
 * inside it. The entry lists only copy pointers out of WindowActions, so they are of use only
 * after createActions() has filled it. Signals are connected and commands enabled elsewhere.
 */
#include "actions.hpp"

#include "list/relink_texts.hpp"
#include "menu_bar_texts.hpp"
#include "project/project_texts.hpp"
#include "record/record_texts.hpp"
#include "relabel.hpp"
#include "send/send_texts.hpp"
#include "shaping/batch_edit_texts.hpp"
#include "window_texts.hpp"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace zelk::app {

namespace {

// The owner becomes the Qt parent and deletes the action, so a row command lives as long as the
// list. The first of `keys` is the primary one, which menus show; an empty list leaves the command
// without a key.
QAction* makeAction(QWidget* owner, const char* name, const char* text,
                    const QList<QKeySequence>& keys, Qt::ShortcutContext context) {
    auto* action = new QAction(owner);
    labelled(action, text);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(context);
    // Being a child is not enough: Qt fires a shortcut only for an action added to a widget, and
    // judges the shortcut context against that widget.
    owner->addAction(action);
    return action;
}

/// The keys of a standard key with `extra` ones added, each once.
QList<QKeySequence> keysOf(QKeySequence::StandardKey standard,
                           const QList<QKeySequence>& extra = {}) {
    // The platform's own keys come first and so stay primary. Where it binds none, the first extra
    // key takes that place.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : extra) {
        if (!keys.contains(key)) {
            keys.push_back(key);
        }
    }
    return keys;
}

} // namespace

// A member still null would pass for a separator here rather than fail. The two play commands,
// stopPlayback and showMenu are left out, so this menu does not offer them.
QList<QAction*> WindowActions::contextMenuEntries() const {
    return {deleteSelected, deleteAll,  nullptr,   moveUp,      moveDown, nullptr,
            trimSilence,    resetEdits, batchEdit, nullptr,     relink,   nullptr,
            undo,           redo,       nullptr,   openPreview, record,   sendToSynth};
}

QList<QAction*> WindowActions::fileMenuEntries() const {
    return {newProject, open, save, saveAs};
}

// Qt::WindowShortcut keys do not fire while another top-level window is active, so that window has
// to be given these actions itself. As they are the same objects, disabling one disables it in all
// the windows. Sending, quitting and help are not shared.
QList<QAction*> WindowActions::sharedWindowKeys() const {
    return {undo, redo, open, newProject, save, saveAs, record, exportBank};
}

// The result holds plain pointers, valid only while `window` and `list` live. A new member must be
// made here too, or it stays null.
WindowActions createActions(QWidget* window, QWidget* list) {
    WindowActions actions;
    // Keys that act on rows only while the list has the focus, as the Delete key always has.
    actions.deleteSelected = makeAction(list, "action_delete", texts::kMenuDelete,
                                        {QKeySequence(QKeySequence::Delete)}, Qt::WidgetShortcut);
    actions.deleteAll =
        makeAction(list, "action_delete_all", texts::kMenuDeleteAll, {}, Qt::WidgetShortcut);
    actions.moveUp = makeAction(list, "action_move_up", texts::kMenuMoveUp,
                                {QKeySequence(Qt::ALT | Qt::Key_Up)}, Qt::WidgetShortcut);
    actions.moveDown = makeAction(list, "action_move_down", texts::kMenuMoveDown,
                                  {QKeySequence(Qt::ALT | Qt::Key_Down)}, Qt::WidgetShortcut);
    // Shaping the chosen slots, from the context menu: no standard key says either.
    actions.trimSilence =
        makeAction(list, "action_trim_silence", texts::kMenuTrimSilence, {}, Qt::WidgetShortcut);
    actions.resetEdits =
        makeAction(list, "action_reset_edits", texts::kMenuResetEdits, {}, Qt::WidgetShortcut);
    actions.batchEdit =
        makeAction(list, "action_batch_edit", texts::kMenuBatchEdit, {}, Qt::WidgetShortcut);
    actions.relink = makeAction(list, "action_relink", texts::kMenuRelink, {}, Qt::WidgetShortcut);
    actions.showMenu = makeAction(list, "action_show_menu", "",
                                  {QKeySequence(Qt::SHIFT | Qt::Key_F10)}, Qt::WidgetShortcut);
    // Listening to the chosen slot, on the list like the keys above.
    actions.openPreview =
        makeAction(list, "action_open_preview", texts::kMenuPreview,
                   {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, Qt::WidgetShortcut);
    actions.playHeld = makeAction(list, "action_play_held", texts::kMenuPlayHeld,
                                  {QKeySequence(Qt::Key_Space)}, Qt::WidgetShortcut);
    actions.playConverted =
        makeAction(list, "action_play_converted", texts::kMenuPlayConverted,
                   {QKeySequence(Qt::SHIFT | Qt::Key_Space)}, Qt::WidgetShortcut);
    // Bound to the list's focus, so that Escape pressed in another widget is not taken for this
    // command.
    actions.stopPlayback = makeAction(list, "action_stop_playback", texts::kMenuStopPlayback,
                                      {QKeySequence(Qt::Key_Escape)}, Qt::WidgetShortcut);
    // Keys for the whole window.
    actions.record = makeAction(window, "action_record", texts::kMenuRecord,
                                {QKeySequence(Qt::CTRL | Qt::Key_R)}, Qt::WindowShortcut);
    actions.undo = makeAction(window, "action_undo", texts::kMenuUndo, keysOf(QKeySequence::Undo),
                              Qt::WindowShortcut);
    // Ctrl+Shift+Z first: the key the menus show, whatever the desktop lists first.
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    // If the platform lists Ctrl+Y and then Ctrl+Shift+Z, the second is skipped as already
    // present, and the result is Ctrl+Shift+Z, Ctrl+Y.
    for (const QKeySequence& key :
         keysOf(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::Key_Y)})) {
        if (!redoKeys.contains(key)) {
            redoKeys.push_back(key);
        }
    }
    actions.redo =
        makeAction(window, "action_redo", texts::kMenuRedo, redoKeys, Qt::WindowShortcut);
    actions.open = makeAction(window, "action_open", texts::kMenuOpen, keysOf(QKeySequence::Open),
                              Qt::WindowShortcut);
    // The project: the whole list with its edits and options, as one document.
    actions.newProject = makeAction(window, "action_new", texts::kMenuNew,
                                    keysOf(QKeySequence::New), Qt::WindowShortcut);
    actions.save = makeAction(window, "action_save", texts::kMenuSave, keysOf(QKeySequence::Save),
                              Qt::WindowShortcut);
    // The extra key guarantees Ctrl+Shift+S where the platform has no binding for saving under a
    // new name; where it has that very key, keysOf() adds nothing.
    actions.saveAs =
        makeAction(window, "action_save_as", texts::kMenuSaveAs,
                   keysOf(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
                   Qt::WindowShortcut);
    actions.clearRecent =
        makeAction(window, "action_clear_recent", texts::kMenuRecentClear, {}, Qt::WindowShortcut);
    // Return on the main keyboard and Enter on the keypad, as Qt tells them apart.
    actions.sendToSynth = makeAction(
        window, "action_send", texts::kMenuSend,
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
        Qt::WindowShortcut);
    // The menu bar's own: the export button's command, leaving, and help.
    actions.exportBank = makeAction(window, "action_export", texts::kMenuExport,
                                    {QKeySequence(Qt::CTRL | Qt::Key_E)}, Qt::WindowShortcut);
    // Some platforms bind no standard key to quitting, and Ctrl+Q then becomes the primary key.
    actions.quit = makeAction(window, "action_quit", texts::kMenuQuit,
                              keysOf(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}),
                              Qt::WindowShortcut);
    actions.usage = makeAction(window, "action_usage", texts::kMenuUsage,
                               keysOf(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1)}),
                               Qt::WindowShortcut);
    actions.about = makeAction(window, "action_about", texts::kMenuAbout, {}, Qt::WindowShortcut);
    return actions;
}

} // namespace zelk::app
