// The window's look in one place: the palette, the eleven fonts and the style sheets, so that
// the wiring code says what a widget is and this file says how it looks.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeView;
class QWidget;

namespace zelk::app::style {

inline const QColor theme_back(0x1f, 0x1f, 0x1f);
inline const QColor theme_label(0x1f, 0x1f, 0x1f);
inline const QColor theme_button_active(0x55, 0x55, 0x55);
inline const QColor theme_string(0xee, 0xee, 0xee);
inline const QColor overlay_string(0xaa, 0xaa, 0xaa);
/// Frames of controls on the dark background (an unchecked box): visible, not glaring.
inline const QColor control_outline(0xb0, 0xb0, 0xb0);
/// Selected rows: a blue dark enough for the row text to read at more than 4.5:1.
inline const QColor selection_back(0x1d, 0x55, 0x8c);

/// The eleven named fonts, in the toolkit's default family.
struct WindowFonts {
    QFont font_titleMessage;
    QFont font_topMessage;
    QFont font_labelframe;
    QFont font_chkbox;
    QFont font_bottomMessage;
    QFont font_subMessage;
    QFont font_button;
    QFont font_title;
    QFont font_item;
    QFont font_overlay;
    QFont font_tooltip;
};

/// The fonts as the window uses them; made once, when the window is built.
const WindowFonts& fonts();

/// A label named `name` that shows its text as plain text (a file name is never markup).
QLabel* plainLabel(const char* name, QWidget* parent, const QFont& font);
/// Background and text of the plain labels.
void styleLabel(QLabel* label);
/// The status line: a plain label with a ridge border.
void styleStatusLine(QLabel* label);
/// The empty-list overlay: grey text.
void styleOverlay(QLabel* label);
/// A captioned frame: ridge border, caption centred on the top edge.
void styleCaptionedFrame(QGroupBox* frame);
/// The export button: light face, dark text, ten characters wide.
void styleSaveButton(QPushButton* button);
/// An option check box on the dark background.
void styleCheckBox(QCheckBox* box);
/// The sound list's rows, empty area and headings.
void styleList(QTreeView* list);
/// A dialog of the window's own (the send dialog) in the window's dark look: background, text,
/// fields, buttons and selections, inherited by every control in it.
void styleDialog(QWidget* dialog);
/// Tooltips of the whole application.
void styleTooltips();

} // namespace zelk::app::style
