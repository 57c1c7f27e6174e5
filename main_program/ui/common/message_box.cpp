/*
 * Turns a box's caption choice into text; only the application name is looked up per call.
 */
#include "main_program/ui/common/message_box.h"

#include "main_program/ui/common/application_name.h"

namespace harvexa::ui {

std::string CaptionText(MessageCaption caption)
{
    return caption == MessageCaption::DownloadHarvexa ? "Download Harvexa" : ApplicationName();
}

}  // namespace harvexa::ui
