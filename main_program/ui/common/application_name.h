#pragma once

#include <string>

namespace harvexa::ui {

// The application name of the class library's boxes: the running program file's name
// without its extension ("Harvexa" as installed).
std::string ApplicationName();

}  // namespace harvexa::ui
