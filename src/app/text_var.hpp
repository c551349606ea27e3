#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <vector>

namespace zelk::app {

/// A text that labels show: setting it rewrites every bound label, so handlers change what the
/// user reads only through the variable.
class TextVar {
  public:
    explicit TextVar(QString initial = {}) : text_(std::move(initial)) {}

    void bind(QLabel* label);
    void set(const QString& text);
    const QString& get() const { return text_; }

  private:
    QString text_;
    std::vector<QPointer<QLabel>> labels_;
};

} // namespace zelk::app
