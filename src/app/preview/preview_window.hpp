// The preview window: one slot's file, its converted sound and what the synthesizer will hold
// drawn one above the other on the same scale, the figures of the sound, and a play button for
// each; above them the whole unedited sound with its trim, and a line of lengths. It shows what
// it is given; the wiring decides which slot that is and plays the sound.
#pragma once

#include "core/preview/sound_preview.hpp"
#include "core/shaping/apply_edits.hpp"
#include "core/shaping/sound_edits.hpp"
#include "core/shaping/zero_crossing.hpp"
#include "preview/player.hpp"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace zelk {
struct Sound;
}

namespace zelk::app {

class SliceDialog;
class SliceMarks;
class TrimView;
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
    /// The whole working sound of the slot shown, before its edits, for its trim.
    void showWorkingSound(std::shared_ptr<const Sound> working);
    /// The frame of the unedited sound that plays now, or nothing when the slot does not play.
    void setPlayCursor(std::optional<std::int64_t> frame);
    /// The slot's length with its edits, what they took off, and what the list has left of
    /// its 50 s; all in frames.
    void showLength(std::int64_t frames, std::int64_t savedFrames, std::int64_t remainingFrames);
    /// Which take plays now, if any, for the buttons.
    void setPlaying(std::optional<Take> take);
    /// The edits of `slot`, whose sound is `uneditedFrames` long before them, in the fields;
    /// a bank's sound offers only its trim.
    void showEdits(int slot, const shaping::SoundEdits& edits, std::int64_t uneditedFrames,
                   bool isBankSound);
    /// No slot to edit: the fields are emptied and disabled.
    void clearEdits();
    /// Says beside the fields why the last edit asked for was refused (the untranslated text,
    /// so that it follows the language); none hides it. The next edit, or another slot, takes
    /// it away.
    void showEditRefused(const char* reason);

    /// How many slots the list holds, for what slicing leaves free.
    void setSlotsInUse(int count);
    /// Why the last 分割して登録 was refused (the untranslated text), or nullptr when the slot
    /// was replaced by its slices: the dialog then closes.
    void showSliceRefused(const char* reason);

    /// The slot shown, or -1.
    int slot() const { return slot_; }
    const preview::SoundPreview* sound() const { return sound_.get(); }

  signals:
    /// A play button or its key was pressed: play that take, or stop it when it is playing.
    void takeRequested(Take take);
    /// Escape was pressed.
    void stopRequested();
    /// A field was changed: `slot` is to take `edits`, as a change of the edit named `step`.
    /// The fields stay as they are until showEdits says what the slot holds now.
    void editsRequested(int slot, const zelk::shaping::SoundEdits& edits, const QString& step);
    /// 無音を詰める was pressed: `slot` is to be trimmed to its sound at `thresholdDbfs`, the
    /// bounds then moved onto zero crossings when `isSnapped`.
    void silenceTrimRequested(int slot, double thresholdDbfs, bool isSnapped);
    /// 分割して登録 was pressed: `slot` is to be replaced by one slot per edits of `slices`.
    void slicesRequested(int slot, const std::vector<zelk::shaping::SoundEdits>& slices);
    /// The slicing dialog's chosen slice is to play on its own: `slot`'s sound with `edits`.
    void slicePlayRequested(int slot, const zelk::shaping::SoundEdits& edits);
    /// A handle begins to move anew: its edits are a step of their own, even where they
    /// follow edits of the same kind.
    void editGestureStarted();

  protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void clearSound();
    void createEditFields();
    /// ゼロクロスに合わせる, on the line of lengths.
    void createSnapToggle();
    /// True when the trims the user makes here go onto zero crossings: the toggle is on and
    /// the working sound is there to find them in.
    bool isSnapping() const;
    /// The trim [start, end) of the working sound with the ends named moved onto zero
    /// crossings while isSnapping(); as it is otherwise, or when they would not fit.
    shaping::FrameSpan snappedTrim(shaping::FrameSpan trim, shaping::SnappedEnds ends) const;
    void createEditNote();
    /// 分割… and its dialog, whose cuts are drawn on the trim view.
    void createSlicing();
    /// Gives the slicing dialog the slot as it is shown now.
    void offerSlicing();
    /// Tab through every field, and where a gesture on one begins.
    void offerKeyboard();
    /// The fades' maximum: the length `edits` keep.
    void limitFades(const shaping::KeptFrames& kept, const shaping::SoundEdits& edits);
    /// The number fields show no value while there is no slot to edit.
    void showBlank(bool blank);
    /// Asks for the edits shown with `change` made to them.
    void requestEdit(const char* step, const std::function<void(shaping::SoundEdits&)>& change);

    int slot_ = -1;
    std::shared_ptr<const preview::SoundPreview> sound_;
    QLabel* slotLabel_ = nullptr;
    TrimView* trimView_ = nullptr;
    QLabel* lengthLabel_ = nullptr;
    QLabel* convertedLabel_ = nullptr;
    QLabel* heldLabel_ = nullptr;
    WaveformView* convertedView_ = nullptr;
    WaveformView* heldView_ = nullptr;
    QLabel* figuresLabel_ = nullptr;
    QLabel* loudnessLabel_ = nullptr;
    QLabel* gainLabel_ = nullptr;
    QPushButton* playHeld_ = nullptr;
    QPushButton* playConverted_ = nullptr;

    int editSlot_ = -1;
    shaping::SoundEdits shownEdits_;
    std::int64_t uneditedFrames_ = 0;
    QDoubleSpinBox* trimStart_ = nullptr;
    QDoubleSpinBox* trimEnd_ = nullptr;
    QDoubleSpinBox* fadeIn_ = nullptr;
    QDoubleSpinBox* fadeOut_ = nullptr;
    QDoubleSpinBox* gain_ = nullptr;
    QCheckBox* normalize_ = nullptr;
    QDoubleSpinBox* normalizeTarget_ = nullptr;
    QCheckBox* removeDc_ = nullptr;
    QPushButton* trimSilence_ = nullptr;
    QDoubleSpinBox* silenceThreshold_ = nullptr;
    QCheckBox* snapZero_ = nullptr;
    QLabel* editNote_ = nullptr;
    bool isBankSound_ = false;
    int slotsInUse_ = 0;
    QPushButton* sliceButton_ = nullptr;
    SliceDialog* sliceDialog_ = nullptr;
    SliceMarks* sliceMarks_ = nullptr;
};

/// "-6.0" for −6.02 dB; "-∞" and "∞" for the infinities, "-" for no figure.
QString decibelText(std::optional<double> dB);
/// "ラウドネス -14.2 LUFS", or that the sound is too quiet to measure.
QString loudnessText(std::optional<double> lufs);

} // namespace zelk::app
