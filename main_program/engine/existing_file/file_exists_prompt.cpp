/*
 * Builds the prompt's question, with path and URL put in as they stand.
 */
#include "main_program/engine/existing_file/file_exists_prompt.h"

namespace harvexa {

std::string FileExistsMessage(const FileExistsQuestion& question) {
    return "File: " + question.local_path + " exists (URL " + question.url + "). What do you want to do?";
}

}  // namespace harvexa
