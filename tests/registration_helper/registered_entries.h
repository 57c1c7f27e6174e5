#pragma once

#include <string>
#include <vector>

namespace harvexa::test {

// The keys that registering the browser module or the side bar module writes in the test's
// registry store (classes, type library, menu entries, buttons, explorer bar, category
// caches), as "HKCR\\..." paths: those of them that exist now.
std::vector<std::string> PresentRegistrationKeys();

}  // namespace harvexa::test
