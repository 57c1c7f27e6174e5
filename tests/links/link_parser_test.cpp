/*
 * Pins how links are taken from a page and made absolute. The page URL and base folder are set
 * first, then the HTML, and a scan collects the links, which are read by index. The expected
 * values record the parser's own rules, which differ in places from a browser's, so a change that
 * looks more correct can still break a case here. A separate table checks the site root and base
 * folder that relative links are built on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/links/link_parser.h"

namespace harvexa {
namespace {

// Ignores the scan's result code, so a page without links simply gives an empty list; the codes
// have a test of their own.
std::vector<std::string> ScanLinks(const std::string& page, const std::string& base, const std::string& html) {
    LinkParser parser;
    parser.SetPageURL(page);
    parser.SetBaseDir(base);
    parser.SetHTML(html);
    parser.Scan();
    std::vector<std::string> links;
    for (std::size_t i = 0; i < parser.GetCount(); ++i) links.push_back(parser.GetAt(i));
    return links;
}

constexpr const char* kPage = "http://site/dir/page.html";

struct ScanCase {
    const char* what;
    const char* page;
    const char* base;
    std::string html;
    std::vector<std::string> links;
};

// A plain relative link is added to the base folder, while one starting with '/' goes on the
// page's root even when a base is given. A base is taken as a folder whatever its name, so
// "index.html" gets a slash and "a.zip" lands below it. Links starting with "//" take the page's
// scheme; if the page has none, they are treated like any '/' link, so root "site" and
// "//cdn/a.zip" give "site//cdn/a.zip".
TEST(LinkParserScan, Cases) {
    // The parser looks for the first "href", then takes the value after '='. That is why
    // hreflang=en yields "en". Double-quoted text is masked during the search, counted from the
    // '<' where the tag starts. In the nested title case the outer tag sees the inner href as
    // quoted and finds out.zip. The inner tag starts within the quotes, so for it the quote after
    // in.zip opens a run, the blank behind it no longer ends the value, and the result runs on to
    // the '>'.
    const ScanCase kCases[] = {
        {"quoted relative", kPage, "", R"(<a href="file.zip">x</a>)", {"http://site/dir/file.zip"}},
        {"root-relative", kPage, "", R"(<a href="/x/file.zip">)", {"http://site/x/file.zip"}},
        {"capitals, unquoted, value keeps its case", kPage, "", "<A HREF=Sub/File.ZIP>", {"http://site/dir/Sub/File.ZIP"}},
        {"page without a path", "http://site", "", "<a href=f.zip>", {"http://site/f.zip"}},
        {"base without final slash; root-relative keeps the page's root", kPage, "http://cdn/files",
         "<a href=a.zip><a href=/r.zip>", {"http://cdn/files/a.zip", "http://site/r.zip"}},
        {"base naming a document", kPage, "http://site/dir/index.html", "<a href=a.zip>",
         {"http://site/dir/index.html/a.zip"}},
        {"blanks around '=' and inside the quoted value", kPage, "", R"(<a href = "my file.zip">)",
         {"http://site/dir/my file.zip"}},
        {"single quotes are part of the value", kPage, "", "<a href='a b.zip'>", {"http://site/dir/'a"}},
        {"href= inside a quoted onclick is masked", kPage, "",
         R"(<a onclick="this.href = 'q.zip'; return x" href=z.zip>)", {"http://site/dir/z.zip"}},
        {"line feed ends a quoted run", kPage, "", "<a title=\"open\n href=x.zip>", {"http://site/dir/x.zip"}},
        {"tab after the tag name", kPage, "", "<a\thref=x.zip>", {}},
        {"line feed after the tag name", kPage, "", "<a\nhref=x.zip>", {}},
        {"white space before the tag name", kPage, "", "< a href=x.zip><\na href=y.zip>",
         {"http://site/dir/x.zip", "http://site/dir/y.zip"}},
        {"other tags and plain text", kPage, "",
         "href=t.zip <img src=i.gif><area href=m.zip><link href=l.css><abbr href=b.zip>", {}},
        {"closing tags", kPage, "", "</a href=x.zip>< /a href=y.zip><//a href=z.zip>", {}},
        {"no href, empty href, '=' without value", kPage, "", R"(<a name=x><a href=""><a href=><a href= >)", {}},
        {"https, upper-case, ftp and file schemes are absolute", kPage, "",
         "<a href=\"https://cdn/a.zip\"><a href=HTTP://Host/B.zip><a href=Ftp://h/c.zip><a href=FILE:///tmp/d.zip>",
         {"https://cdn/a.zip", "HTTP://Host/B.zip", "Ftp://h/c.zip", "FILE:///tmp/d.zip"}},
        {"other schemes are relative", kPage, "", "<a href=mailto:x@y><a href=gopher://h/a.zip>",
         {"http://site/dir/mailto:x@y", "http://site/dir/gopher://h/a.zip"}},
        {"two slashes take the page's scheme", kPage, "", "<a href=//cdn/a.zip>", {"http://cdn/a.zip"}},
        {"two slashes on an https page", "https://site/p.html", "", "<a href=//cdn/a.zip>", {"https://cdn/a.zip"}},
        {"two slashes on a page without scheme", "site/p.html", "", "<a href=//cdn/a.zip>", {"site//cdn/a.zip"}},
        {"HTML that starts with an anchor", kPage, "", "<a href=first.zip>", {"http://site/dir/first.zip"}},
        {"quotes stripped from both ends, white space after them", kPage, "", R"(<a href=" x.zip"><a href=y.zip">)",
         {"http://site/dir/x.zip", "http://site/dir/y.zip"}},
        {"the first href wins, hreflang included", kPage, "", "<a hreflang=en href=x.zip>", {"http://site/dir/en"}},
        {"a '<' inside a tag opens another one ending at the same '>'", kPage, "", "<a <a href=x.zip>",
         {"http://site/dir/x.zip", "http://site/dir/x.zip"}},
        {"a quoted '<' is masked for the outer tag only", kPage, "", R"(<a title="<a href=in.zip" href=out.zip>)",
         {"http://site/dir/out.zip", "http://site/dir/in.zip\" href=out.zip"}},
        {"last tag without '>'", kPage, "", "<a href=a.zip> <a href=b.zip", {"http://site/dir/a.zip"}},
        {"duplicates stay, in document order", kPage, "", "<a href=b.zip><a href=a.zip><a href=b.zip>",
         {"http://site/dir/b.zip", "http://site/dir/a.zip", "http://site/dir/b.zip"}},
        {"backslashes of the page URL", "http:\\\\site\\d\\p.htm", "", "<a href=a.zip><a href=/b.zip>",
         {"http://site/d/a.zip", "http://site/b.zip"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.links, ScanLinks(c.page, c.base, c.html));
    }
}

// One parser is used for all three codes, so this also shows that new HTML can be set and scanned
// without setting the page again.
TEST(LinkParserScan, ResultCodes) {
    LinkParser parser;
    parser.SetPageURL(kPage);
    parser.SetBaseDir("");
    EXPECT_EQ(LinkParser::kEmptyHtml, parser.Scan());
    parser.SetHTML("<p>no links</p>");
    EXPECT_EQ(LinkParser::kNoLinks, parser.Scan());
    parser.SetHTML("<a href=x.zip>");
    EXPECT_EQ(LinkParser::kLinksFound, parser.Scan());
    EXPECT_EQ(1u, parser.GetCount());
    // An index past the end gives an empty string rather than an error.
    EXPECT_EQ("", parser.GetAt(1));
    EXPECT_EQ(kPage, parser.GetPageURL());
}

// The first two fields are the input, the other three what the getters must return.
struct PageCase {
    const char* page;
    const char* base;
    const char* page_url;
    const char* site_root;
    const char* base_dir;
};

TEST(LinkParserPage, SiteRootAndBaseDir) {
    const PageCase kCases[] = {
        {"http://site:8080/dir/page.html", "", "http://site:8080/dir/page.html", "http://site:8080", "http://site:8080/dir/"},
        {"http://site", "", "http://site", "http://site", "http://site/"},
        {"ftp://host", "", "ftp://host", "ftp://host", "ftp://host/"},
        {"https://site", "", "https://site", "https://site", "https://site/"},
        {"file:///C:/dir/p.htm", "", "file:///C:/dir/p.htm", "file://", "file:///C:/dir/"},
        {"http:\\\\site\\dir\\p.htm", "", "http://site/dir/p.htm", "http://site", "http://site/dir/"},
        {"page.html", "", "page.html", "page.html", "page.html/"},
        {"", "", "", "", ""},
        {"http://site/dir/p.htm", "http://cdn/files", "http://site/dir/p.htm", "http://site", "http://cdn/files/"},
        {"http://site/dir/p.htm", "http://cdn/files/", "http://site/dir/p.htm", "http://site", "http://cdn/files/"},
        {"http://site/dir/p.htm", "http:\\\\cdn\\f", "http://site/dir/p.htm", "http://site", "http:\\\\cdn\\f/"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("page '") + c.page + "' base '" + c.base + "'");
        // A new parser for each case, so no page or base carries over from the one before.
        LinkParser parser;
        parser.SetPageURL(c.page);
        parser.SetBaseDir(c.base);
        EXPECT_EQ(c.page_url, parser.GetPageURL());
        EXPECT_EQ(c.site_root, parser.GetSiteRoot());
        EXPECT_EQ(c.base_dir, parser.GetBaseDir());
    }
}

}  // namespace
}  // namespace harvexa
