/*
 * Builds and runs the window that shows one slot's sound: its trim, its converted and held
 * waveforms, its figures and the fields that edit it. Input leaves as signals and state comes in
 * through the show methods: requestEdit changes a copy of shownEdits_ and emits it, and
 * shownEdits_ itself is replaced when showEdits or clearEdits is called. slot_ follows the sound
 * on display and editSlot_ the slot the edits belong to; different calls set them, and -1 stands
 * for none. The fields are filled with their signals blocked, so that showing a state does not ask
 * for an edit.
 */
#include "preview/preview_window.hpp"

#include "core/intake/slot_table.hpp"
#include "core/limits.hpp"
#include "core/shaping/apply_edits.hpp"
#include "preview/edit_field.hpp"
#include "preview/field_keys.hpp"
#include "preview/preview_texts.hpp"
#include "preview/slice_texts.hpp"
#include "preview/trim_view.hpp"
#include "preview/waveform_view.hpp"
#include "preview/zero_snap_setting.hpp"
#include "project/window_geometry.hpp"
#include "relabel.hpp"
#include "window_style.hpp"
#include "window_texts.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace zelk::app {

namespace {

/// The preview window keeps its size and place beside the main window's.
const QString kPreviewGeometryKey = QStringLiteral("preview/geometry");

// The main window's colours and sizes, so that the two windows look of one piece.
const QColor kBack(0x1f, 0x1f, 0x1f);
const QColor kText(0xee, 0xee, 0xee);
const QColor kConvertedWave(0x6f, 0xb3, 0xe0);
const QColor kHeldWave(0xe0, 0xb3, 0x6f);
// A refused edit's reason: a warning that reads on the dark background.
const QColor kNoteText(0xff, 0x8a, 0x65);

QFont fontOf(int pointSize, bool bold) {
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* widget = new QPushButton(parent);
    // The text goes in through labelled, not the constructor, like the window's other texts, which
    // changeEvent has written again when the language changes.
    labelled(widget, text);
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

// The fields change the list only when a value is complete: by their arrows, the wheel, or a
// value typed and entered. Tab reaches them as it reaches the trim view; Space in them still
// plays, since no number has a use for it.
QDoubleSpinBox* field(const char* name, const char* accessibleName, const char* suffix,
                      int decimals, double step, QWidget* parent) {
    // showBlank casts the boxes made here back to EditField, so this must stay the type that is
    // built.
    auto* box = new EditField(parent);
    box->setObjectName(name);
    labelled(box, accessibleName, LabelPart::AccessibleName);
    box->setUnit(suffix);
    // Set before the callers give a range or a value, since a QDoubleSpinBox rounds both to the
    // decimals it has at that time.
    box->setDecimals(decimals);
    box->setSingleStep(step);
    // With tracking on, typing 250 would emit valueChanged for 2, for 25 and for 250, and each
    // would go out as an edit of its own.
    box->setKeyboardTracking(false);
    box->setFocusPolicy(Qt::StrongFocus);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QCheckBox* checkField(const char* name, const char* text, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    labelled(box, text);
    labelled(box, text, LabelPart::AccessibleName);
    box->setFocusPolicy(Qt::StrongFocus);
    keepSpace(box);
    return box;
}

double secondsOf(std::int64_t frames) {
    // The cast makes this a floating-point division, so that parts of a second survive.
    return static_cast<double>(frames) / SAMPLE_RATE;
}

std::int64_t framesOf(double seconds) {
    // Rounded, not cut: a product that falls a hair below a whole number would otherwise lose a
    // frame. A frame shown in a three-decimal field and read back here may still come out as a
    // neighbouring one.
    return std::llround(seconds * SAMPLE_RATE);
}

} // namespace

QString decibelText(std::optional<double> dB) {
    // No value gives a dash, an infinite one its sign and symbol, and the rest one decimal: -3.14
    // becomes "-3.1".
    if (!dB) {
        return QStringLiteral("-");
    }
    // Caught before number(), which would write "inf".
    if (std::isinf(*dB)) {
        return *dB < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
    }
    return QString::number(*dB, 'f', 1);
}

QString loudnessText(std::optional<double> lufs) {
    // A missing loudness gets a sentence of its own, so the dash of decibelText is not reached
    // from here.
    return lufs ? texts::translated(texts::kPreviewLoudness).arg(decibelText(lufs))
                : texts::translated(texts::kPreviewLoudnessTooQuiet);
}

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("preview_window");
    labelled(this, texts::kPreviewTitle, LabelPart::WindowTitle);
    // The default size comes first, so that a geometry restored below replaces it and not the
    // other way round.
    resize(760, 720);
    setMinimumSize(480, 580);
    restoreWindowGeometry(*this, kPreviewGeometryKey);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBack);
    palette.setColor(QPalette::WindowText, kText);
    setPalette(palette);
    setAutoFillBackground(true);

