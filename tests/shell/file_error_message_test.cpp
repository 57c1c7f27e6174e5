/*
 * Checks the user message for an errno value, which depends on the file name and on whether the
 * file was to be read or created.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/shell/file_error_message.h"

namespace harvexa {
namespace {

struct MessageCase {
    int error_number;
    FileOpenIntent intent;
    const char* message;
};

TEST(FileErrorMessage, NamesTheFileAndTheCause) {
    // ENOENT is the one number listed with both intents: on reading the file is missing, on
    // creating the path to it is wrong. EINVAL shows the general message for a number without its
    // own text.
    const MessageCase kCases[] = {
        {ENOENT, FileOpenIntent::Read, "/a/b.txt was not found."},
        {ENOENT, FileOpenIntent::Create, "/a/b.txt contains an invalid path."},
        {EACCES, FileOpenIntent::Create, "Access to /a/b.txt was denied."},
        {EISDIR, FileOpenIntent::Create, "Access to /a/b.txt was denied."},
        {ENOSPC, FileOpenIntent::Create, "Disk full while accessing /a/b.txt."},
        {EWOULDBLOCK, FileOpenIntent::Create, "A sharing violation occurred while accessing /a/b.txt."},
        {EINVAL, FileOpenIntent::Read, "An unexpected error occurred while accessing /a/b.txt."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.message, FileErrorMessage(c.error_number, "/a/b.txt", c.intent));
    }
}

}  // namespace
}  // namespace harvexa
