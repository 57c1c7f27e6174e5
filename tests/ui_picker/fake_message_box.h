/*
 * Stands in for the real message box, so code that shows one runs on without a user. Each call is
 * recorded first and then passed to an optional hook.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main_program/ui/common/message_box.h"

namespace harvexa::test {

// Answers every box at once and remembers what it showed.
class FakeMessageBox final : public ui::MessageBox {
public:
    struct Shown {
        // Kept for comparison only; the record does not own the widget.
        QWidget* owner = nullptr;
        ui::MessageCaption caption = ui::MessageCaption::DownloadHarvexa;
        std::string text;
        ui::MessageIcon icon = ui::MessageIcon::Default;
    };

    void ShowOk(QWidget* owner, ui::MessageCaption caption, const std::string& text,
                ui::MessageIcon icon = ui::MessageIcon::Default) override
    {
        shown.push_back({owner, caption, text, icon});
        // The hook already finds this box in the list. Its argument refers into the vector, so it
        // must not be used after the hook causes another box to be shown.
        if (on_show) {
            on_show(shown.back());
        }
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Shown& box : shown) {
            texts.push_back(box.text);
        }
        return texts;
    }

    std::vector<Shown> shown;
    std::function<void(const Shown&)> on_show;
};

}  // namespace harvexa::test