    const QFont item = fontOf(12, false);
    slotLabel_ = style::plainLabel("preview_slot_label", this, fontOf(13, true));
    slotLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    trimView_ = new TrimView(this);
    trimView_->setObjectName("preview_trim_view");
    connect(trimView_, &TrimView::trimRequested, this,
            [this](std::int64_t start, std::int64_t end, TrimView::Handle moved, bool isExact) {
                using shaping::SnappedEnds;
                // Only the end whose handle moved is snapped; otherwise dragging one handle could
                // shift the other. An exact request is taken frame for frame.
                const shaping::FrameSpan trim =
                    isExact ? shaping::FrameSpan{start, end}
                            : snappedTrim({start, end}, moved == TrimView::Handle::Start
                                                            ? SnappedEnds::Start
                                                            : SnappedEnds::End);
                // shownEdits_ may hold kSoundEnd as its end; keptFrames turns the edits into plain
                // frame numbers that can be compared with the new trim.
                const shaping::KeptFrames kept = shaping::keptFrames(uneditedFrames_, shownEdits_);
                if (trim.start == kept.start && trim.end == kept.end) {
                    return; // snapped back onto the crossing the handle stands on
                }
                requestEdit(texts::kStepTrim, [&](shaping::SoundEdits& e) {
                    e.trimStart = trim.start;
                    // An end at or past the last frame is stored as kSoundEnd, not as a number,
                    // just as the trimEnd_ field stores it.
                    e.trimEnd = trim.end >= uneditedFrames_ ? shaping::kSoundEnd : trim.end;
                });
            });
    // Passed on through the same signal as the fields' gestures in offerKeyboard, so that a drag
    // in the view and a change in a field look alike to the receiver.
    connect(trimView_, &TrimView::gestureStarted, this, &PreviewWindow::editGestureStarted);
    lengthLabel_ = style::plainLabel("preview_length_label", this, item);
    labelled(lengthLabel_, texts::kTipPreviewLength, LabelPart::ToolTip);
    convertedLabel_ = style::plainLabel("preview_converted_label", this, item);
    labelled(convertedLabel_, texts::kPreviewConverted);
    heldLabel_ = style::plainLabel("preview_held_label", this, item);
    labelled(heldLabel_, texts::kPreviewHeld);
    convertedView_ = new WaveformView(this);
    convertedView_->setObjectName("preview_converted_wave");
    convertedView_->setWaveColour(kConvertedWave);
    heldView_ = new WaveformView(this);
    heldView_->setObjectName("preview_held_wave");
    heldView_->setWaveColour(kHeldWave);
    figuresLabel_ = style::plainLabel("preview_figures_label", this, fontOf(13, false));
    loudnessLabel_ = style::plainLabel("preview_loudness_label", this, fontOf(13, false));
    gainLabel_ = style::plainLabel("preview_gain_label", this, item);
    // The note on a bank's sound is a sentence: wrapped, it stays whole at the default size.
    gainLabel_->setWordWrap(true);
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
        // Works whichever widget of the window has the focus. The actions stay enabled when
        // clearSound disables the play buttons, so takeRequested can also be emitted with no sound
        // shown.
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut fires only when its action has been added to a widget; being the action's
        // parent is not enough.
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
    // The trim view and the two waveforms have the same stretch and share the spare height
    // equally, while the labels and fields keep theirs.
    layout->addWidget(trimView_, 1);
    layout->addWidget(lengthLabel_);
    layout->addSpacing(4);
    layout->addWidget(convertedLabel_);
    layout->addWidget(convertedView_, 1);
    layout->addWidget(heldLabel_);
    layout->addWidget(heldView_, 1);
    layout->addSpacing(4);
    // Under the other figures: beside them, their English would no longer fit the width.
    layout->addWidget(figuresLabel_);
    layout->addWidget(loudnessLabel_);
    layout->addWidget(gainLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(playHeld_);
    buttons->addWidget(playConverted_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The order counts. These steps add to the layout set above, createSnapToggle looks up
    // lengthLabel_ in it, and showNothing writes to the labels, the fields and the note, so it can
    // only run once they exist.
    createEditFields();
    createSnapToggle();
    sliceButton_ = button("preview_slice", texts::kSliceOpen, this);
    createSlicing();
    showNothing();
}

void PreviewWindow::createEditFields() {
    using namespace shaping;
    trimStart_ =
        field("preview_trim_start", texts::kEditStart, texts::kEditSecondsSuffix, 3, 0.01, this);
    trimEnd_ = field("preview_trim_end", texts::kEditEnd, texts::kEditSecondsSuffix, 3, 0.01, this);
    fadeIn_ = field("preview_fade_in", texts::kEditFadeIn, texts::kEditMsSuffix, 0, 5, this);
    fadeOut_ = field("preview_fade_out", texts::kEditFadeOut, texts::kEditMsSuffix, 0, 5, this);
    gain_ = field("preview_gain", texts::kEditGain, texts::kEditDbSuffix, 1, 0.5, this);
    normalize_ = checkField("preview_normalize", texts::kEditNormalize, this);
    normalizeTarget_ = field("preview_normalize_target", texts::kEditNormalizeTarget,
                             texts::kEditDbfsSuffix, 1, 0.5, this);
    removeDc_ = checkField("preview_remove_dc", texts::kEditRemoveDc, this);
    trimSilence_ = button("preview_trim_silence", texts::kEditTrimSilence, this);
    labelled(trimSilence_, texts::kEditTrimSilence, LabelPart::AccessibleName);
    labelled(trimSilence_, texts::kTipEditTrimSilence, LabelPart::ToolTip);
    silenceThreshold_ = field("preview_silence_threshold", texts::kEditSilenceThreshold,
                              texts::kEditDbfsSuffix, 1, 1, this);
    // The top of the range is excluded: the field stops one step below it.
    silenceThreshold_->setRange(kSilenceThresholdDbfsRange.min,
                                kSilenceThresholdDbfsRange.max - 0.1);
    // Neither clearEdits nor showEdits resets this value, so a chosen threshold lasts from slot to
    // slot.
    silenceThreshold_->setValue(kSilenceThresholdDbfsDefault);
    labelled(silenceThreshold_, texts::kTipEditSilenceThreshold, LabelPart::ToolTip);
    // The cut is not worked out here: the slot, the threshold and the state of the check box go to
    // the receiver. snapZero_ is created only later, in createSnapToggle; the lambda reads the
    // member when the button is clicked, not now.
    connect(trimSilence_, &QPushButton::clicked, this, [this] {
        if (editSlot_ >= 0) {
            emit silenceTrimRequested(editSlot_, silenceThreshold_->value(),
                                      snapZero_->isChecked());
        }
    });
    // The ranges are set before valueChanged is connected below, so a start value that a range
    // pushes to its limit does not turn into an edit request. The minimum widths are also measured
    // from these full ranges.
    fadeIn_->setRange(kFadeMsRange.min, kFadeMsRange.max);
    fadeOut_->setRange(kFadeMsRange.min, kFadeMsRange.max);
    // As wide as their widest value: a short sound lowers their maximum, never their width.
    for (QDoubleSpinBox* box : {fadeIn_, fadeOut_}) {
        box->setMinimumWidth(box->sizeHint().width());
    }
    gain_->setRange(kGainDbRange.min, kGainDbRange.max);
    normalizeTarget_->setRange(kNormalizeDbfsRange.min, kNormalizeDbfsRange.max);

    connect(trimStart_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        requestEdit(texts::kStepTrim, [&](SoundEdits& e) {
            // The kept end is passed along to make a whole span, resolved by keptFrames since
            // trimEnd may be kSoundEnd; only the start of the result is used.
            e.trimStart = snappedTrim({framesOf(value), keptFrames(uneditedFrames_, e).end},
                                      SnappedEnds::Start)
                              .start;
        });
    });
    connect(trimEnd_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        requestEdit(texts::kStepTrim, [&](SoundEdits& e) {
            // The field's top is the sound's end rounded to the millisecond: it means the end.
            const std::int64_t end =
                snappedTrim({keptFrames(uneditedFrames_, e).start, framesOf(value)},
                            SnappedEnds::End)
                    .end;
            // Either test means the end. A sound of 1.2344 s gives the field a maximum of 1.234;
            // without the first test, choosing that maximum would cut off the last 0.4 ms.
            e.trimEnd = value >= trimEnd_->maximum() || end >= uneditedFrames_ ? kSoundEnd : end;
        });
    });
    connect(fadeIn_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        requestEdit(texts::kStepFadeIn, [&](SoundEdits& e) { e.fadeInMs = value; });
    });
    connect(fadeOut_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        requestEdit(texts::kStepFadeOut, [&](SoundEdits& e) { e.fadeOutMs = value; });
    });
    // 0 dB is no edit at all, so that a gain taken back to 0 leaves the slot unedited.
    const auto gainOrNothing = [](SoundEdits& e, double dB) {
        // The exact comparison works because the field rounds its value to one decimal: stepping
        // down from 0.5 lands on 0 itself.
        e.level = dB == 0.0 ? Level::Unchanged : Level::Gain;
        e.levelDb = dB;
    };
    connect(gain_, &QDoubleSpinBox::valueChanged, this, [this, gainOrNothing](double value) {
        requestEdit(texts::kStepGain, [&](SoundEdits& e) { gainOrNothing(e, value); });
    });
    connect(normalize_, &QCheckBox::toggled, this, [this, gainOrNothing](bool on) {
        requestEdit(texts::kStepNormalize, [&](SoundEdits& e) {
            if (on) {
                e.level = Level::Normalize;
                // While the sound is not normalized, showEdits keeps this field at
                // kNormalizeDbfsDefault, so ticking the box starts from the default target.
                e.levelDb = normalizeTarget_->value();
            } else {
                // Gain and normalizing share one level, so an earlier gain does not come back.
                // With 3 dB set and the box ticked, showEdits puts gain_ at 0 once it shows the
                // normalized edits; unticking then reads 0 and gives Level::Unchanged.
                gainOrNothing(e, gain_->value());
            }
        });
    });
    connect(normalizeTarget_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        requestEdit(texts::kStepNormalize, [&](SoundEdits& e) {
            e.level = Level::Normalize;
            e.levelDb = value;
        });
    });
    connect(removeDc_, &QCheckBox::toggled, this, [this](bool on) {
        requestEdit(texts::kStepRemoveDc, [&](SoundEdits& e) { e.isRemoveDc = on; });
    });

    const QFont item = fontOf(12, false);
    // One row per kind of edit: what is kept, the fades, the level.
    QPalette checkPalette = normalize_->palette();
    checkPalette.setColor(QPalette::WindowText, kText);
    for (QCheckBox* box : {normalize_, removeDc_}) {
        box->setPalette(checkPalette);
        box->setFont(item);
    }
    trimSilence_->setFont(item);
    const auto row = [&](std::initializer_list<std::pair<const char*, QWidget*>> fields) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        for (const auto& [text, widget] : fields) {
            // A null text is for a widget that gets no label before it, such as a button or check
            // box that carries its own text.
            if (text != nullptr) {
                QLabel* label = style::plainLabel("", this, item);
                labelled(label, text);
                label->setBuddy(widget);
                line->addWidget(label);
            }
            line->addWidget(widget);
            line->addSpacing(6);
        }
        line->addStretch(1);
        // The cast relies on the QVBoxLayout that the constructor installs; with another kind of
        // layout it would be undefined behaviour. Rows are appended, so the order of the calls
        // below is their order on screen.
        static_cast<QVBoxLayout*>(layout())->addLayout(line);
    };
    row({{texts::kEditStart, trimStart_},
         {texts::kEditEnd, trimEnd_},
         {nullptr, trimSilence_},
         {nullptr, silenceThreshold_}});
    row({{texts::kEditFadeIn, fadeIn_}, {texts::kEditFadeOut, fadeOut_}});
    row({{texts::kEditGain, gain_},
         {nullptr, normalize_},
         {nullptr, normalizeTarget_},
         {nullptr, removeDc_}});
    createEditNote();
    offerKeyboard();
}

