#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace harvexa {

// The raw href value of one anchor tag: html[begin, end).
struct HrefSpan {
    std::size_t begin = std::string_view::npos;
    std::size_t end = 0;
    bool found() const { return begin != std::string_view::npos; }
};

// `tag_starts` (ascending) are where the texts of anchor tags begin that all end at
// `tag_end`, the first `>` after each of them. Fills `spans` with the href value of each:
// the text after the first `=` that follows the first "href" (any case), up to the next
// blank at least two characters after that `=`, or to the tag's end. Double-quoted text
// (to its closing quote or a line feed) hides "href", `=` and blanks from the search.
// Linear in tag_end - tag_starts.front() however many starts share the tag's end.
void FindHrefValues(std::string_view html, std::size_t tag_end, const std::vector<std::size_t>& tag_starts,
                    std::vector<HrefSpan>& spans);

}  // namespace harvexa
