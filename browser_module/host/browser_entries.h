#pragma once

// What registration told the browser to offer: the context-menu entries under
// HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer\MenuExt (key name = menu text,
// default value = page, "Contexts" = where it is offered) and the toolbar buttons under
// HKEY_LOCAL_MACHINE\Software\Microsoft\Internet Explorer\Extensions\{button}.

#include <nlohmann/json.hpp>

namespace harvexa::host {

// {"menu": [{"name", "page", "contexts" (a number, or null when absent)}...],
//  "buttons": [{"guid", "values": {name: text...}}...]}, each list in key-name order.
nlohmann::json ReadBrowserEntries();

}  // namespace harvexa::host
