/*
 * Tests the table-driven IDispatch implementation through a sample class, Gauge, whose scriptable
 * members are rows of kGaugeMembers. A call first turns a name into a DISPID with GetIDsOfNames;
 * Invoke then picks a row by DISPID and flags, converts the arguments to the row's declared types
 * and runs its handler. The tests follow that path through lookups, puts, gets, method calls,
 * refusals and a throwing handler, and also query the object's interfaces. The last group feeds
 * malformed tables to the validator that kGaugeMembers has to pass at compile time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/dispatch_table.h"
#include "tests/com/variant_printer.h"

namespace harvexa::com {
namespace {

class IGauge : public IDispatch {
public:
    static constexpr IID kIid = MakeGuid("{9A4E2C61-0B7D-4E8F-A352-C8D1E6F70001}");
    using Base = IDispatch;

protected:
    // Protected and non-virtual, so code holding an IGauge pointer cannot delete the object and
    // has to give it up through Release.
    ~IGauge() = default;
};

// A scriptable class declared the way the browser module's classes are: one member table.
class Gauge final : public DispatchObject<Gauge, IGauge> {
public:
    // Defined further down, after kGaugeMembers: the table's handlers use Gauge's fields and so
    // need the complete class first.
    Gauge();

    // The fields are public so that the handlers in the table can reach them and tests can inspect
    // them directly. The refusal test relies on these three start values.
    std::string label = "idle";
    std::int16_t port = 8080;
    std::int32_t resets = 0;
};

// The get and put rows of one property share a DISPID, and the call flags choose between them. The
// refusal test uses 99 as an unknown DISPID, so keep that value free.
constexpr DISPID kReset = 1, kLabel = 2, kPort = 3, kResets = 4, kDescribe = 5, kRefuse = 6, kExplode = 7;

// Handlers index args and read typed values without checking, because Invoke has to verify the
// count and convert the values before it calls them. The malformed tables below borrow handlers by
// position (0 Reset, 1 and 2 the get and put of Label, 6 Describe), so inserting a row ahead of
// those shifts what they refer to.
constexpr DispatchMember<Gauge> kGaugeMembers[] = {
    {"Reset", kReset, MemberKind::Method, {},
     [](Gauge& self, Arguments, Variant&) { ++self.resets; return S_OK; }},
    {"Label", kLabel, MemberKind::PropertyGet, {},
     [](Gauge& self, Arguments, Variant& result) { result = self.label; return S_OK; }},
    {"Label", kLabel, MemberKind::PropertyPut, {VarType::String},
     [](Gauge& self, Arguments args, Variant&) { self.label = args[0].string_value(); return S_OK; }},
    {"Port", kPort, MemberKind::PropertyGet, {},
     [](Gauge& self, Arguments, Variant& result) { result = self.port; return S_OK; }},
    {"Port", kPort, MemberKind::PropertyPut, {VarType::Short},
     [](Gauge& self, Arguments args, Variant&) { self.port = args[0].short_value(); return S_OK; }},
    {"Resets", kResets, MemberKind::PropertyGet, {},
     [](Gauge& self, Arguments, Variant& result) { result = self.resets; return S_OK; }},
    {"Describe", kDescribe, MemberKind::Method, {VarType::String, VarType::Bool},
     [](Gauge&, Arguments args, Variant& result) {
         result = args[0].string_value() + (args[1].bool_value() ? ":on" : ":off");
         return S_OK;
     }},
    {"Refuse", kRefuse, MemberKind::Method, {},
     [](Gauge&, Arguments, Variant&) { return S_FALSE; }},
    {"Explode", kExplode, MemberKind::Method, {},
     [](Gauge&, Arguments, Variant&) -> HRESULT { throw std::runtime_error("broken"); }},
};
// Evaluated by the compiler, so a malformed row stops the build instead of failing a test.
static_assert(IsWellFormedMemberTable<Gauge>(kGaugeMembers));

Gauge::Gauge() : DispatchObject(kGaugeMembers) {}

// A script expression such as gauge.resets does not say whether it names a method or a property,
// so both flags are sent and the member's kind decides.
constexpr std::uint16_t kScriptCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
// Stands for "no argument was blamed". Zero would not do, since it is the index of the first
// argument.
constexpr std::uint32_t kNoArgError = 0xFFFFFFFF;

class DispatchTest : public ::testing::Test {
protected:
    // A new object starts with a count of zero. This takes the single reference that TearDown
    // gives back, which deletes the gauge.
    void SetUp() override { gauge_->AddRef(); }
    void TearDown() override { gauge_->Release(); }

    // Arguments are passed in call order, so args[0] is the first one, unlike the reversed array
    // in a Windows DISPPARAMS. The index of a rejected argument ends up in arg_error_.
    HRESULT Call(DISPID id, std::uint16_t flags, const std::vector<Variant>& args, Variant* result = nullptr) {
        return gauge_->Invoke(id, flags, args, result, &arg_error_);
    }

    Gauge* gauge_ = new Gauge();
    std::uint32_t arg_error_ = kNoArgError;
};

TEST_F(DispatchTest, ResolvesNamesWithoutRegardToLetterCase) {
    struct Case {
        const char* name;
        HRESULT expected;
        DISPID id;
    };
    // "Labe" and "Labels" show that the whole name is compared and not just a prefix.
    const Case kCases[] = {
        {"Label", S_OK, kLabel},
        {"label", S_OK, kLabel},
        {"PORT", S_OK, kPort},
        {"describe", S_OK, kDescribe},
        {"Labe", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {"Labels", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {"", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // 42 is no expected result, so a failed lookup has to write DISPID_UNKNOWN itself to pass.
        DISPID id = 42;
        EXPECT_EQ(c.expected, gauge_->GetIDsOfNames(c.name, &id));
        EXPECT_EQ(c.id, id);
    }
    EXPECT_EQ(E_POINTER, gauge_->GetIDsOfNames("Label", nullptr));
}

TEST_F(DispatchTest, AScriptResolvesANameThenInvokesIt) {
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(S_OK, gauge_->GetIDsOfNames("reset", &id));
    // Reset runs twice, once with the combined script flags and once as a plain method call, hence
    // the count of 2 read back below.
    EXPECT_EQ(S_OK, Call(id, kScriptCall, {}));
    EXPECT_EQ(S_OK, Call(id, DISPATCH_METHOD, {}));
    Variant resets;
    ASSERT_EQ(S_OK, gauge_->GetIDsOfNames("resets", &id));
    EXPECT_EQ(S_OK, Call(id, kScriptCall, {}, &resets));
    EXPECT_EQ(Variant(2), resets);
}

TEST_F(DispatchTest, PutStoresTheValueConvertedToTheDeclaredType) {
    struct Case {
        const char* name;
        DISPID id;
        Variant put;
        Variant got;
    };
    // The cases share one gauge, and each put replaces the value left by the one before.
    // Automation's true is -1, so true arrives as "-1" in the string property and as -1 in the
    // short one.
    const Case kCases[] = {
        {"string into string", kLabel, Variant("ready"), Variant("ready")},
        {"long into string", kLabel, Variant(12), Variant("12")},
        {"bool into string", kLabel, Variant(true), Variant("-1")},
        {"long into short", kPort, Variant(8081), Variant(std::int16_t{8081})},
        {"numeric string into short", kPort, Variant(" 8082"), Variant(std::int16_t{8082})},
        {"bool into short", kPort, Variant(true), Variant(std::int16_t{-1})},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to show that Invoke empties the result even for a call that yields no
        // value.
        Variant put_result("untouched");
        EXPECT_EQ(S_OK, Call(c.id, DISPATCH_PROPERTYPUT, {c.put}, &put_result));
        EXPECT_EQ(Variant(), put_result) << "a put gives no value";
        Variant got;
        EXPECT_EQ(S_OK, Call(c.id, DISPATCH_PROPERTYGET, {}, &got));
        EXPECT_EQ(c.got, got);
    }
}

TEST_F(DispatchTest, MethodsGetConvertedArgumentsAndReturnTheirOwnResult) {
    Variant result;
    // The long 0 becomes false, which selects ":off". In the next call the long 7 becomes "7" and
    // the text "TRUE" becomes true, giving "7:on".
    EXPECT_EQ(S_OK, Call(kDescribe, DISPATCH_METHOD, {Variant("pump"), Variant(0)}, &result));
    EXPECT_EQ(Variant("pump:off"), result);
    EXPECT_EQ(S_OK, Call(kDescribe, kScriptCall, {Variant(7), Variant("TRUE")}, &result));
    EXPECT_EQ(Variant("7:on"), result);
    EXPECT_EQ(S_OK, gauge_->Invoke(kDescribe, DISPATCH_METHOD, std::vector<Variant>{"x", true}, nullptr, nullptr))
        << "result and argument error may be left out";
    // S_FALSE is a success code, so an Invoke that reduced successes to S_OK would lose the
    // handler's answer.
    EXPECT_EQ(S_FALSE, Call(kRefuse, DISPATCH_METHOD, {})) << "a refusal is passed on as it is";
}

TEST_F(DispatchTest, RefusesCallsThatDoNotFitTheMember) {
    struct Case {
        const char* name;
        DISPID id;
        std::uint16_t flags;
        std::vector<Variant> args;
        HRESULT expected;
        std::uint32_t arg_error;
    };
    // The rows go through the stages of a call: finding a member by DISPID and flags, counting
    // arguments, converting them, running the handler. Just the conversion failures report an
    // argument index, counted from zero: "maybe" is the second argument of Describe, so 1 is
    // expected. 40000 is a valid long but lies above the short maximum of 32767, which makes it an
    // overflow and not a type mismatch.
    const Case kCases[] = {
        {"unknown DISPID", 99, kScriptCall, {}, DISP_E_MEMBERNOTFOUND, kNoArgError},
        {"put of a read-only property", kResets, DISPATCH_PROPERTYPUT, {Variant(1)}, DISP_E_MEMBERNOTFOUND, kNoArgError},
        {"property called as a method", kLabel, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, kNoArgError},
        {"method read as a property", kReset, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, kNoArgError},
        {"no flags", kReset, 0, {}, DISP_E_MEMBERNOTFOUND, kNoArgError},
        {"argument for none", kReset, DISPATCH_METHOD, {Variant(1)}, DISP_E_BADPARAMCOUNT, kNoArgError},
        {"too few arguments", kDescribe, DISPATCH_METHOD, {Variant("x")}, DISP_E_BADPARAMCOUNT, kNoArgError},
        {"put without value", kLabel, DISPATCH_PROPERTYPUT, {}, DISP_E_BADPARAMCOUNT, kNoArgError},
        {"put with two values", kPort, DISPATCH_PROPERTYPUT, {Variant(1), Variant(2)}, DISP_E_BADPARAMCOUNT, kNoArgError},
        {"get with an argument", kPort, DISPATCH_PROPERTYGET, {Variant(1)}, DISP_E_BADPARAMCOUNT, kNoArgError},
        {"word for a short", kPort, DISPATCH_PROPERTYPUT, {Variant("port")}, DISP_E_TYPEMISMATCH, 0},
        {"long beyond a short", kPort, DISPATCH_PROPERTYPUT, {Variant(40000)}, DISP_E_OVERFLOW, 0},
        {"second argument not a bool", kDescribe, DISPATCH_METHOD, {Variant("x"), Variant("maybe")},
         DISP_E_TYPEMISMATCH, 1},
        {"handler throws", kExplode, DISPATCH_METHOD, {}, DISP_E_EXCEPTION, kNoArgError},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Reset for each case because Invoke leaves it alone when no argument is at fault.
        // Otherwise the 1 from the "maybe" case would still be there when the throwing handler is
        // checked.
        arg_error_ = kNoArgError;
        Variant result("untouched");
        EXPECT_EQ(c.expected, Call(c.id, c.flags, c.args, &result));
        EXPECT_EQ(c.arg_error, arg_error_);
        EXPECT_EQ(Variant(), result) << "a refused call gives no value";
    }
    // The start values are intact, so no refused put or Reset reached its handler.
    EXPECT_EQ("idle", gauge_->label);
    EXPECT_EQ(8080, gauge_->port);
    EXPECT_EQ(0, gauge_->resets);
}

TEST_F(DispatchTest, AnswersForItsDispatchInterfaceAndTheOnesBelowIt) {
    const IID kIids[] = {IGauge::kIid, IDispatch::kIid, IUnknown::kIid};
    for (const IID& iid : kIids) {
        SCOPED_TRACE(FormatGuid(iid));
        void* object = nullptr;
        ASSERT_EQ(S_OK, gauge_->QueryInterface(iid, &object));
        // IGauge, IDispatch and IUnknown form a single line of inheritance, so the gauge has one
        // IUnknown and the same address is expected for the three queries. The cast from void* on
        // the next line relies on that.
        EXPECT_EQ(static_cast<IUnknown*>(gauge_), object);
        static_cast<IUnknown*>(object)->Release();
    }
}

// Tables that break one rule each.
const DispatchMember<Gauge> kIdUsedByTwoNames[] = {
    {"Label", kLabel, MemberKind::PropertyGet, {}, kGaugeMembers[1].handler},
    {"Caption", kLabel, MemberKind::PropertyPut, {VarType::String}, kGaugeMembers[2].handler},
};
// Lookup ignores letter case, so these are one name with two DISPIDs, and GetIDsOfNames could
// return just one of them.
const DispatchMember<Gauge> kNameWithTwoIds[] = {
    {"Label", kLabel, MemberKind::PropertyGet, {}, kGaugeMembers[1].handler},
    {"LABEL", kPort, MemberKind::PropertyPut, {VarType::String}, kGaugeMembers[2].handler},
};
// Same DISPID and same kind, so the flags give Invoke nothing to choose by.
const DispatchMember<Gauge> kTwoGets[] = {
    {"Label", kLabel, MemberKind::PropertyGet, {}, kGaugeMembers[1].handler},
    {"Label", kLabel, MemberKind::PropertyGet, {}, kGaugeMembers[1].handler},
};
// A script call carries both the method and the property-get flag and would match both rows.
const DispatchMember<Gauge> kMethodAndProperty[] = {
    {"Reset", kReset, MemberKind::Method, {}, kGaugeMembers[0].handler},
    {"Reset", kReset, MemberKind::PropertyGet, {}, kGaugeMembers[1].handler},
};
// With no declared type the row takes no arguments, yet the put handler reads args[0].
const DispatchMember<Gauge> kPutWithoutValue[] = {
    {"Label", kLabel, MemberKind::PropertyPut, {}, kGaugeMembers[2].handler},
};
// ChangeType refuses to turn a long into Empty, so a parameter declared this way could not accept
// an ordinary value.
const DispatchMember<Gauge> kEmptyArgumentType[] = {
    {"Describe", kDescribe, MemberKind::Method, {VarType::Empty}, kGaugeMembers[6].handler},
};
const DispatchMember<Gauge> kNoHandler[] = {
    {"Reset", kReset, MemberKind::Method, {}, nullptr},
};
// GetIDsOfNames has to refuse an empty name, but this row would match it.
const DispatchMember<Gauge> kNoName[] = {
    {"", kReset, MemberKind::Method, {}, kGaugeMembers[0].handler},
};

TEST(IsWellFormedMemberTable, RefusesTablesThatWouldMisdispatch) {
    struct Case {
        const char* name;
        std::span<const DispatchMember<Gauge>> table;
    };
    const Case kCases[] = {
        {"one DISPID, two names", kIdUsedByTwoNames},
        {"one name, two DISPIDs", kNameWithTwoIds},
        {"two gets of one property", kTwoGets},
        {"method and property on one DISPID", kMethodAndProperty},
        {"put without a value", kPutWithoutValue},
        {"empty argument type", kEmptyArgumentType},
        {"no handler", kNoHandler},
        {"no name", kNoName},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IsWellFormedMemberTable<Gauge>(c.table));
    }
    // The counterpart to the loop: a validator that refused everything would pass the cases above
    // and fail here.
    EXPECT_TRUE(IsWellFormedMemberTable<Gauge>(kGaugeMembers));
}

}  // namespace
}  // namespace harvexa::com
