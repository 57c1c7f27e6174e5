/*
 * Checks destination folders and builds local file paths as plain text, without touching the disk:
 * "/data" and "/data/" both give "/data/a.zip" when FileNameFromUrl returns "a.zip".
 */
#include "main_program/folders/destination_folder.h"

#include "shared/file_names/file_name_from_url.h"

namespace harvexa {

bool IsLegalDestination(std::string_view destination)
{
    return !destination.empty() && destination.front() == '/';
}

std::string WithFinalSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder.push_back('/');
    }
    return folder;
}

std::string LocalPathInDestination(std::string_view destination, std::string_view url)
{
    return WithFinalSlash(std::string(destination)) + FileNameFromUrl(url);
}

}  // namespace harvexa
