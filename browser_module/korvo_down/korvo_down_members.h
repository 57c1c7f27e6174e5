#pragma once

#include <span>

#include "platform/com/dispatch_table.h"

namespace harvexa::browser {

class KorvoDown;

// Every member of IKorvoDown by name and DISPID, as the pages' scripts call them.
std::span<const com::DispatchMember<KorvoDown>> KorvoDownMembers();

}  // namespace harvexa::browser
