/*
 * Keeps bound labels showing one text, skipping any destroyed since, whose QPointer has turned
 * null.
 */
#include "text_var.hpp"

namespace zelk::app {

void TextVar::bind(QLabel* label) {
    labels_.emplace_back(label);
    label->setText(text_);
}

void TextVar::set(const QString& text) {
    text_ = text;
    for (const QPointer<QLabel>& label : labels_) {
        if (label) {
            label->setText(text_);
        }
    }
}

} // namespace zelk::app
