// A number field of the preview window: a spin box that can show no value at all, for the time
// it has no slot to edit, and that leaves to the window Space (its play key: a number has no
// use for it) and the keys of undo and redo.
#pragma once

#include <QDoubleSpinBox>
#include <QSize>
#include <QString>

namespace zelk::app {

class EditField : public QDoubleSpinBox {
    Q_OBJECT

  public:
    explicit EditField(QWidget* parent = nullptr);

    /// Shows nothing, not even the unit, while `blank`; the value stays as it was.
    void setBlank(bool blank);
    bool isBlank() const { return blank_; }
    /// The unit: the translation of `source`, written again when the language changes.
    void setUnit(const char* source);
    /// As wide blank as with a value: an empty preview keeps its fields' width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    QString textFromValue(double value) const override;

  private:
    bool blank_ = false;
    /// The unit, kept while the field is blank.
    QString suffix_;
    const char* unitSource_ = nullptr;
    /// The size hints with a value shown, kept while the field is blank.
    QSize shownHint_;
    QSize shownMinimumHint_;
};

} // namespace zelk::app
