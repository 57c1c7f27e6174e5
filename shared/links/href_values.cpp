#include "shared/links/href_values.h"

#include "shared/text/ascii_text.h"

namespace harvexa {
namespace {

// Characters that change the search state; every other one leaves it as it is.
bool MattersToSearch(char c) {
    return c == ' ' || c == '=' || c == '"' || c == '\n' || c == 'h' || c == 'H';
}

bool IsHrefAt(std::string_view html, std::size_t k, std::size_t tag_end) {
    return tag_end - k >= 4 && ascii::ToLower(html[k]) == 'h' && ascii::ToLower(html[k + 1]) == 'r' &&
           ascii::ToLower(html[k + 2]) == 'e' && ascii::ToLower(html[k + 3]) == 'f';
}

}  // namespace

// Each tag's search starts outside quotes at its own start, and a search standing outside
// quotes at a position behaves the same whoever started it. So one right-to-left pass can
// keep, for "here, outside quotes" and "here, inside quotes", the answer a search from this
// point would reach, and read every start's answer off as it passes it. Overlapping tags
// ("<a <a <a ...") then cost one pass instead of one pass each.
void FindHrefValues(std::string_view html, std::size_t tag_end, const std::vector<std::size_t>& tag_starts,
                    std::vector<HrefSpan>& spans) {
    spans.assign(tag_starts.size(), HrefSpan{});
    if (tag_starts.empty()) return;

    // Indexed by the quote flag; `next` holds the answers at k + 1, `after_next` at k + 2.
    // A blank position of tag_end means "none: the value runs to the tag's end".
    std::size_t blank_next[2] = {tag_end, tag_end};
    std::size_t blank_after_next[2] = {tag_end, tag_end};
    HrefSpan equals_next[2];
    HrefSpan href_next[2];
    std::size_t pending = tag_starts.size();
    std::size_t next_start = tag_starts[pending - 1];

    for (std::size_t k = tag_end; k-- > tag_starts.front();) {
        const char c = html[k];
        if (!MattersToSearch(c)) {
            blank_after_next[0] = blank_next[0];
            blank_after_next[1] = blank_next[1];
        } else {
            const int flag_after_outside = c == '"' ? 1 : 0;
            const int flag_after_inside = (c == '"' || c == '\n') ? 0 : 1;

            std::size_t blank[2] = {blank_next[flag_after_outside], blank_next[flag_after_inside]};
            HrefSpan equals[2] = {equals_next[flag_after_outside], equals_next[flag_after_inside]};
            HrefSpan href[2] = {href_next[flag_after_outside], href_next[flag_after_inside]};

            if (c == ' ') {
                blank[0] = k;
            } else if (c == '=') {
                // The blank that ends the value is looked for from two characters on.
                const std::size_t end = k + 1 < tag_end ? blank_after_next[html[k + 1] == '"' ? 1 : 0] : tag_end;
                equals[0] = HrefSpan{k + 1, end};
            } else if (IsHrefAt(html, k, tag_end)) {
                href[0] = equals_next[0];
            }

            blank_after_next[0] = blank_next[0];
            blank_after_next[1] = blank_next[1];
            blank_next[0] = blank[0];
            blank_next[1] = blank[1];
            equals_next[0] = equals[0];
            equals_next[1] = equals[1];
            href_next[0] = href[0];
            href_next[1] = href[1];
        }

        if (k == next_start) {
            spans[--pending] = href_next[0];
            if (pending == 0) return;
            next_start = tag_starts[pending - 1];
        }
    }
}

}  // namespace harvexa
