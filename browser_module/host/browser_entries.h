#pragma once

// What registration told the browser to offer: the context-menu entries under
// HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer\MenuExt (key name = menu text,
// default value = page, "Contexts" = where it is offered) and the toolbar buttons under
// HKEY_LOCAL_MACHINE\Software\Microsoft\Internet Explorer\Extensions\{button}, and the
// explorer bars those buttons open.

#include <nlohmann/json.hpp>

namespace harvexa::host {

// {"menu": [{"name", "page", "contexts" (a number, or null when absent)}...],
//  "buttons": [{"guid", "values": {name: text...}}...],
//  "bars": [{"band", "button", "buttonText", "menuText", "helpText", "module"}...]}, each list
// in key-name order; a bar is a button of the explorer-bar handler whose band class has a
// module and implements the explorer-bar category.
nlohmann::json ReadBrowserEntries();

}  // namespace harvexa::host
