// 選択した音声を編集…: one edit, with its value, given to all the chosen slots at once. The
// dialog only asks; the window applies the edit as one undo step. A refused edit (the list
// would pass 50 s) leaves the dialog open with the reason under its fields.
#pragma once

#include "shaping/batch_edit.hpp"
#include "shaping/loudness_match_plan.hpp"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace zelk::app {

class BatchEditDialog : public QDialog {
    Q_OBJECT

  public:
    /// Applies an edit; returns why it was refused (the untranslated text, so that it follows
    /// the language), or nullptr when it was applied.
    using Apply = std::function<const char*(const BatchEdit& edit)>;

    /// For `chosenCount` chosen sounds; 無音を詰める starts at `silenceThresholdDbfs`.
    BatchEditDialog(QWidget* parent, int chosenCount, double silenceThresholdDbfs, Apply apply);

    /// The edit as the fields say now.
    BatchEdit edit() const;
    /// Chooses `kind`, its field set to `value` (for tests and for the keyboard alike).
    void choose(BatchEditKind kind, double value = 0.0);
    /// 適用: applied, the dialog closes; refused, the reason stays in view; 音量を揃える waits
    /// for its sounds to be measured, with 適用 disabled, until matchEnded.
    void applyChosen();
    /// 音量を揃える has ended: refused, the reason stays in view; applied, the dialog closes,
    /// unless it has slots to name that did not reach the target, which it lists instead.
    void matchEnded(const char* refusal, const LoudnessMatchPlan& plan);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    /// The value field follows the chosen edit: its range, unit and starting value.
    void showField();
    /// The bottom of 音量を揃える's range reads as its default target.
    void showLoudestText();

    Apply apply_;
    double silenceThresholdDbfs_;
    QComboBox* kind_ = nullptr;
    QDoubleSpinBox* value_ = nullptr;
    QLabel* refusal_ = nullptr;
    QPushButton* applyButton_ = nullptr;
};

} // namespace zelk::app