void PreviewWindow::createEditNote() {
    editNote_ = style::plainLabel("preview_edit_note", this, fontOf(12, false));
    editNote_->setWordWrap(true);
    QPalette palette = editNote_->palette();
    palette.setColor(QPalette::WindowText, kNoteText);
    editNote_->setPalette(palette);
    // A hidden widget takes no room in the layout, so the rows close up until showEditRefused has
    // a reason to show.
    editNote_->hide();
    static_cast<QVBoxLayout*>(layout())->addWidget(editNote_);
}

void PreviewWindow::offerKeyboard() {
    // Tab goes through the fields as they are laid out, row by row, after the trim view.
    trimSilence_->setFocusPolicy(Qt::StrongFocus);
    keepSpace(trimSilence_);
    QWidget* previous = trimView_;
    for (QWidget* next : std::initializer_list<QWidget*>{
             trimStart_, trimEnd_, trimSilence_, silenceThreshold_, fadeIn_, fadeOut_, gain_,
             normalize_, normalizeTarget_, removeDc_}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // Each press, drag, wheel turn or arrival on a field starts an undo step of its own.
    auto* gestures = new EditGestures(this);
    // trimSilence_ and silenceThreshold_ are not watched: the threshold changes no edit by itself,
    // and the button emits silenceTrimRequested instead of going through requestEdit.
    for (QWidget* edit :
         std::initializer_list<QWidget*>{trimStart_, trimEnd_, fadeIn_, fadeOut_, gain_, normalize_,
                                         normalizeTarget_, removeDc_}) {
        gestures->watch(edit);
    }
    connect(gestures, &EditGestures::started, this, &PreviewWindow::editGestureStarted);
}

// A null reason empties and hides the note. A reason stays until the next request, until another
// slot's edits are shown or until the edits are cleared.
void PreviewWindow::showEditRefused(const char* reason) {
    if (reason == nullptr) {
        labelledBy(editNote_, {});
    } else {
        labelled(editNote_, reason);
    }
    editNote_->setVisible(reason != nullptr);
}

void PreviewWindow::limitFades(const shaping::KeptFrames& kept, const shaping::SoundEdits& edits) {
    // A fade never reaches past what is kept; one kept from before a shorter trim still shows
    // as it is.
    const double keptMs = std::floor(static_cast<double>(kept.count()) * 1000.0 / SAMPLE_RATE);
    const auto limit = [&](QDoubleSpinBox* box, double ms) {
        // With 300 ms kept, a fade of 100 ms gives a maximum of 300, and an older fade of 500 ms
        // gives 500, so that setValue does not cut it. A lower maximum can itself change the value
        // and emit valueChanged, so the caller must have blocked both boxes, as showEdits does.
        box->setMaximum(
            std::clamp(std::max(keptMs, ms), shaping::kFadeMsRange.min, shaping::kFadeMsRange.max));
    };
    limit(fadeIn_, edits.fadeInMs);
    limit(fadeOut_, edits.fadeOutMs);
}

void PreviewWindow::showBlank(bool blank) {
    for (QDoubleSpinBox* box :
         {trimStart_, trimEnd_, fadeIn_, fadeOut_, gain_, normalizeTarget_, silenceThreshold_}) {
        // The cast holds because field() built each of these boxes as an EditField; a plain
        // QDoubleSpinBox must not join the list.
        static_cast<EditField*>(box)->setBlank(blank);
    }
}

void PreviewWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Also sent on to it by the main window, its parent; writing a label twice is harmless.
    if (event->type() == QEvent::LanguageChange) {
        relabelAll(this);
    }
}

void PreviewWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised. Only a
    // hide by the program itself, which includes closing the window, stores the geometry.
    if (!event->spontaneous()) {
        keepWindowGeometry(*this, kPreviewGeometryKey);
    }
}

void PreviewWindow::createSnapToggle() {
    snapZero_ = checkField("preview_snap_zero", texts::kEditSnapZero, this);
    labelled(snapZero_, texts::kTipEditSnapZero, LabelPart::ToolTip);
    snapZero_->setFont(fontOf(12, false));
    QPalette palette = snapZero_->palette();
    palette.setColor(QPalette::WindowText, kText);
    snapZero_->setPalette(palette);
    // Set before toggled is connected, so that restoring the kept choice does not store it again.
    snapZero_->setChecked(isZeroSnapKept());
    connect(snapZero_, &QCheckBox::toggled, this, [](bool on) { keepZeroSnap(on); });
    // On the line of lengths, right under the trim view whose handles it steers.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Read before the label is taken out: afterwards indexOf would return -1, and insertLayout
    // would put the line at the bottom of the column.
    const int at = column->indexOf(lengthLabel_);
    column->removeWidget(lengthLabel_);
    auto* line = new QHBoxLayout;
    line->addWidget(lengthLabel_, 1);
    line->addWidget(snapZero_);
    column->insertLayout(at, line);
}

