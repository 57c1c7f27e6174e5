/*
 * Builds the argument vector that opens a mail composer with subject and text filled in.
 */
#include "main_program/app/tell_a_friend.h"

namespace harvexa::app {

std::vector<std::string> TellAFriendMailCommand()
{
    // The adjacent literals join into one argument; a comma between them would split the body.
    return {
        "xdg-email",
        "--subject",
        kTellAFriendSubject,
        "--body",
        "Hello,\n\n"
        "I use Download Harvexa to download many files of a web page at once: every link of the "
        "page, or only those in the highlighted part, of the file types I care about. It picks up "
        "broken downloads where they stopped.\n\n"
        "You might like it too.\n",
    };
}

}  // namespace harvexa::app
