#pragma once

#include <string>

#include "main_program/engine/size_query/size_limits.h"
#include "main_program/picker/link_rows.h"

namespace harvexa {

// "Size Filter" is offered only when a size rule was on as the picker opened.
bool SizeFilterOffered();

// Unticks every row whose known size lies outside `limits`; the number of such rows,
// counting those that were unticked already.
int ApplySizeFilter(LinkRows& rows, const SizeLimits& limits);

// The message that reports ApplySizeFilter's count.
std::string SizeFilterMessage(int deselected);

}  // namespace harvexa
