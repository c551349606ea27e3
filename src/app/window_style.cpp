/*
 * Gives the window's widgets their colours, fonts and borders, through style sheets for labels,
 * frames, the button and the list heading, and through palettes for check boxes, list rows,
 * dialogs and tooltips. The palette functions copy the current palette, change some roles and set
 * it back, so roles they don't name keep their colours. The fonts come from one shared set built
 * on first use, which needs the QApplication to exist by then.
 */
#include "window_style.hpp"

#include "window_texts.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>

namespace zelk::app::style {

namespace {

// Tk draws a ridge in shades of the background; on #1f1f1f those vanish, so the ridge takes a
// grey that stays visible on the dark window.
constexpr const char* kRidgeColour = "#7a7a7a";

// The sizes were laid out where a point is a pixel; given in pixels, every text has the room
// it was designed with on a screen of any resolution.
QFont fontOf(int size, bool bold) {
    QFont font = QApplication::font();
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// HexRgb writes "#rrggbb" without alpha, so theme_back becomes "#1f1f1f" in a sheet.
QString css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

QString labelSheet() {
    return QStringLiteral("color: %1; background-color: %2;")
        .arg(css(theme_string), css(theme_label));
}

} // namespace

const WindowFonts& fonts() {
    // The values fill WindowFonts by position, so their order must follow its fields: the tenth,
    // 21 pixels, is font_overlay. Being static, the set is made once and does not follow a later
    // change of the application's font.
    static const WindowFonts made{
        fontOf(15, true),  fontOf(13, false), fontOf(15, false), fontOf(13, false),
        fontOf(13, true),  fontOf(13, false), fontOf(16, false), fontOf(12, false),
        fontOf(12, false), fontOf(21, false), fontOf(11, false),
    };
    return made;
}

QLabel* plainLabel(const char* name, QWidget* parent, const QFont& font) {
    auto* widget = new QLabel(parent);
    widget->setObjectName(name);
    widget->setFont(font);
    widget->setTextFormat(Qt::PlainText);
    return widget;
}

void styleLabel(QLabel* label) {
    label->setStyleSheet(labelSheet());
}

void styleStatusLine(QLabel* label) {
    // setStyleSheet replaces the whole sheet, so the label colours are repeated here with the
    // border added. Calling styleLabel on the same label afterwards would remove the ridge.
    label->setStyleSheet(
        labelSheet() +
        QStringLiteral(" border: 2px ridge %1;").arg(QString::fromLatin1(kRidgeColour)));
}

void styleOverlay(QLabel* label) {
    label->setStyleSheet(QStringLiteral("color: %1; background-color: %2;")
                             .arg(css(overlay_string), css(theme_label)));
}

void styleCaptionedFrame(QGroupBox* frame) {
    frame->setFont(fonts().font_labelframe);
    // The title is placed from the margin's top edge, and that margin is half the caption's
    // height, so the border runs through the middle of the text: a caption 20 pixels high gets a
    // margin of 10.
    frame->setStyleSheet(
        QStringLiteral("QGroupBox { background-color: %1; border: 2px ridge %2;"
                       " margin-top: %3px; }"
                       "QGroupBox::title { subcontrol-origin: margin;"
                       " subcontrol-position: top center; padding: 0px 3px; color: %4; }")
            .arg(css(theme_back), QString::fromLatin1(kRidgeColour))
            .arg(QFontMetrics(fonts().font_labelframe).height() / 2)
            .arg(css(theme_string)));
}

void styleSaveButton(QPushButton* button) {
    // Under the pointer the face turns #555555; black text on it reads at 2.8:1 only, the
    // window's light text at 6.4:1.
    button->setFont(fonts().font_button);
    constexpr int kPadX = 5;
    constexpr int kPadY = 10;
    constexpr int kBorder = 3;
    // A sheet's padding names the vertical value first, so %2 is kPadY and %3 is kPadX.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #dddddd; color: #000000;"
                       " border: %1px solid #000000; padding: %2px %3px; }"
                       "QPushButton:hover { background-color: %4; color: %5; }"
                       "QPushButton:disabled { background-color: #dddddd; color: #a3a3a3; }")
            .arg(kBorder)
            .arg(kPadY)
            .arg(kPadX)
            .arg(css(theme_button_active), css(theme_string)));
    // Ten characters wide, as wide as ten digits; never so narrow that the text is cut.
    const QFontMetrics metrics(fonts().font_button);
    int textWidth = 10 * metrics.horizontalAdvance(QLatin1Char('0'));
    // Each line of the caption is measured by itself, because the widest line, not the whole text,
    // decides the width.
    for (const QString& part : QString(texts::kSaveButton).split(QLatin1Char('\n'))) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(part));
    }
    // The fixed width covers the border and padding as well as the text, on both sides: 2 * (5 +
    // 3) adds 16 pixels, so 90 pixels of text give a button of 106. The constants are shared with
    // the sheet above to keep the two in agreement.
    button->setFixedWidth(textWidth + 2 * (kPadX + kBorder));
}

