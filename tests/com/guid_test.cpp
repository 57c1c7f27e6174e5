/*
 * Checks the GUID type used to identify interfaces and classes: its memory layout, its braced text
 * form in both directions, and its comparison and hashing. MakeGuid builds constants at compile
 * time, while ParseGuid handles text at run time and returns an empty optional for malformed
 * input. FormatGuid is the reverse and writes upper case, so parsing and then formatting
 * normalises the letters.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <unordered_set>

#include "platform/com/guid.h"

namespace harvexa::com {
namespace {

// Being constexpr lets the layout test read its fields inside static_assert.
constexpr GUID kSample = MakeGuid("{7DD95801-9882-11CF-9FA9-00AA006C42C4}");

TEST(Guid, HasTheWindowsLayout) {
    static_assert(sizeof(GUID) == 16);
    // Fields of 4, 2, 2 and 8 bytes add up to 16, which leaves no room for padding.
    static_assert(offsetof(GUID, Data2) == 4 && offsetof(GUID, Data3) == 6 && offsetof(GUID, Data4) == 8);
    static_assert(kSample.Data1 == 0x7DD95801u && kSample.Data2 == 0x9882 && kSample.Data3 == 0x11CF);
    // The last two text groups, 9FA9 and 00AA006C42C4, are stored as bytes in the order written,
    // whereas the first three groups are read as numbers.
    const std::uint8_t data4[8] = {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(data4[i], kSample.Data4[i]) << "byte " << i;
}

TEST(Guid, RoundTripsThroughTheRegistryForm) {
    struct Case {
        const char* text;
        const char* formatted;
    };
    const Case kCases[] = {
        {"{7DD95801-9882-11CF-9FA9-00AA006C42C4}", "{7DD95801-9882-11CF-9FA9-00AA006C42C4}"},
        {"{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}", "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}"},  // lower case read
        {"{00000000-0000-0000-0000-000000000000}", "{00000000-0000-0000-0000-000000000000}"},
        {"{ffffffff-ffff-ffff-ffff-ffffffffffff}", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
        {"{0000000A-000B-000C-0D0E-0F1011121314}", "{0000000A-000B-000C-0D0E-0F1011121314}"},  // leading zeros kept
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::optional<GUID> parsed = ParseGuid(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(c.formatted, FormatGuid(*parsed));
        // Compares two optionals, so it also fails if the formatted text cannot be parsed again.
        EXPECT_EQ(parsed, ParseGuid(FormatGuid(*parsed)));
    }
}

TEST(Guid, RefusesAnythingButTheRegistryForm) {
    // The moved dash keeps the length at 38 characters, so checking length alone would miss it.
    // The sign and the inner blank are there because general number parsers may accept them.
    const char* const kCases[] = {
        "",
        "7DD95801-9882-11CF-9FA9-00AA006C42C4",      // no braces
        "{7DD95801-9882-11CF-9FA9-00AA006C42C4",     // no closing brace
        "(7DD95801-9882-11CF-9FA9-00AA006C42C4)",    // other brackets
        "{7DD95801-9882-11CF-9FA9-00AA006C42C4}x",   // trailing text
        " {7DD95801-9882-11CF-9FA9-00AA006C42C4}",   // leading blank
        "{7DD95801-9882-11CF-9FA9-00AA006C42C}",     // one digit short
        "{7DD95801-9882-11CF-9FA900-AA006C42C4}",    // dash moved
        "{7DD95801_9882-11CF-9FA9-00AA006C42C4}",    // wrong separator
        "{7DD9580G-9882-11CF-9FA9-00AA006C42C4}",    // not hex
        "{7DD95801-9882-11CF-9FA9-00AA006C42 4}",    // blank inside
        "{+DD95801-9882-11CF-9FA9-00AA006C42C4}",    // sign
    };
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseGuid(text).has_value());
    }
}

TEST(Guid, ComparesAndHashesByValue) {
    const GUID copy = *ParseGuid("{7dd95801-9882-11cf-9fa9-00aa006c42c4}");
    GUID other = kSample;
    // Changes the final byte from C4 to C5. The two GUIDs differ nowhere else, so equality and
    // ordering have to look at the last byte to tell them apart.
    other.Data4[7] ^= 1;
    EXPECT_EQ(kSample, copy);
    EXPECT_NE(kSample, other);
    EXPECT_LT(kSample, other);
    EXPECT_EQ(std::hash<GUID>{}(kSample), std::hash<GUID>{}(copy));

    std::unordered_set<GUID> set{kSample, copy, other};
    // Three insertions but two values, since kSample and copy are equal and hash alike.
    EXPECT_EQ(2u, set.size());
    EXPECT_TRUE(set.contains(copy));
}

}  // namespace
}  // namespace harvexa::com
