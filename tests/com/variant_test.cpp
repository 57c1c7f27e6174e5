/*
 * Tests Variant, a value that is empty or holds a short, long, string or bool, and ChangeType,
 * which converts one to a requested type and reports an HRESULT. One table lists conversions that
 * succeed and the other those that are refused, with the code expected for each. On success the
 * output receives the converted value; on failure it keeps what it had. The dispatch tests expect
 * the same conversions and error codes for the arguments given to Invoke.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/com/variant.h"
#include "tests/com/variant_printer.h"

namespace harvexa::com {
namespace {

TEST(Variant, KnowsTheTypeItHolds) {
    EXPECT_EQ(VarType::Empty, Variant().type());
    EXPECT_EQ(VarType::Short, Variant(std::int16_t{7}).type());
    EXPECT_EQ(VarType::Long, Variant(7).type());
    // A string literal could easily end up as a Bool: pointer to bool is a standard conversion,
    // which overload resolution prefers to constructing a std::string.
    EXPECT_EQ(VarType::String, Variant("7").type());
    EXPECT_EQ(VarType::Bool, Variant(true).type());
}

TEST(ChangeType, ConvertsAsVariantChangeTypeDoes) {
    struct Case {
        const char* name;
        Variant from;
        VarType to;
        Variant expected;
    };
    // True converts to -1 and to the text "-1", while in the other direction a non-zero number
    // such as 2 or "-3" counts as true. The short -25536 has the same 16 bits as 40000, so
    // widening has to keep the sign. The text "-2147483648" is valid although its digits without
    // the sign exceed the long maximum, so parsing the digits as a long and negating afterwards
    // would not work.
    const Case kCases[] = {
        {"empty to long", Variant(), VarType::Long, Variant(0)},
        {"empty to short", Variant(), VarType::Short, Variant(std::int16_t{0})},
        {"empty to string", Variant(), VarType::String, Variant("")},
        {"empty to bool", Variant(), VarType::Bool, Variant(false)},
        {"short to long", Variant(std::int16_t{-25536}), VarType::Long, Variant(-25536)},
        {"long to short at the bottom", Variant(-32768), VarType::Short, Variant(std::int16_t{-32768})},
        {"long to short at the top", Variant(32767), VarType::Short, Variant(std::int16_t{32767})},
        {"long to string", Variant(-8081), VarType::String, Variant("-8081")},
        {"short to string", Variant(std::int16_t{250}), VarType::String, Variant("250")},
        {"long to bool", Variant(2), VarType::Bool, Variant(true)},
        {"zero to bool", Variant(0), VarType::Bool, Variant(false)},
        {"true to long", Variant(true), VarType::Long, Variant(-1)},
        {"false to short", Variant(false), VarType::Short, Variant(std::int16_t{0})},
        {"true to string", Variant(true), VarType::String, Variant("-1")},
        {"false to string", Variant(false), VarType::String, Variant("0")},
        {"string to long", Variant("8081"), VarType::Long, Variant(8081)},
        {"string with blanks and sign", Variant(" \t-12 "), VarType::Long, Variant(-12)},
        {"string with plus", Variant("+5"), VarType::Short, Variant(std::int16_t{5})},
        {"string at long minimum", Variant("-2147483648"), VarType::Long, Variant(INT32_MIN)},
        {"string True to bool", Variant("True"), VarType::Bool, Variant(true)},
        {"string FALSE to bool", Variant(" FALSE "), VarType::Bool, Variant(false)},
        {"numeric string to bool", Variant("-3"), VarType::Bool, Variant(true)},
        {"same type is a copy", Variant("x"), VarType::String, Variant("x")},
        {"empty to empty", Variant(), VarType::Empty, Variant()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Variant converted;
        EXPECT_EQ(S_OK, ChangeType(c.from, c.to, converted));
        EXPECT_EQ(c.expected, converted);
    }
}

TEST(ChangeType, RefusesWhatDoesNotFitOrIsNoNumber) {
    struct Case {
        const char* name;
        Variant from;
        VarType to;
        HRESULT expected;
    };
    // Overflow means a whole number outside the target's range, and type mismatch means text that
    // is no whole number or a target that cannot hold the value. "32768" would fit a long, so the
    // limit applied has to be that of the requested type. The 30-digit string exceeds even 64 bits
    // and must still be reported as overflow, not wrapped round. An empty string is refused,
    // whereas an empty Variant converts to 0.
    const Case kCases[] = {
        {"long above short", Variant(40000), VarType::Short, DISP_E_OVERFLOW},
        {"long below short", Variant(-32769), VarType::Short, DISP_E_OVERFLOW},
        {"string above short", Variant("32768"), VarType::Short, DISP_E_OVERFLOW},
        {"string above long", Variant("2147483648"), VarType::Long, DISP_E_OVERFLOW},
        {"very long digit string", Variant("123456789012345678901234567890"), VarType::Long, DISP_E_OVERFLOW},
        {"empty string", Variant(""), VarType::Long, DISP_E_TYPEMISMATCH},
        {"sign only", Variant("-"), VarType::Long, DISP_E_TYPEMISMATCH},
        {"word", Variant("port"), VarType::Short, DISP_E_TYPEMISMATCH},
        {"fraction", Variant("1.5"), VarType::Long, DISP_E_TYPEMISMATCH},
        {"blank inside", Variant("1 2"), VarType::Long, DISP_E_TYPEMISMATCH},
        {"word to bool", Variant("yes"), VarType::Bool, DISP_E_TYPEMISMATCH},
        {"long to empty", Variant(1), VarType::Empty, DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Unlike Invoke, which empties its result when it refuses a call, ChangeType must leave
        // the output untouched on failure.
        Variant converted("untouched");
        EXPECT_EQ(c.expected, ChangeType(c.from, c.to, converted));
        EXPECT_EQ(Variant("untouched"), converted);
    }
}

}  // namespace
}  // namespace harvexa::com
