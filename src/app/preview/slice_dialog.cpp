/*
 * Turns the chosen slicing rule into a list of frame boundaries, and the boundaries into one set
 * of edits per slice to register or play. A change of a field or of the sliced sound leads to
 * recompute(), which replaces boundaries_ and announces them; cuts placed by hand enter the same
 * list through setBoundariesByHand(). The counts, the buttons, playback and registration read that
 * list, so they agree whichever way it was filled. The dialog changes no slot itself: it sends its
 * requests as signals and is told of a refusal through showRefused().
 */
#include "preview/slice_dialog.hpp"

#include "core/limits.hpp"
#include "core/shaping/apply_edits.hpp"
#include "preview/slice_texts.hpp"
#include "relabel.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelk::app {
namespace {

/// A row of one label and its field, shown or hidden with the method it belongs to.
QWidget* fieldRow(const char* label, QWidget* field, QWidget* second = nullptr) {
    // The row has no parent here; adding it to the dialog's layout gives it one, and its field
    // with it.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel;
    labelled(text, label);
    text->setBuddy(field);
    line->addWidget(text);
    line->addWidget(field);
    if (second != nullptr) {
        line->addWidget(second);
    }
    line->addStretch(1);
    return row;
}

} // namespace

// Widgets are built and filled before their change signals are connected, so the starting values
// set here do not each start a recompute; one call at the end covers them all.
SliceDialog::SliceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("slice_dialog");
    labelled(this, texts::kSliceTitle, LabelPart::WindowTitle);
    method_ = new QComboBox;
    method_->setObjectName("slice_method");
    rise_ = new QDoubleSpinBox;
    rise_->setObjectName("slice_rise");
    // The range comes before the value, since a spin box clamps a value to the range it has at
    // that moment.
    rise_->setRange(slicing::kOnsetRiseDbRange.min, slicing::kOnsetRiseDbRange.max);
    rise_->setDecimals(0);
    rise_->setValue(slicing::kOnsetRiseDbDefault);
    rise_->setSuffix(QStringLiteral(" dB"));
    labelled(rise_, texts::kTipSliceRise, LabelPart::ToolTip);
    count_ = new QSpinBox;
    count_->setObjectName("slice_count");
    count_->setRange(slicing::kSliceCountMin, FILE_NUM_MAX);
    count_->setValue(4);
    bpm_ = new QDoubleSpinBox;
    bpm_->setObjectName("slice_bpm");
    bpm_->setRange(slicing::kSliceBpmRange.min, slicing::kSliceBpmRange.max);
    bpm_->setDecimals(1);
    bpm_->setValue(slicing::kSliceBpmDefault);
    labelled(bpm_, texts::kSliceBpmSuffix, LabelPart::Suffix);
    note_ = new QComboBox;
    note_->setObjectName("slice_note");
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{rise_, count_, bpm_}) {
        // A typed number counts only once it is finished. Otherwise a half-typed one could
        // recompute the cuts and discard those placed by hand.
        box->setKeyboardTracking(false);
    }
    declick_ = new QCheckBox;
    declick_->setObjectName("slice_declick");
    labelled(declick_, texts::kSliceDeclick);
    counts_ = new QLabel;
    counts_->setObjectName("slice_counts");
    refusal_ = new QLabel;
    refusal_->setObjectName("slice_refusal");
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #d84315;"));
    refusal_->hide();
    register_ = new QPushButton;
    register_->setObjectName("slice_register");
    labelled(register_, texts::kSliceRegister);

    play_ = new QPushButton;
    play_->setObjectName("slice_play");
    labelled(play_, texts::kSlicePlay);
    // Adding the action to the dialog with a window shortcut lets the key work while the dialog is
    // active, whichever widget has the focus, unless that widget claims the key itself. The step
    // is captured by value because the handler outlives this call.
    const auto key = [this](const char* name, const QKeySequence& sequence, int step) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, step] { playStep(step); });
    };
    key("slice_key_play", QKeySequence(Qt::Key_Space), 0);
    key("slice_key_next", QKeySequence(Qt::Key_N), 1);
    key("slice_key_previous", QKeySequence(Qt::SHIFT | Qt::Key_N), -1);
    connect(play_, &QPushButton::clicked, this, [this] { playStep(0); });

    auto* methodLine = new QHBoxLayout;
    auto* methodLabel = new QLabel;
    labelled(methodLabel, texts::kSliceMethod);
    methodLabel->setBuddy(method_);
    methodLine->addWidget(methodLabel);
    methodLine->addWidget(method_);
    methodLine->addStretch(1);
    riseRow_ = fieldRow(texts::kSliceRise, rise_);
    countRow_ = fieldRow(texts::kSliceCount, count_);
    beatsRow_ = fieldRow(texts::kSliceTempo, bpm_, note_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(methodLine);
    layout->addWidget(riseRow_);
    layout->addWidget(countRow_);
    layout->addWidget(beatsRow_);
    layout->addWidget(declick_);
    layout->addWidget(counts_);
    layout->addWidget(refusal_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(play_);
    buttons->addStretch(1);
    buttons->addWidget(register_);
    layout->addLayout(buttons);
    fillChoices();

    connect(method_, &QComboBox::currentIndexChanged, this, &SliceDialog::recompute);
    connect(note_, &QComboBox::currentIndexChanged, this, &SliceDialog::recompute);
    connect(rise_, &QDoubleSpinBox::valueChanged, this, &SliceDialog::recompute);
    connect(count_, &QSpinBox::valueChanged, this, &SliceDialog::recompute);
    connect(bpm_, &QDoubleSpinBox::valueChanged, this, &SliceDialog::recompute);
    connect(register_, &QPushButton::clicked, this, [this] {
        if (boundaries_.size() >= 2) {
            // The edits are built at the press, so cuts moved by hand since the last recompute are
            // included.
            emit sliceRequested(subject_.slot, sliceEdits());
        }
    });
    // No slot is set yet, so this yields no boundaries; it shows only the chosen method's row and
    // disables both buttons.
    recompute();
}

void SliceDialog::fillChoices() {
    // The choices keep their place across a change of language.
    const QSignalBlocker methodQuiet(method_);
    // Clearing and refilling a combo box changes its current index, through -1 on the way. Without
    // the blockers, each change after construction would run recompute() on a half-filled choice.
    const QSignalBlocker noteQuiet(note_);
    // Both indexes are read before clear() loses them. On the first call the boxes are empty and
    // report -1, which becomes the first item.
    const int method = std::max(method_->currentIndex(), 0);
    const int note = std::max(note_->currentIndex(), 0);
    method_->clear();
    // The order of these items must match the SliceMethod enumerators, because rule() casts the
    // index straight to that type.
    method_->addItem(texts::translated(texts::kSliceAtHits));
    method_->addItem(texts::translated(texts::kSliceEqual));
    method_->addItem(texts::translated(texts::kSliceBeats));
    method_->setCurrentIndex(method);
    note_->clear();
    for (const int value : slicing::kSliceNotes) {
        // The number travels as item data, so rule() does not depend on the translated text.
        note_->addItem(texts::translated(texts::kSliceNoteValue).arg(value), value);
    }
    note_->setCurrentIndex(note);
}

void SliceDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        relabelAll(this);
        fillChoices();
        recompute();
    }
}

