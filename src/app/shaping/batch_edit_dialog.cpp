/*
 * Lets the user pick one kind of edit and its value, and hands the pair to a callback that carries
 * it out or answers with a refusal text. The kind drives the value field: choosing one resets its
 * range, suffix, start value and tooltip. Most edits end inside the callback, but a loudness match
 * has to be measured first, so the dialog then stays open with its button off until matchEnded()
 * reports the result.
 */
#include "shaping/batch_edit_dialog.hpp"

#include "core/loudness/loudness_match.hpp"
#include "core/shaping/silence_trim.hpp"
#include "preview/preview_texts.hpp"
#include "relabel.hpp"
#include "shaping/batch_edit_texts.hpp"
#include "window_texts.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace zelk::app {

namespace {

// The combo box is filled in the order of this table, and changeEvent() relies on item k still
// being entry k.
struct Entry {
    BatchEditKind kind;
    const char* text;
};

// In the order of the preview window's shaping group.
constexpr Entry kEntries[] = {
    {BatchEditKind::Gain, texts::kBatchEditGain},
    {BatchEditKind::Normalize, texts::kBatchEditNormalize},
    {BatchEditKind::MatchLoudness, texts::kBatchEditMatchLoudness},
    {BatchEditKind::RemoveDc, texts::kBatchEditRemoveDc},
    {BatchEditKind::FadeIn, texts::kBatchEditFadeIn},
    {BatchEditKind::FadeOut, texts::kBatchEditFadeOut},
    {BatchEditKind::TrimSilence, texts::kBatchEditTrimSilence},
    {BatchEditKind::Reset, texts::kBatchEditReset},
};

// How the value field looks for one kind; `start` is the value put in whenever that kind is
// chosen.
struct Field {
    shaping::ValueRange range;
    const char* suffix;
    double start;
    const char* tip;
};

/// The value field of `kind`; none for the edits that take no value.
std::optional<Field> fieldOf(BatchEditKind kind, double silenceThresholdDbfs) {
    switch (kind) {
    case BatchEditKind::Gain:
        return Field{shaping::kGainDbRange, texts::kEditDbSuffix, 0.0, texts::kTipEditGain};
    case BatchEditKind::Normalize:
        return Field{shaping::kNormalizeDbfsRange, texts::kEditDbfsSuffix,
                     shaping::kNormalizeDbfsDefault, texts::kTipEditNormalizeTarget};
    case BatchEditKind::MatchLoudness: {
        // One step below the range stands for no figure: the loudest that all can reach.
        const double loudest = loudness::kMatchTargetLufsRange.min - 0.1;
        return Field{{loudest, loudness::kMatchTargetLufsRange.max},
                     texts::kBatchEditLufsSuffix,
                     loudest,
                     texts::kTipBatchEditLoudness};
    }
    case BatchEditKind::FadeIn:
        return Field{shaping::kFadeMsRange, texts::kEditMsSuffix, 0.0, texts::kTipEditFadeIn};
    case BatchEditKind::FadeOut:
        return Field{shaping::kFadeMsRange, texts::kEditMsSuffix, 0.0, texts::kTipEditFadeOut};
    case BatchEditKind::TrimSilence:
        // 0 dBFS itself is no threshold: the field stops a step below it.
        return Field{{shaping::kSilenceThresholdDbfsRange.min, -0.1},
                     texts::kEditDbfsSuffix,
                     silenceThresholdDbfs,
                     texts::kTipEditSilenceThreshold};
    case BatchEditKind::RemoveDc:
    case BatchEditKind::Reset:
        break;
    }
    return std::nullopt;
}

} // namespace

