#pragma once

#include <QWidget>

namespace harvexa::ui {

// Every control carries the id of its dialog template as the dynamic property "controlId",
// so tests and the keyboard handling find controls by id.
inline constexpr char kControlIdProperty[] = "controlId";

void SetControlId(QObject* control, int id);

// The control with `id` among the descendants of `dialog` (nullptr when there is none).
QWidget* FindControl(const QWidget* dialog, int id);

template <typename Control>
Control* FindControlAs(const QWidget* dialog, int id)
{
    return qobject_cast<Control*>(FindControl(dialog, id));
}

}  // namespace harvexa::ui
