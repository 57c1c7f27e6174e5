/*
 * Collects links from a page's HTML or from a plain list and keeps, in their original order, those
 * that pass the browser module's file-type filter.
 */
#include "main_program/grab/grab_links.h"

#include "shared/links/file_type_filter.h"
#include "shared/links/link_parser.h"

namespace harvexa {

std::vector<std::string> PageLinks(const std::string& html, const std::string& pageUrl) {
    LinkParser parser;
    parser.SetPageURL(pageUrl);
    // No base folder is given, so the page URL is the only address handed to the parser from
    // outside the HTML.
    parser.SetBaseDir("");
    parser.SetHTML(html);
    parser.Scan();
    std::vector<std::string> links;
    for (std::size_t i = 0; i < parser.GetCount(); ++i) {
        const std::string& link = parser.GetAt(i);
        if (MatchesFileTypeFilter(link, FilterModule::BrowserModule)) links.push_back(link);
    }
    return links;
}

std::vector<std::string> ListedLinks(std::istream& in) {
    std::vector<std::string> links;
    for (std::string line; std::getline(in, line);) {
        // std::getline removes only the '\n', so a line ending in CR LF would otherwise reach the
        // filter with a trailing '\r'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && MatchesFileTypeFilter(line, FilterModule::BrowserModule)) links.push_back(line);
    }
    return links;
}

}  // namespace harvexa
