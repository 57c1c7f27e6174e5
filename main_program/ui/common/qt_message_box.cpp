#include "main_program/ui/common/qt_message_box.h"

#include <QMessageBox>
#include <QString>

namespace harvexa::ui {
namespace {

QMessageBox::Icon BoxIcon(MessageCaption caption, MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Default: break;
    }
    return caption == MessageCaption::ApplicationName ? QMessageBox::Warning
                                                      : QMessageBox::NoIcon;
}

}  // namespace

void QtMessageBox::ShowOk(QWidget* owner, MessageCaption caption, const std::string& text,
                          MessageIcon icon)
{
    // Qt centres a box over its owner; an owner not shown yet (the picker that found no
    // links) has no place on the screen, so such a box is centred on the screen instead.
    QWidget* parent = owner != nullptr && owner->isVisible() ? owner : nullptr;
    QMessageBox box(BoxIcon(caption, icon), QString::fromStdString(CaptionText(caption)),
                    QString::fromStdString(text), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace harvexa::ui
