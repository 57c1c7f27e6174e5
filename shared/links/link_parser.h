#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace harvexa {

// Pulls the href of every opening anchor tag out of raw HTML and makes it absolute against
// the page it came from. Call SetPageURL, SetBaseDir, SetHTML, then Scan; one parser per scan.
class LinkParser {
public:
    // Results of Scan.
    static constexpr int kEmptyHtml = 0;
    static constexpr int kNoLinks = 1;
    static constexpr int kLinksFound = 2;

    // Tags that overlap ("<a <a <a href=...>") repeat one href per `<`, so a hostile page
    // could ask for output growing with the square of its size; the scan stops at this total.
    static constexpr std::size_t kMaxLinkBytes = std::size_t{256} << 20;

    // Backslashes become slashes. Also fixes the site root that root-relative links are
    // joined to: "http://site:8080" of "http://site:8080/dir/page.html".
    void SetPageURL(std::string_view url);
    // The directory relative links are joined to: `base` itself when given (a final `/`
    // added), else the page URL's directory. Must follow SetPageURL.
    void SetBaseDir(std::string_view base);
    void SetHTML(std::string html) { html_ = std::move(html); }

    int Scan();

    std::size_t GetCount() const { return links_.size(); }
    // The empty string past the end.
    const std::string& GetAt(std::size_t index) const;
    const std::string& GetPageURL() const { return page_url_; }
    const std::string& GetSiteRoot() const { return site_root_; }
    const std::string& GetBaseDir() const { return base_dir_; }

private:
    std::string MakeAbsolute(std::string_view href) const;

    std::string html_;
    std::string page_url_;
    std::string page_scheme_;
    std::string base_dir_;
    std::string site_root_;
    std::vector<std::string> links_;
};

}  // namespace harvexa
