#pragma once

#include <QLabel>
#include <QSize>

namespace harvexa::ui {

// A one-line label whose size hints do not follow its text. The progress texts change many
// times a second; a plain label would lay its text out again for every new hint and have the
// window's layout recomputed, though a line's place in the window never changes with its text.
class CSteadyLabel : public QLabel {
public:
    // `widestText` sets the hints: the widest text the label is meant to show in full.
    CSteadyLabel(const QString& widestText, QWidget* parent);

    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return hint_; }

private:
    QSize hint_;
};

}  // namespace harvexa::ui