// The samples come through showWorkingSound and the edits through showEdits, so for a while the
// view may hold no sound or that of another slot. Crossings looked up in a sound of another length
// would not fit the trim's frames, so then nothing snaps.
bool PreviewWindow::isSnapping() const {
    return snapZero_->isChecked() && trimView_->sound() != nullptr &&
           trimView_->sound()->frameCount() == uneditedFrames_;
}

shaping::FrameSpan PreviewWindow::snappedTrim(shaping::FrameSpan trim,
                                              shaping::SnappedEnds ends) const {
    // The span comes back as it was given, so the callers need no test of their own.
    if (!isSnapping()) {
        return trim;
    }
    // The crossings of the sound as it will be written, with the slot's DC removal.
    const std::vector<std::int16_t>& x = trimView_->sound()->samples;
    return shaping::snapSpan(x, trim, 1, ends, shaping::writtenZero(x, shownEdits_, trim));
}

void PreviewWindow::requestEdit(const char* step,
                                const std::function<void(shaping::SoundEdits&)>& change) {
    if (editSlot_ < 0) {
        return;
    }
    // Worked on as a copy: shownEdits_ stays what was last shown. The field already holds the
    // user's new value, and nothing here puts the old one back; a receiver that turns the edit
    // down has to call showEdits for that.
    shaping::SoundEdits edits = shownEdits_;
    change(edits);
    // Cleared before the emit, not after: a directly connected receiver may call showEditRefused
    // while the emit still runs, and its reason would be wiped.
    showEditRefused({});
    if (shaping::editedFrameCount(uneditedFrames_, edits) <= 0) {
        return; // nothing would be left; the fields' ranges keep this from being asked
    }
    emit editsRequested(editSlot_, edits, texts::translated(step));
}

