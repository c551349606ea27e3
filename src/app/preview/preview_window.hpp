// The preview window: one slot's file, its converted sound and what the synthesizer will hold
// drawn one above the other on the same scale, the figures of the sound, and a play button for
// each. It shows what it is given; the wiring decides which slot that is and plays the sound.
#pragma once

#include "core/preview/sound_preview.hpp"
#include "preview/player.hpp"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace zelk::app {

class WaveformView;

class PreviewWindow : public QWidget {
    Q_OBJECT

  public:
    explicit PreviewWindow(QWidget* parent = nullptr);

    /// No slot chosen in the list.
    void showNothing();
    void showEmptySlot(int slot);
    void showUnreadable(int slot, const QString& path);
    /// How a shown sound reaches the bank: converted from a file, lowered by the export's gain
    /// or not, or taken from a bank as it is.
    enum class Road { Lowered, AsConverted, Unchanged };
    void showSound(int slot, const QString& path, Road road,
                   std::shared_ptr<const preview::SoundPreview> sound);
    /// Which take plays now, if any, for the buttons.
    void setPlaying(std::optional<Take> take);

    /// The slot shown, or -1.
    int slot() const { return slot_; }
    const preview::SoundPreview* sound() const { return sound_.get(); }

  signals:
    /// A play button or its key was pressed: play that take, or stop it when it is playing.
    void takeRequested(Take take);
    /// Escape was pressed.
    void stopRequested();

  private:
    void clearSound();

    int slot_ = -1;
    std::shared_ptr<const preview::SoundPreview> sound_;
    QLabel* slotLabel_ = nullptr;
    QLabel* convertedLabel_ = nullptr;
    QLabel* heldLabel_ = nullptr;
    WaveformView* convertedView_ = nullptr;
    WaveformView* heldView_ = nullptr;
    QLabel* figuresLabel_ = nullptr;
    QLabel* gainLabel_ = nullptr;
    QPushButton* playHeld_ = nullptr;
    QPushButton* playConverted_ = nullptr;
};

/// "-6.0" for −6.02 dB; "-∞" and "∞" for the infinities, "-" for no figure.
QString decibelText(std::optional<double> dB);

} // namespace zelk::app
