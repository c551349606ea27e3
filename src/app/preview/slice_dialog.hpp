// 分割: the preview window's slot cut into slices at its hits, in equal parts or on a beat
// grid. The cuts follow every change of the method or its parameter (drawn on the trim view
// by the preview window), with how many slices that makes and how many slots stay free;
// 分割して登録 asks for the slot to be replaced by them.
#pragma once

#include "core/audio/sound.hpp"
#include "core/shaping/sound_edits.hpp"
#include "core/slicing/slice_rules.hpp"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zelk::app {

class SliceDialog : public QDialog {
    Q_OBJECT

  public:
    explicit SliceDialog(QWidget* parent);

    /// What is to be sliced: `slot`'s working sound (null while it is not there), its edits
    /// and unedited length, whether it is a bank's sound (which takes its trim alone), how many
    /// slots the list holds, and whether the cuts go onto zero crossings.
    struct Subject {
        int slot = -1;
        std::shared_ptr<const Sound> working;
        shaping::SoundEdits edits;
        std::int64_t uneditedFrames = 0;
        bool isBankSound = false;
        int slotsInUse = 0;
        bool isSnapped = false;
    };
    void setSubject(Subject subject);
    /// The cuts as the user moved, added or removed them on the trim view; kept until the
    /// method, its parameter or the slot changes.
    void setBoundariesByHand(std::vector<std::int64_t> boundaries);
    /// Slice `slice` (from 0) is the one Space plays and N steps from.
    void chooseSlice(std::size_t slice);
    std::size_t chosenSlice() const { return chosen_; }
    /// Why the last 分割して登録 was refused (untranslated); none hides it.
    void showRefused(const char* reason);

    /// The boundaries of the slices as the fields stand; empty when there is nothing to slice.
    const std::vector<std::int64_t>& boundaries() const { return boundaries_; }
    /// The rule the fields describe.
    slicing::SliceRule rule() const;
    /// The edits of each slice: the slot's own, the trim the slice, no fade unless the
    /// de-click fade is ticked.
    std::vector<shaping::SoundEdits> sliceEdits() const;

  signals:
    void boundariesChanged(const std::vector<std::int64_t>& boundaries);
    void sliceRequested(int slot, const std::vector<zelk::shaping::SoundEdits>& slices);
    /// The chosen slice is to play on its own: `slot`'s sound with `edits`, which start at
    /// frame `from` of the unedited sound.
    void slicePlayRequested(int slot, const zelk::shaping::SoundEdits& edits);
    /// Space or N chose another slice.
    void sliceChosen(std::size_t slice);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void fillChoices();
    void recompute();
    /// The counts of slices and of free slots, and whether 分割して登録 is offered.
    void showCounts();
    /// Plays the slice `step` away from the chosen one (0: the chosen one), wrapping round.
    void playStep(int step);

    Subject subject_;
    std::vector<std::int64_t> boundaries_;
    QComboBox* method_ = nullptr;
    QDoubleSpinBox* rise_ = nullptr;
    QSpinBox* count_ = nullptr;
    QDoubleSpinBox* bpm_ = nullptr;
    QComboBox* note_ = nullptr;
    QWidget* riseRow_ = nullptr;
    QWidget* countRow_ = nullptr;
    QWidget* beatsRow_ = nullptr;
    QCheckBox* declick_ = nullptr;
    QLabel* counts_ = nullptr;
    QLabel* refusal_ = nullptr;
    QPushButton* register_ = nullptr;
    QPushButton* play_ = nullptr;
    std::size_t chosen_ = 0;
};

/// The de-click fade each slice may take, in milliseconds.
inline constexpr double kSliceDeclickMs = 2.0;

} // namespace zelk::app
