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
    QMessageBox box(BoxIcon(caption, icon), QString::fromStdString(CaptionText(caption)),
                    QString::fromStdString(text), QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace harvexa::ui