slicing::SliceRule SliceDialog::rule() const {
    slicing::SliceRule rule;
    rule.method = static_cast<slicing::SliceMethod>(method_->currentIndex());
    rule.riseDb = rise_->value();
    rule.count = count_->value();
    rule.bpm = bpm_->value();
    rule.note = note_->currentData().toInt();
    return rule;
}

void SliceDialog::setSubject(Subject subject) {
    const bool isOtherSlot = subject.slot != subject_.slot;
    // The preview window says what it shows at every change of the list; only a change of
    // what is sliced takes back the cuts the user placed by hand.
    const bool isOtherSound = isOtherSlot || subject.working != subject_.working ||
                              subject.edits != subject_.edits ||
                              subject.uneditedFrames != subject_.uneditedFrames ||
                              subject.isSnapped != subject_.isSnapped;
    // The comparisons above need the old subject, so it is replaced only after them. The working
    // sound is compared by pointer: another Sound object counts as a change even if its samples
    // are equal.
    subject_ = std::move(subject);
    declick_->setEnabled(!subject_.isBankSound);
    if (isOtherSlot) {
        refusal_->hide();
    }
    if (isOtherSound) {
        recompute();
    } else {
        // The cuts stand, but the number of slots in use may have changed, and with it the free
        // count.
        showCounts();
    }
}

void SliceDialog::showRefused(const char* reason) {
    refusal_->setVisible(reason != nullptr);
    if (reason != nullptr) {
        labelled(refusal_, reason);
    }
}

