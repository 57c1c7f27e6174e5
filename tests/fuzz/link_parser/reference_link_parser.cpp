/*
 * Finds the anchors in a page and resolves their href values to full links. ReferenceScan first
 * derives a site root and a base folder, then walks from one < to the next, checks the tag name,
 * cuts out the value and puts scheme, root or base in front if it is relative. The lowered and
 * masked copies keep the tag's length, so a position found in them also fits the original text.
 */
#include "tests/fuzz/link_parser/reference_link_parser.h"

#include <cctype>

namespace harvexa::fuzz {
namespace {

constexpr std::size_t npos = std::string::npos;

// Changes ASCII letters only, byte for byte, so the locale plays no part and positions stay the
// same.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string TrimLeft(std::string text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    return text.substr(i);
}

// Goes left to right and never rereads its own output. The text to replace must not be empty, or
// the search would stop advancing.
std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != npos; at = found + from.size()) {
        out += text.substr(at, found - at) + to;
    }
    return out + text.substr(at);
}

// Hides quoted text so that a blank, an equals sign or href inside it is not found: href="a b"
// becomes href="^^^". The quotes stay, and a line feed ends an open quote.
std::string Mask(std::string lowered) {
    bool quoted = false;
    for (char& c : lowered) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\n') {
            quoted = false;
        } else if (quoted) {
            c = '^';
        }
    }
    return lowered;
}

// Gives an empty text unless a letter, then letters, digits, +, - or a dot lead up to the first
// colon; a/b:c has no scheme because of its slash.
std::string SchemeOf(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return url.substr(0, colon);
}

}  // namespace

ReferenceScanResult ReferenceScan(const std::string& page_url_in, const std::string& base, const std::string& html) {
    const std::string page_url = Replace(page_url_in, "\\", "/");
    std::string site_root = Replace(page_url, "//", "%marbleta05%");
    if (site_root.find('/') != npos) site_root = site_root.substr(0, site_root.find('/'));
    site_root = Replace(site_root, "%marbleta05%", "//");

    std::string base_dir = base;
    if (base_dir.empty()) {
        const std::size_t slash = page_url.rfind('/');
        base_dir = slash == npos ? "" : page_url.substr(0, slash + 1);
        const std::size_t scheme_end = base_dir.find("://");
        const bool bare_scheme = scheme_end != npos && scheme_end + 3 == base_dir.size() &&
                                 base_dir.substr(0, scheme_end).find('/') == npos;
        if (base_dir.empty() || bare_scheme) base_dir = page_url;
    }
    if (!base_dir.empty() && base_dir.back() != '/') base_dir += '/';

    ReferenceScanResult out;
    if (html.empty()) return out;
    // The search starts at pos + 1 and never looks at position 0, so the text in front lets a tag
    // that opens the page be found.
    const std::string text = "<marbleta> quandorium </marbleta>  " + html;
    for (std::size_t pos = 0;;) {
        const std::size_t lt = text.find('<', pos + 1);
        if (lt == npos) break;
        const std::size_t gt = text.find('>', lt + 1);
        if (gt == npos) break;
        const std::string tag = text.substr(lt + 1, gt - lt - 1);
        // Going on from lt and not from gt means that a < inside this tag is tried as a tag of its
        // own.
        pos = lt;

        std::string name = TrimLeft(Lower(tag));
        // A tag of slashes alone makes the search return npos; min turns that into the size, where
        // substr gives an empty text instead of throwing.
        name = name.substr(std::min(name.find_first_not_of('/'), name.size()));
        // Only a blank ends the name, so an a followed by a tab or a line feed is not taken for an
        // anchor.
        name = name.substr(0, name.find(' '));
        if (name != "a") continue;
        // A closing tag passed the name check because its slash was dropped; here that slash rules
        // it out.
        const std::string without_blanks = Replace(tag, " ", "");
        if (without_blanks.empty() || without_blanks[0] == '/') continue;

        const std::string masked = Mask(Lower(tag));
        std::string value;
        const std::size_t href = masked.find("href");
        const std::size_t equals = href == npos ? npos : masked.find('=', href + 1);
        if (equals != npos) {
            // Starting two past the equals sign lets one blank follow it: href= x.zip still gives
            // x.zip after trimming.
            const std::size_t blank = masked.find(' ', equals + 2);
            value = tag.substr(equals + 1, blank == npos ? npos : blank - equals - 1);
        }
        value = TrimLeft(value);
        while (!value.empty() && value.back() == '"') value.pop_back();
        value = value.substr(std::min(value.find_first_not_of('"'), value.size()));
        if (value.empty()) continue;

        // Blanks can also stand inside the quotes. If there was nothing else, the value is now
        // empty and resolves to the base folder.
        value = TrimLeft(value);
        const std::string lowered = Lower(value);
        const bool absolute = lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0 ||
                              lowered.rfind("ftp://", 0) == 0 || lowered.rfind("file://", 0) == 0;
        const std::string scheme = SchemeOf(page_url);
        if (!absolute) {
            // The double slash is tested first because it also begins with a single one. //h/x
            // takes the page's scheme; if the page has none, it is appended to the site root.
            if (value.rfind("//", 0) == 0 && !scheme.empty()) {
                value = scheme + ":" + value;
            } else if (value[0] == '/') {
                value = site_root + value;
            } else {
                value = base_dir + value;
            }
        }
        out.links.push_back(value);
    }
    // 1 means that no link was found and 2 that there is at least one; empty HTML returned earlier
    // with 0.
    out.result = out.links.empty() ? 1 : 2;
    return out;
}

}  // namespace harvexa::fuzz
