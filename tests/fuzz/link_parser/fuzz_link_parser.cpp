/*
 * Cuts each fuzz input into three parts, runs LinkParser and ReferenceScan on them, and compares
 * result code, link count and links. A difference prints both outcomes and aborts, which the
 * fuzzer records as a crash.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/links/link_parser.h"
#include "tests/fuzz/link_parser/reference_link_parser.h"

// Input: page URL, line feed, base URL, line feed, HTML. The scan must agree with the
// straightforward version link for link.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto take_line = [&input]() {
        const std::size_t end = input.find('\n');
        const std::string line(input.substr(0, end));
        // Without a line feed the line is the whole rest and the later parts are empty. The case
        // needs its own branch because npos + 1 wraps to 0 and would remove nothing.
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        return line;
    };
    const std::string page = take_line();
    const std::string base = take_line();
    const std::string html(input);

    harvexa::LinkParser parser;
    parser.SetPageURL(page);
    parser.SetBaseDir(base);
    parser.SetHTML(html);
    const int result = parser.Scan();

    const harvexa::fuzz::ReferenceScanResult expected = harvexa::fuzz::ReferenceScan(page, base, html);
    bool same = result == expected.result && parser.GetCount() == expected.links.size();
    // same is tested before each access, so differing counts never lead to an index.
    for (std::size_t i = 0; same && i < expected.links.size(); ++i) same = parser.GetAt(i) == expected.links[i];
    if (!same) {
        std::fprintf(stderr, "scan result %d with %zu links, expected %d with %zu\n", result, parser.GetCount(),
                     expected.result, expected.links.size());
        std::abort();
    }
    return 0;
}
