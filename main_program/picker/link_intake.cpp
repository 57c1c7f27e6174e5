/*
 * Hands the page grab to the hand-off reader as a callback; the result stays false unless it runs.
 */
#include "main_program/picker/link_intake.h"

namespace harvexa {

bool HandoffLinkIntake::ReceiveLinks(IHandoffPicker& picker)
{
    bool selection_handled = false;
    harvexa::ReceiveLinks(picker, [&] { selection_handled = grab_.GrabForegroundPage(picker); });
    return selection_handled;
}

}  // namespace harvexa
