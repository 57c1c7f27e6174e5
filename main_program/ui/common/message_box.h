#pragma once

#include <string>

class QWidget;

namespace harvexa::ui {

// Which caption a box carries: the fixed "Download Harvexa", or the application name
// ("Harvexa", the program file's name) that the class library's own boxes show.
enum class MessageCaption { DownloadHarvexa, ApplicationName };

// The icon of a box. `Default` is what the caption implies: none for "Download Harvexa",
// the exclamation mark the class library adds to its own OK boxes.
enum class MessageIcon { Default, None, Information, Warning, Error };

// Every message box of the main program's windows goes through this, so that tests can
// answer the boxes without a display and the caption rules live in one place.
class MessageBox {
public:
    virtual ~MessageBox() = default;

    // Shows `text` (UTF-8) with an OK button, modal to `owner` (nullptr: no owner window),
    // and returns once the user has closed it. Called on the UI thread only.
    virtual void ShowOk(QWidget* owner, MessageCaption caption, const std::string& text,
                        MessageIcon icon = MessageIcon::Default) = 0;
};

// The caption text for `caption`: "Download Harvexa", or ApplicationName().
std::string CaptionText(MessageCaption caption);

}  // namespace harvexa::ui