void PreviewWindow::clearEdits() {
    showEditRefused({});
    showBlank(true);
    // From here on requestEdit drops whatever the fields ask for.
    editSlot_ = -1;
    shownEdits_ = {};
    uneditedFrames_ = 0;
    for (QDoubleSpinBox* box : {trimStart_, trimEnd_, fadeIn_, fadeOut_, gain_, normalizeTarget_}) {
        const QSignalBlocker quiet(box);
        // A box whose range goes below zero rests at 0 and the others at their minimum;
        // normalizeTarget_ goes to its minimum whatever the sign.
        box->setValue(box->minimum() < 0 && box != normalizeTarget_ ? 0.0 : box->minimum());
        box->setEnabled(false);
    }
    for (QCheckBox* box : {normalize_, removeDc_}) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
        box->setEnabled(false);
    }
    trimSilence_->setEnabled(false);
    silenceThreshold_->setEnabled(false);
    trimView_->clear();
    labelledBy(lengthLabel_, {});
    offerSlicing();
}

void PreviewWindow::showEdits(int slot, const shaping::SoundEdits& edits,
                              std::int64_t uneditedFrames, bool isBankSound) {
    using namespace shaping;
    // The note goes only when the slot changes. Showing the same slot again, for instance to put
    // the fields back after a refusal, leaves the reason readable.
    if (slot != editSlot_) {
        showEditRefused({});
    }
    showBlank(false);
    editSlot_ = slot;
    shownEdits_ = edits;
    uneditedFrames_ = uneditedFrames;
    isBankSound_ = isBankSound;
    const KeptFrames kept = keptFrames(uneditedFrames, edits);
    const double whole = secondsOf(uneditedFrames);
    // The ends may not cross: one millisecond, the fields' last digit, stays between them. The
    // trim view's handles may come closer, a frame apart; the fields then still show them.
    const double ms = 0.001;
    // The blockers last until the method returns. Without them setRange and setValue would emit
    // valueChanged, and merely showing edits would request new ones, with the trim rounded to the
    // millisecond.
    const QSignalBlocker quietStart(trimStart_);
    const QSignalBlocker quietEnd(trimEnd_);
    // With 0.200 s to 1.000 s kept of a 2 s sound, the start may go up to 0.999 and the end down
    // to 0.201. With handles at 0.5000 and 0.5004, the start's limit is 0.5000 rather than 0.4994,
    // so its value still fits.
    trimStart_->setRange(0.0, std::max(secondsOf(kept.start), secondsOf(kept.end) - ms));
    // whole is among the candidates so that the lower limit cannot pass the upper one.
    trimEnd_->setRange(std::min({whole, secondsOf(kept.end), secondsOf(kept.start) + ms}), whole);
    // The values follow the ranges: a spin box forces a value into the range it has at that
    // moment, which could still be the previous slot's.
    trimStart_->setValue(secondsOf(kept.start));
    trimEnd_->setValue(secondsOf(kept.end));
    // The view gets exact frames, while the fields show the same ends rounded to the millisecond.
    trimView_->setTrim(kept.start, kept.end, uneditedFrames);
    const QSignalBlocker quietFadeIn(fadeIn_);
    const QSignalBlocker quietFadeOut(fadeOut_);
    const QSignalBlocker quietGain(gain_);
    const QSignalBlocker quietNormalize(normalize_);
    const QSignalBlocker quietTarget(normalizeTarget_);
    const QSignalBlocker quietDc(removeDc_);
    limitFades(kept, edits);
    fadeIn_->setValue(edits.fadeInMs);
    fadeOut_->setValue(edits.fadeOutMs);
    // Only one of gain and normalizing can be in force, so the field of the other shows its
    // resting value: 0 dB or the default target.
    gain_->setValue(edits.level == Level::Gain ? edits.levelDb : 0.0);
    normalize_->setChecked(edits.level == Level::Normalize);
    normalizeTarget_->setValue(edits.level == Level::Normalize ? edits.levelDb
                                                               : kNormalizeDbfsDefault);
    removeDc_->setChecked(edits.isRemoveDc);

    trimStart_->setEnabled(true);
    trimEnd_->setEnabled(true);
    trimSilence_->setEnabled(true);
    silenceThreshold_->setEnabled(true);
    labelled(trimStart_, texts::kTipEditStart, LabelPart::ToolTip);
    labelled(trimEnd_, texts::kTipEditEnd, LabelPart::ToolTip);
    // For a bank's sound only the two trim ends, the silence trim and its threshold stay usable;
    // the other fields are disabled and carry kTipEditBankSound in place of their own tip.
    const auto offer = [isBankSound](QWidget* widget, const char* tip, bool enabled) {
        widget->setEnabled(!isBankSound && enabled);
        labelled(widget, isBankSound ? static_cast<const char*>(texts::kTipEditBankSound) : tip,
                 LabelPart::ToolTip);
    };
    // gain_ and normalizeTarget_ are never enabled together, as both write the same level.
    const bool normalizing = edits.level == Level::Normalize;
    offer(fadeIn_, texts::kTipEditFadeIn, true);
    offer(fadeOut_, texts::kTipEditFadeOut, true);
    offer(gain_, texts::kTipEditGain, !normalizing);
    offer(normalize_, texts::kTipEditNormalize, true);
    offer(normalizeTarget_, texts::kTipEditNormalizeTarget, normalizing);
    offer(removeDc_, texts::kTipEditRemoveDc, true);
    offerSlicing();
}

