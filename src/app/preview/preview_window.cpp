#include "preview/preview_window.hpp"

#include "core/intake/slot_table.hpp"
#include "preview/preview_texts.hpp"
#include "preview/waveform_view.hpp"
#include "window_style.hpp"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace zelk::app {

namespace {

// The main window's colours and sizes, so that the two windows look of one piece.
const QColor kBack(0x1f, 0x1f, 0x1f);
const QColor kText(0xee, 0xee, 0xee);
const QColor kConvertedWave(0x6f, 0xb3, 0xe0);
const QColor kHeldWave(0xe0, 0xb3, 0x6f);

QFont fontOf(int pointSize, bool bold) {
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
    auto* widget = new QPushButton(text, parent);
    widget->setObjectName(name);
    widget->setFont(fontOf(13, false));
    // The keys belong to the list and to this window as a whole, never to a focused button.
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #dddddd; color: #000000;"
                       " border: 2px solid #000000; padding: 6px 10px; }"
                       "QPushButton:hover { background-color: #555555; color: #000000; }"
                       "QPushButton:disabled { background-color: #dddddd; color: #a3a3a3; }"));
    return widget;
}

QString slotText(int slot) {
    return QString::fromStdString(SlotTable::numberText(slot));
}

} // namespace

QString decibelText(std::optional<double> dB) {
    if (!dB) {
        return QStringLiteral("-");
    }
    if (std::isinf(*dB)) {
        return *dB < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
    }
    return QString::number(*dB, 'f', 1);
}

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("preview_window");
    setWindowTitle(texts::kPreviewTitle);
    resize(760, 420);
    setMinimumSize(480, 320);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBack);
    palette.setColor(QPalette::WindowText, kText);
    setPalette(palette);
    setAutoFillBackground(true);

    const QFont item = fontOf(12, false);
    slotLabel_ = style::plainLabel("preview_slot_label", this, fontOf(13, true));
    slotLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    convertedLabel_ = style::plainLabel("preview_converted_label", this, item);
    convertedLabel_->setText(texts::kPreviewConverted);
    heldLabel_ = style::plainLabel("preview_held_label", this, item);
    heldLabel_->setText(texts::kPreviewHeld);
    convertedView_ = new WaveformView(this);
    convertedView_->setObjectName("preview_converted_wave");
    convertedView_->setWaveColour(kConvertedWave);
    heldView_ = new WaveformView(this);
    heldView_->setObjectName("preview_held_wave");
    heldView_->setWaveColour(kHeldWave);
    figuresLabel_ = style::plainLabel("preview_figures_label", this, fontOf(13, false));
    gainLabel_ = style::plainLabel("preview_gain_label", this, item);
    playHeld_ = button("preview_play_held", texts::kPreviewPlayHeld, this);
    playConverted_ = button("preview_play_converted", texts::kPreviewPlayConverted, this);
    connect(playHeld_, &QPushButton::clicked, this, [this] { emit takeRequested(Take::Held); });
    connect(playConverted_, &QPushButton::clicked, this,
            [this] { emit takeRequested(Take::Converted); });
    // The list's keys, for this window as a whole.
    const auto key = [this](const char* name, const QKeySequence& sequence, auto signal) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, signal);
    };
    key("preview_key_held", QKeySequence(Qt::Key_Space),
        [this] { emit takeRequested(Take::Held); });
    key("preview_key_converted", QKeySequence(Qt::SHIFT | Qt::Key_Space),
        [this] { emit takeRequested(Take::Converted); });
    key("preview_key_stop", QKeySequence(Qt::Key_Escape), [this] { emit stopRequested(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(slotLabel_);
    layout->addSpacing(4);
    layout->addWidget(convertedLabel_);
    layout->addWidget(convertedView_, 1);
    layout->addWidget(heldLabel_);
    layout->addWidget(heldView_, 1);
    layout->addSpacing(4);
    layout->addWidget(figuresLabel_);
    layout->addWidget(gainLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(playHeld_);
    buttons->addWidget(playConverted_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    showNothing();
}

void PreviewWindow::clearSound() {
    sound_.reset();
    convertedView_->clear();
    heldView_->clear();
    figuresLabel_->clear();
    gainLabel_->clear();
    playHeld_->setEnabled(false);
    playConverted_->setEnabled(false);
}

void PreviewWindow::showNothing() {
    slot_ = -1;
    clearSound();
    slotLabel_->setText(texts::kPreviewNoSlot);
}

void PreviewWindow::showEmptySlot(int slot) {
    slot_ = slot;
    clearSound();
    slotLabel_->setText(QString::fromUtf8(texts::kPreviewEmptySlot).arg(slotText(slot)));
}

void PreviewWindow::showUnreadable(int slot, const QString& path) {
    slot_ = slot;
    clearSound();
    slotLabel_->setText(QString::fromUtf8(texts::kPreviewUnreadable).arg(slotText(slot)) +
                        QLatin1Char(' ') + path);
}

void PreviewWindow::showSound(int slot, const QString& path, Road road,
                              std::shared_ptr<const preview::SoundPreview> sound) {
    if (slot == slot_ && sound == sound_) {
        return; // shown already: a change of the choice often comes with two signals
    }
    slot_ = slot;
    sound_ = std::move(sound);
    slotLabel_->setText(QString::fromUtf8(texts::kPreviewSlot).arg(slotText(slot), path));
    // Both traces carry the clip marks of the sound before the gain, at the same columns.
    convertedView_->setSound(sound_, sound_->converted, sound_->unscaled);
    heldView_->setSound(sound_, sound_->held, sound_->unscaled);
    const preview::SoundFigures& f = sound_->figures;
    // Held and converted are the same samples only when the sound was 7-bit codes already: no
    // noise was added, which "∞ dB" would say less plainly.
    const bool sameCodes = f.snrDb && std::isinf(*f.snrDb) && *f.snrDb > 0;
    figuresLabel_->setText(QString::fromUtf8(texts::kPreviewFigures)
                               .arg(decibelText(f.peakDbfs))
                               .arg(f.clippedSamples)
                               .arg(sameCodes ? QString::fromUtf8(texts::kPreviewSameCodes)
                                              : decibelText(f.snrDb) + QStringLiteral(" dB")));
    switch (road) {
    case Road::Lowered:
        gainLabel_->setText(texts::kPreviewGainOn);
        break;
    case Road::AsConverted:
        gainLabel_->setText(texts::kPreviewGainOff);
        break;
    case Road::Unchanged:
        gainLabel_->setText(texts::kPreviewUnchanged);
        break;
    }
    playHeld_->setEnabled(true);
    playConverted_->setEnabled(true);
}

void PreviewWindow::setPlaying(std::optional<Take> take) {
    playHeld_->setText(take == Take::Held ? texts::kPreviewStop : texts::kPreviewPlayHeld);
    playConverted_->setText(take == Take::Converted ? texts::kPreviewStop
                                                    : texts::kPreviewPlayConverted);
}

} // namespace zelk::app
