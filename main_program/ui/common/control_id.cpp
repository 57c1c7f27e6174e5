/*
 * Tags controls with numeric ids and finds them again by searching all descendants.
 */
#include "main_program/ui/common/control_id.h"

#include <QVariant>

namespace harvexa::ui {

void SetControlId(QObject* control, int id)
{
    control->setProperty(kControlIdProperty, id);
}

QWidget* FindControl(const QWidget* dialog, int id)
{
    const auto widgets = dialog->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant value = widget->property(kControlIdProperty);
        // An unset property converts to 0, so without the validity test a search for id 0 would
        // match untagged widgets.
        if (value.isValid() && value.toInt() == id) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace harvexa::ui