void PreviewWindow::clearSound() {
    // Needed for showSound's early return: if the old sound stayed here, showing it again in the
    // same slot would count as shown already and leave the views empty.
    sound_.reset();
    convertedView_->clear();
    heldView_->clear();
    labelledBy(figuresLabel_, {});
    labelledBy(loudnessLabel_, {});
    labelledBy(gainLabel_, {});
    playHeld_->setEnabled(false);
    playConverted_->setEnabled(false);
}

void PreviewWindow::showNothing() {
    slot_ = -1;
    clearSound();
    clearEdits();
    labelled(slotLabel_, texts::kPreviewNoSlot);
}

void PreviewWindow::showEmptySlot(int slot) {
    slot_ = slot;
    clearSound();
    clearEdits();
    // A function, not a finished text: called again, it builds the sentence with the same slot
    // number in the language then in use.
    labelledBy(slotLabel_,
               [slot] { return texts::translated(texts::kPreviewEmptySlot).arg(slotText(slot)); });
}

void PreviewWindow::showUnreadable(int slot, const QString& path) {
    slot_ = slot;
    clearSound();
    // Unlike showEmptySlot, this leaves the edits and their fields alone and only takes the
    // samples from the view; without them isSnapping is false.
    trimView_->setSound(nullptr);
    labelledBy(slotLabel_, [slot, path] {
        return texts::translated(texts::kPreviewUnreadable).arg(slotText(slot)) + QLatin1Char(' ') +
               path;
    });
}