void styleCheckBox(QCheckBox* box) {
    box->setFont(fonts().font_chkbox);
    QPalette palette = box->palette();
    // Without a colour group, setColor writes the active, inactive and disabled groups alike, so a
    // disabled box keeps the same text colour.
    palette.setColor(QPalette::Window, theme_back);
    palette.setColor(QPalette::Base, theme_back);
    palette.setColor(QPalette::Button, theme_back);
    palette.setColor(QPalette::WindowText, theme_string);
    palette.setColor(QPalette::Text, theme_string);
    palette.setColor(QPalette::ButtonText, theme_string);
    box->setPalette(palette);
}

void styleList(QTreeView* list) {
    list->setFont(fonts().font_item);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, theme_label);
    palette.setColor(QPalette::Window, theme_label);
    palette.setColor(QPalette::Text, theme_string);
    palette.setColor(QPalette::WindowText, theme_string);
    // Setting both groups keeps selected rows the same blue when the window loses focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, selection_back);
        palette.setColor(group, QPalette::HighlightedText, theme_string);
    }
    list->setPalette(palette);
    list->header()->setFont(fonts().font_title);
    // Both uses of %2 are filled by the one argument, so the bar behind the sections and the
    // sections themselves share a background.
    list->header()->setStyleSheet(QStringLiteral("QHeaderView { background-color: %2; }"
                                                 "QHeaderView::section { color: %1;"
                                                 " background-color: %2; border: 1px solid %3;"
                                                 " padding-left: 3px; }")
                                      .arg(css(theme_string), css(theme_back))
                                      .arg(QString::fromLatin1(kRidgeColour)));
}

void styleDialog(QWidget* dialog) {
    // Fields and buttons a step lighter than the background, so that they stand out as
    // controls; disabled text stays readable, only dimmer.
    const QColor control(0x33, 0x33, 0x33);
    const QColor dimmed(0x9a, 0x9a, 0x9a);
    QPalette palette = dialog->palette();
    // Disabled controls are left out of this loop because they take their own colours below:
    // fields and buttons sink back to the background and their text is dimmed.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, theme_back);
        palette.setColor(group, QPalette::Base, control);
        palette.setColor(group, QPalette::AlternateBase, theme_back);
        palette.setColor(group, QPalette::Button, control);
        palette.setColor(group, QPalette::WindowText, theme_string);
        palette.setColor(group, QPalette::Text, theme_string);
        palette.setColor(group, QPalette::ButtonText, theme_string);
        palette.setColor(group, QPalette::Highlight, selection_back);
        palette.setColor(group, QPalette::HighlightedText, theme_string);
        palette.setColor(group, QPalette::PlaceholderText, dimmed);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, theme_back);
    palette.setColor(QPalette::Disabled, QPalette::Base, theme_back);
    palette.setColor(QPalette::Disabled, QPalette::Button, theme_back);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::Text, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, dimmed);
    dialog->setPalette(palette);
    // Has Qt paint the palette's Window colour behind the widget even when it is not a top-level
    // window, where a parent would otherwise show through.
    dialog->setAutoFillBackground(true);
}

void styleTooltips() {
    // Tooltips are set through QToolTip's static functions, so this applies across the application
    // and needs no widget.
    QToolTip::setFont(fonts().font_tooltip);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, theme_back);
    palette.setColor(QPalette::ToolTipText, theme_string);
    QToolTip::setPalette(palette);
}

} // namespace zelk::app::style
