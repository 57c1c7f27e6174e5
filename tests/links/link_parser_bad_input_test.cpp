/*
 * Feeds the link parser huge or malformed pages and checks that it still returns exact results.
 * The pages aim at work that could grow with the square of the input, such as searching for a
 * missing '>' again from each '<', and at output far larger than the page. No time limit is set
 * here, so a slow scan shows up as a long run, not as a failed check.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/links/link_parser.h"

namespace harvexa {
namespace {

// 50 MiB, which is 52428800 bytes.
constexpr std::size_t kPageBytes = std::size_t{50} << 20;

LinkParser ParserFor(std::string html) {
    LinkParser parser;
    parser.SetPageURL("http://site/dir/page.html");
    parser.SetBaseDir("");
    parser.SetHTML(std::move(html));
    return parser;
}

TEST(LinkParserBadInput, FiftyMegabytePageWithManyAnchors) {
    constexpr int kAnchors = 100000;
    // 524 bytes per anchor less 40 for the markup leaves 484. Markup and number take at most 28,
    // so the page stays within the reserved size.
    const std::string filler(kPageBytes / kAnchors - 40, 'x');
    std::string html;
    html.reserve(kPageBytes + 64);
    for (int i = 0; i < kAnchors; ++i) {
        html += "<p>" + filler + "</p><a href=\"f" + std::to_string(i) + ".zip\">";
    }
    LinkParser parser = ParserFor(std::move(html));
    ASSERT_EQ(LinkParser::kLinksFound, parser.Scan());
    ASSERT_EQ(std::size_t{kAnchors}, parser.GetCount());
    EXPECT_EQ("http://site/dir/f0.zip", parser.GetAt(0));
    EXPECT_EQ("http://site/dir/f99999.zip", parser.GetAt(kAnchors - 1));
}

// No '>' follows the first anchor's, so neither "never.zip" nor "later.zip" is a finished tag and
// just the first link counts.
TEST(LinkParserBadInput, TagThatNeverCloses) {
    std::string html = "<a href=first.zip><a href=\"never.zip ";
    html.append(kPageBytes, 'x');
    html += "<a href=later.zip <b";
    LinkParser parser = ParserFor(std::move(html));
    ASSERT_EQ(LinkParser::kLinksFound, parser.Scan());
    ASSERT_EQ(1u, parser.GetCount());
    EXPECT_EQ("http://site/dir/first.zip", parser.GetAt(0));
}

// Every "<a " opens a tag that runs to the one '>' at the end, so the same href is reported a
// million times.
TEST(LinkParserBadInput, OpenTagsPilingUpBeforeOneClose) {
    constexpr std::size_t kOpenTags = 1000000;
    std::string html;
    for (std::size_t i = 0; i < kOpenTags; ++i) html += "<a ";
    html += "href=x.zip>";
    LinkParser parser = ParserFor(std::move(html));
    ASSERT_EQ(LinkParser::kLinksFound, parser.Scan());
    ASSERT_EQ(kOpenTags, parser.GetCount());
    EXPECT_EQ("http://site/dir/x.zip", parser.GetAt(0));
    EXPECT_EQ("http://site/dir/x.zip", parser.GetAt(kOpenTags - 1));
}

TEST(LinkParserBadInput, NothingButAngleBrackets) {
    constexpr std::size_t kBrackets = std::size_t{8} << 20;
    LinkParser only_open = ParserFor(std::string(kBrackets, '<'));
    EXPECT_EQ(LinkParser::kNoLinks, only_open.Scan());
    LinkParser open_then_close = ParserFor(std::string(kBrackets, '<') + ">");
    EXPECT_EQ(LinkParser::kNoLinks, open_then_close.Scan());
}

// Here 300 overlapping tags share a value of 1 MiB, which would turn a page of about 1 MiB into
// some 300 MiB of links.
TEST(LinkParserBadInput, OverlappingTagsStopAtTheOutputLimit) {
    constexpr std::size_t kOpenTags = 300;
    const std::string value(std::size_t{1} << 20, 'v');
    std::string html;
    for (std::size_t i = 0; i < kOpenTags; ++i) html += "<a ";
    html += "href=" + value + ">";
    LinkParser parser = ParserFor(std::move(html));
    ASSERT_EQ(LinkParser::kLinksFound, parser.Scan());
    const std::string link = "http://site/dir/" + value;
    // Each link is 16 + 1048576 bytes, and the scan keeps as many whole links as fit in the limit;
    // the last one must not be cut short.
    EXPECT_EQ(LinkParser::kMaxLinkBytes / link.size(), parser.GetCount());
    EXPECT_EQ(link, parser.GetAt(parser.GetCount() - 1));
}

}  // namespace
}  // namespace harvexa