void SliceDialog::recompute() {
    const slicing::SliceRule chosen = rule();
    riseRow_->setVisible(chosen.method == slicing::SliceMethod::Onsets);
    countRow_->setVisible(chosen.method == slicing::SliceMethod::Count);
    beatsRow_->setVisible(chosen.method == slicing::SliceMethod::Beats);
    // Emptied first, so that any condition failing below leaves nothing to slice.
    boundaries_.clear();
    const Sound* working = subject_.working.get();
    // The trim in the edits counts frames of a sound uneditedFrames long; on a working sound of
    // another length the cuts would fall in the wrong places.
    if (subject_.slot >= 0 && working != nullptr &&
        working->frameCount() == subject_.uneditedFrames) {
        const shaping::KeptFrames kept =
            shaping::keptFrames(subject_.uneditedFrames, subject_.edits);
        if (kept.count() > 0) {
            // The whole sound is passed along with the kept span, and the boundaries are frames of
            // the unedited sound, as sliceEdits() needs for its trims.
            boundaries_ = slicing::sliceBoundaries(working->samples, {kept.start, kept.end}, chosen,
                                                   subject_.isSnapped);
        }
    }
    showCounts();
    // Sent for an empty list too, so that whoever draws the cuts can take the old ones away.
    emit boundariesChanged(boundaries_);
}

void SliceDialog::setBoundariesByHand(std::vector<std::int64_t> boundaries) {
    // No boundariesChanged here: these cuts come from the view that already draws them.
    boundaries_ = std::move(boundaries);
    showCounts();
}

void SliceDialog::showCounts() {
    // Five boundaries make 4 slices; an empty list is handled apart, as it would give -1. With 10
    // slots in use those 4 slices take 3 more, leaving FILE_NUM_MAX - 13. The std::max keeps zero
    // slices from counting as a slot gained.
    const int slices = boundaries_.empty() ? 0 : static_cast<int>(boundaries_.size()) - 1;
    // The slot itself becomes the first slice.
    const int free = FILE_NUM_MAX - subject_.slotsInUse - std::max(slices - 1, 0);
    labelledBy(counts_, [slices, free] {
        return texts::translated(texts::kSliceCounts).arg(slices).arg(free);
    });
    register_->setEnabled(slices >= 2);
    play_->setEnabled(slices >= 1);
}

void SliceDialog::chooseSlice(std::size_t slice) {
    // Stored unchecked; playStep() clamps it to the slices there are then.
    chosen_ = slice;
}

void SliceDialog::playStep(int step) {
    const std::vector<shaping::SoundEdits> slices = sliceEdits();
    if (slices.empty()) {
        return;
    }
    const auto n = static_cast<long>(slices.size());
    // Signed arithmetic, since % keeps the sign of a negative number: with 4 slices, stepping -1
    // from 0 gives (-1 + 4) % 4 = 3, and +1 from 3 gives 0. A choice of 9 left from a longer
    // slicing is first clamped to 3.
    const long at = ((static_cast<long>(std::min(chosen_, slices.size() - 1)) + step) % n + n) % n;
    chosen_ = static_cast<std::size_t>(at);
    if (step != 0) {
        emit sliceChosen(chosen_);
    }
    emit slicePlayRequested(subject_.slot, slices[chosen_]);
}

std::vector<shaping::SoundEdits> SliceDialog::sliceEdits() const {
    std::vector<shaping::SoundEdits> slices;
    // Neighbours share a boundary: {0, 1000, 2500} gives the trims 0 to 1000 and 1000 to 2500.
    // Writing k + 1 < size() avoids the unsigned wrap that size() - 1 would have on an empty list.
    for (std::size_t k = 0; k + 1 < boundaries_.size(); ++k) {
        shaping::SoundEdits edits = subject_.edits;
        edits.trimStart = boundaries_[k];
        edits.trimEnd = boundaries_[k + 1];
        // The slot's own fades are replaced, or they would be repeated on every slice. A bank's
        // sound is checked as well because the disabled box may still be ticked.
        const double fade = declick_->isChecked() && !subject_.isBankSound ? kSliceDeclickMs : 0.0;
        edits.fadeInMs = fade;
        edits.fadeOutMs = fade;
        slices.push_back(edits);
    }
    return slices;
}

} // namespace zelk::app