// `apply` is called each time the apply button is pressed and returns null when the edit is done,
// else the text to show. `silenceThresholdDbfs` is only the start value for TrimSilence.
BatchEditDialog::BatchEditDialog(QWidget* parent, int chosenCount, double silenceThresholdDbfs,
                                 Apply apply)
    : QDialog(parent), apply_(std::move(apply)), silenceThresholdDbfs_(silenceThresholdDbfs) {
    setObjectName("batch_edit");
    labelled(this, texts::kBatchEditTitle, LabelPart::WindowTitle);
    auto* chosen = new QLabel(this);
    labelledBy(chosen, [chosenCount] {
        return texts::translated(texts::kBatchEditChosen).arg(chosenCount);
    });
    kind_ = new QComboBox(this);
    kind_->setObjectName("batch_edit_kind");
    for (const Entry& entry : kEntries) {
        kind_->addItem(texts::translated(entry.text), static_cast<int>(entry.kind));
    }
    value_ = new QDoubleSpinBox(this);
    value_->setObjectName("batch_edit_value");
    value_->setDecimals(1);
    refusal_ = new QLabel(this);
    refusal_->setObjectName("batch_edit_refusal");
    refusal_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    applyButton_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    labelled(applyButton_, texts::kBatchEditApply);
    applyButton_->setObjectName("batch_edit_apply");
    applyButton_->setDefault(true);
    QPushButton* closeButton = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    labelled(closeButton, texts::kBatchEditClose);
    closeButton->setObjectName("batch_edit_close");
    // 適用 decides itself whether the dialog closes: a refusal keeps it open.
    connect(buttons, &QDialogButtonBox::accepted, this, &BatchEditDialog::applyChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the combo box is filled: adding the first item already changes the
    // current index, and showField() needs value_ and refusal_, which do not exist at that point.
    // The call at the end of the constructor sets up the first kind instead.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { showField(); });

    auto* form = new QFormLayout;
    const auto addRow = [this, form](const char* text, QWidget* field) {
        auto* caption = new QLabel(this);
        labelled(caption, text);
        caption->setBuddy(field);
        form->addRow(caption, field);
    };
    addRow(texts::kBatchEditKind, kind_);
    addRow(texts::kBatchEditValue, value_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chosen);
    layout->addLayout(form);
    layout->addWidget(refusal_);
    layout->addWidget(buttons);
    showField();
}

// For a kind without a value the disabled field still gives its last number, which withBatchEdit()
// does not read.
BatchEdit BatchEditDialog::edit() const {
    return {static_cast<BatchEditKind>(kind_->currentData().toInt()), value_->value()};
}

void BatchEditDialog::choose(BatchEditKind kind, double value) {
    // The kind goes first, since changing it runs showField(), which sets the new range and
    // overwrites the value. The value set next is held to that range and rounded to one decimal.
    kind_->setCurrentIndex(kind_->findData(static_cast<int>(kind)));
    value_->setValue(value);
}

void BatchEditDialog::applyChosen() {
    const char* const refusal = apply_(edit());
    if (refusal == nullptr) {
        labelledBy(refusal_, {});
        accept();
    } else {
        labelled(refusal_, refusal);
        // Compared by address, not by text, so the callback has to return this very constant.
        // While the sounds are measured the button stays off, which prevents a second request;
        // matchEnded() turns it on again. After other refusals the user can correct the value and
        // retry at once.
        applyButton_->setEnabled(refusal != texts::kBatchEditMeasuring);
    }
}

// The end of a match that applyChosen() left measuring. A refusal, or a plan with slots held back,
// keeps the dialog open so that the text can be read; it closes by itself only when all three
// lists are empty.
void BatchEditDialog::matchEnded(const char* refusal, const LoudnessMatchPlan& plan) {
    applyButton_->setEnabled(true);
    if (refusal != nullptr) {
        labelled(refusal_, refusal);
        return;
    }
    if (plan.heldByPeak.empty() && plan.heldByGainRange.empty() && plan.tooQuiet.empty()) {
        labelledBy(refusal_, {});
        accept();
        return;
    }
    // The plan is captured by copy because the text can be built again after a language change,
    // when the caller's plan may be gone. Each list that is not empty gives one line with its slot
    // numbers.
    labelledBy(refusal_, [plan] {
        const auto slotsText = [](const std::vector<int>& numbered) {
            QStringList numbers;
            for (const int slot : numbered) {
                numbers.push_back(QString::fromStdString(SlotTable::numberText(slot)));
            }
            return numbers.join(texts::translated(texts::kTipEditsSeparator));
        };
        QStringList lines;
        if (!plan.heldByPeak.empty()) {
            lines.push_back(
                texts::translated(texts::kBatchEditHeldByPeak).arg(slotsText(plan.heldByPeak)));
        }
        if (!plan.heldByGainRange.empty()) {
            lines.push_back(texts::translated(texts::kBatchEditHeldByGainRange)
                                .arg(slotsText(plan.heldByGainRange)));
        }
        if (!plan.tooQuiet.empty()) {
            lines.push_back(
                texts::translated(texts::kBatchEditTooQuiet).arg(slotsText(plan.tooQuiet)));
        }
        return lines.join(QLatin1Char('\n'));
    });
}

void BatchEditDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) {
        return;
    }
    relabelAll(this);
    for (int k = 0; k < kind_->count(); ++k) {
        // Changing an item's text leaves the current index alone, so showField() does not run and
        // the value entered is kept.
        kind_->setItemText(k, texts::translated(kEntries[k].text));
    }
    // Called by itself rather than through showField(), which would clear the refusal and reset
    // the value.
    showLoudestText();
}

void BatchEditDialog::showLoudestText() {
    // A spin box shows its special text in place of its minimum. The other kinds have a real value
    // there, so for them the text is emptied, which turns the feature off.
    value_->setSpecialValueText(edit().kind == BatchEditKind::MatchLoudness
                                    ? texts::translated(texts::kBatchEditLoudest)
                                    : QString());
}

void BatchEditDialog::showField() {
    labelledBy(refusal_, {});
    showLoudestText();
    const std::optional<Field> field = fieldOf(edit().kind, silenceThresholdDbfs_);
    value_->setEnabled(field.has_value());
    if (!field) {
        labelledBy(value_, {}, LabelPart::Suffix);
        labelledBy(value_, {}, LabelPart::ToolTip);
        return;
    }
    // The range comes before the value, because setValue() holds a number to the range in force: a
    // start of -60 would end as 0 if the fade's range, beginning at 0, were still set.
    value_->setRange(field->range.min, field->range.max);
    labelled(value_, field->suffix, LabelPart::Suffix);
    value_->setValue(field->start);
    labelled(value_, field->tip, LabelPart::ToolTip);
}

} // namespace zelk::app
