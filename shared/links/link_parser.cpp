#include "shared/links/link_parser.h"

#include <array>

#include "shared/text/ascii_text.h"
#include "shared/links/href_values.h"

namespace harvexa {
namespace {

constexpr std::string_view kDoubleSlashPlaceholder = "%marbleta05%";

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t found; (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii::ToLower(text[i]) != prefix[i]) return false;
    }
    return true;
}

bool HasAbsoluteScheme(std::string_view href) {
    constexpr std::array<std::string_view, 4> kSchemes = {"http://", "https://", "ftp://", "file://"};
    for (std::string_view scheme : kSchemes) {
        if (StartsWithIgnoringCase(href, scheme)) return true;
    }
    return false;
}

// "scheme://" with nothing after it names no directory.
bool IsBareSchemePrefix(std::string_view dir) {
    return dir.ends_with("://") && dir.find('/') == dir.size() - 2;
}

// The tag name is the text up to its first blank once leading white space and slashes are
// dropped; only a blank ends it, so "a\thref=..." is not an anchor. A tag is closing when
// its first non-blank character is '/'.
bool IsOpeningAnchorTag(std::string_view tag) {
    std::size_t first = 0;
    while (first < tag.size() && tag[first] == ' ') ++first;
    if (first == tag.size() || tag[first] == '/') return false;
    std::size_t name = 0;
    while (name < tag.size() && ascii::IsWhiteSpace(tag[name])) ++name;
    while (name < tag.size() && tag[name] == '/') ++name;
    if (name == tag.size() || ascii::ToLower(tag[name]) != 'a') return false;
    return name + 1 == tag.size() || tag[name + 1] == ' ';
}

std::string_view TrimQuotes(std::string_view value) {
    while (!value.empty() && value.back() == '"') value.remove_suffix(1);
    while (!value.empty() && value.front() == '"') value.remove_prefix(1);
    return value;
}

}  // namespace

void LinkParser::SetPageURL(std::string_view url) {
    page_url_ = url;
    for (char& c : page_url_) {
        if (c == '\\') c = '/';
    }
    page_scheme_ = std::string(ascii::UrlScheme(page_url_));
    // Hide the "//" after the scheme so that the first remaining '/' ends the host.
    std::string root = ReplaceAll(page_url_, "//", kDoubleSlashPlaceholder);
    if (const std::size_t slash = root.find('/'); slash != std::string::npos) root.resize(slash);
    site_root_ = ReplaceAll(root, kDoubleSlashPlaceholder, "//");
}

void LinkParser::SetBaseDir(std::string_view base) {
    base_dir_ = base;
    if (base_dir_.empty()) {
        const std::size_t slash = page_url_.rfind('/');
        if (slash != std::string::npos) base_dir_ = page_url_.substr(0, slash + 1);
        if (base_dir_.empty() || IsBareSchemePrefix(base_dir_)) base_dir_ = page_url_;
    }
    if (!base_dir_.empty() && base_dir_.back() != '/') base_dir_ += '/';
}

const std::string& LinkParser::GetAt(std::size_t index) const {
    static const std::string kNone;
    return index < links_.size() ? links_[index] : kNone;
}

std::string LinkParser::MakeAbsolute(std::string_view href) const {
    if (HasAbsoluteScheme(href)) return std::string(href);
    if (href.starts_with("//") && !page_scheme_.empty()) return page_scheme_ + ":" + std::string(href);
    if (href.starts_with('/')) return site_root_ + std::string(href);
    return base_dir_ + std::string(href);
}

// Tags are searched as "next '<', then the first '>' after it", and the next search starts
// just after that '<': a '<' inside a tag opens a tag of its own, ending at the same '>'.
// All the '<'s before one '>' are therefore taken together.
int LinkParser::Scan() {
    links_.clear();
    if (html_.empty()) return kEmptyHtml;

    const std::string_view html = html_;
    std::vector<std::size_t> anchor_starts;
    std::vector<HrefSpan> values;
    std::size_t link_bytes = 0;
    bool full = false;

    // The next '<' after the last one before `close` is the first one after `close`.
    for (std::size_t open = html.find('<'), close = 0; open != std::string_view::npos && !full;
         open = html.find('<', close + 1)) {
        close = html.find('>', open + 1);
        if (close == std::string_view::npos) break;

        const std::string_view before_close = html.substr(0, close);
        anchor_starts.clear();
        for (std::size_t lt = open; lt != std::string_view::npos; lt = before_close.find('<', lt + 1)) {
            if (IsOpeningAnchorTag(before_close.substr(lt + 1))) anchor_starts.push_back(lt + 1);
        }

        if (anchor_starts.empty()) continue;
        FindHrefValues(html, close, anchor_starts, values);
        for (const HrefSpan& span : values) {
            if (!span.found()) continue;
            const std::string_view value =
                TrimQuotes(ascii::TrimLeadingWhiteSpace(html.substr(span.begin, span.end - span.begin)));
            if (value.empty()) continue;
            std::string link = MakeAbsolute(ascii::TrimLeadingWhiteSpace(value));
            link_bytes += link.size();
            if (link_bytes > kMaxLinkBytes) {
                full = true;
                break;
            }
            links_.push_back(std::move(link));
        }
    }
    return links_.empty() ? kNoLinks : kLinksFound;
}

}  // namespace harvexa