// The sound must not be null, as its members are read below; slots without one go to showEmptySlot
// or showUnreadable.
void PreviewWindow::showSound(int slot, const QString& path, Road road,
                              std::shared_ptr<const preview::SoundPreview> sound) {
    if (slot == slot_ && sound == sound_) {
        return; // shown already: a change of the choice often comes with two signals
    }
    slot_ = slot;
    sound_ = std::move(sound);
    labelledBy(slotLabel_, [slot, path] {
        return texts::translated(texts::kPreviewSlot).arg(slotText(slot), path);
    });
    // Both traces carry the clip marks of the sound before the gain, at the same columns.
    convertedView_->setSound(sound_, sound_->converted, sound_->unscaled);
    heldView_->setSound(sound_, sound_->held, sound_->unscaled);
    const preview::SoundFigures& f = sound_->figures;
    // Held and converted are the same samples only when the sound was 7-bit codes already: no
    // noise was added, which "∞ dB" would say less plainly.
    const bool sameCodes = f.snrDb && std::isinf(*f.snrDb) && *f.snrDb > 0;
    // f is copied into the function, which can run again after sound_ has been replaced or reset.
    labelledBy(figuresLabel_, [f, sameCodes] {
        return texts::translated(texts::kPreviewFigures)
            .arg(decibelText(f.peakDbfs))
            .arg(f.clippedSamples)
            .arg(sameCodes ? texts::translated(texts::kPreviewSameCodes)
                           : decibelText(f.snrDb) + QStringLiteral(" dB"));
    });
    labelledBy(loudnessLabel_, [lufs = f.loudnessLufs] { return loudnessText(lufs); });
    // There is no default: a new Road needs a case here, or the label keeps the text it had.
    switch (road) {
    case Road::Lowered:
        labelled(gainLabel_, texts::kPreviewGainOn);
        break;
    case Road::AsConverted:
        labelled(gainLabel_, texts::kPreviewGainOff);
        break;
    case Road::Unchanged:
        labelled(gainLabel_, texts::kPreviewUnchanged);
        break;
    }
    playHeld_->setEnabled(true);
    playConverted_->setEnabled(true);
}

void PreviewWindow::showWorkingSound(std::shared_ptr<const Sound> working) {
    trimView_->setSound(std::move(working));
    offerSlicing();
}

void PreviewWindow::setPlayCursor(std::optional<std::int64_t> frame) {
    trimView_->setPlayCursor(frame);
}

void PreviewWindow::showLength(std::int64_t frames, std::int64_t savedFrames,
                               std::int64_t remainingFrames) {
    const auto seconds = [](std::int64_t count) {
        return QString::number(secondsOf(count), 'f', 3);
    };
    labelledBy(lengthLabel_, [=] {
        // With nothing saved the shorter sentence is used, which takes two lengths instead of
        // three.
        return savedFrames > 0
                   ? texts::translated(texts::kPreviewLength)
                         .arg(seconds(frames), seconds(savedFrames), seconds(remainingFrames))
                   : texts::translated(texts::kPreviewLengthUnshortened)
                         .arg(seconds(frames), seconds(remainingFrames));
    });
}

void PreviewWindow::setPlaying(std::optional<Take> take) {
    // An empty take equals neither value, so both buttons then offer to play. Only the text
    // changes: a button that reads stop still emits takeRequested, and it is for the receiver to
    // tell the two apart.
    labelled(playHeld_, take == Take::Held ? texts::kPreviewStop : texts::kPreviewPlayHeld);
    labelled(playConverted_,
             take == Take::Converted ? texts::kPreviewStop : texts::kPreviewPlayConverted);
}

} // namespace zelk::app
