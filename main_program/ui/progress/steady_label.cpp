/*
 * Fixes a label's size hints from its widest text, measured once at construction.
 */
#include "main_program/ui/progress/steady_label.h"

namespace harvexa::ui {

CSteadyLabel::CSteadyLabel(const QString& widestText, QWidget* parent) : QLabel(widestText, parent)
{
    setTextFormat(Qt::PlainText);
    // Measured while the widest text is still set, hence before clear().
    hint_ = QLabel::sizeHint();
    clear();
}

}  // namespace harvexa::ui
