/*
 * Pins the bar's script interface against a table of expected names, DISPIDs and kinds. Every
 * entry is checked twice, through the page's name lookup and against the rows of
 * KorvoBarMembers(), and a final count catches rows that the table lacks. Two smaller tests cover
 * refusal: a put on a property that can only be read, and a query for an interface the bar does
 * not implement.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "browser_module/korvo_bar/i_korvo_bar.h"
#include "browser_module/korvo_bar/korvo_bar.h"
#include "tests/korvo_bar/bar_page.h"

namespace harvexa::test {
namespace {

using com::MemberKind;

// A name that can be both read and written is one entry here with a single DISPID, but two rows in
// KorvoBarMembers(), one for each kind.
struct MemberCase {
    const char* name;
    com::DISPID id;
    bool get, put, method;
};

// The script interface, as the bar pages know it: names with their letter case, DISPIDs, kinds.
const MemberCase kMemberCases[] = {
    {"HeadlineMsg", 4, true, false, false},      {"IEMsg", 5, true, false, false},
    {"CustomMsg", 6, true, false, false},        {"PercDone", 7, true, false, false},
    {"AbortDownload", 8, false, false, true},    {"ProxyType", 9, true, true, false},
    {"DownloadMethod", 10, true, true, false},   {"ProxyName", 11, true, true, false},
    {"ProxyPort", 12, true, true, false},        {"SkipCurrent", 13, false, false, true},
    {"DownloadError", 14, true, true, false},    {"PauseDownload", 15, false, false, true},
    {"PauseON", 16, true, false, false},         {"SFAction", 17, true, true, false},
    {"ExportLinks", 18, false, false, true},     {"WavePathChanged", 19, true, true, false},
    {"graterOn", 20, true, true, false},         {"graterSize", 21, true, true, false},
    {"graterType", 22, true, true, false},       {"smallerOn", 23, true, true, false},
    {"smallerSize", 24, true, true, false},      {"smallerType", 25, true, true, false},
    {"ShowProgressWindow", 26, false, false, true},
    // The host's calls for the view, and the control's own progress bar.
    {"AttachChannel", 100, false, false, true},  {"DetachChannel", 101, false, false, true},
    {"BarPosition", 102, true, false, false},
};

// Name, id and kind must match in the same row, so a right name under a wrong id counts as
// missing.
bool HasRow(const char* name, com::DISPID id, MemberKind kind) {
    const auto members = KorvoBarMembers();
    return std::any_of(members.begin(), members.end(), [&](const com::DispatchMember<KorvoBar>& m) {
        return m.name == name && m.id == id && m.kind == kind;
    });
}

TEST(KorvoBarMembers, EveryMemberHasItsNameDispidAndKinds) {
    BarPage page;
    std::size_t rows = 0;
    for (const MemberCase& c : kMemberCases) {
        SCOPED_TRACE(c.name);
        com::DISPID id = 0;
        EXPECT_EQ(com::S_OK, page.Dispatch().GetIDsOfNames(c.name, &id));
        EXPECT_EQ(c.id, id);
        EXPECT_EQ(c.get, HasRow(c.name, c.id, MemberKind::PropertyGet));
        EXPECT_EQ(c.put, HasRow(c.name, c.id, MemberKind::PropertyPut));
        EXPECT_EQ(c.method, HasRow(c.name, c.id, MemberKind::Method));
        // The flags add up as 0 or 1: ProxyType gives 1 + 1 + 0 = 2 rows, AbortDownload 0 + 0 + 1
        // = 1.
        rows += c.get + c.put + c.method;
    }
    // The loop only shows that expected rows exist. Equal totals also rule out extra or doubled
    // rows, so a new member needs its entry in kMemberCases.
    EXPECT_EQ(rows, KorvoBarMembers().size()) << "a member the bar pages do not know";
}

TEST(KorvoBarMembers, ReadOnlyTextsRefuseAPut) {
    BarPage page;
    for (const char* name : {"HeadlineMsg", "IEMsg", "CustomMsg", "PercDone", "PauseON"}) {
        SCOPED_TRACE(name);
        // These names do resolve to an id; the put fails because no row of kind PropertyPut goes
        // with it.
        EXPECT_EQ(com::DISP_E_MEMBERNOTFOUND, page.Put(name, com::Variant("x")));
    }
}

TEST(KorvoBarMembers, AnswersForItsInterfaces) {
    BarPage page;
    void* bar = nullptr;
    ASSERT_EQ(com::S_OK, page.Dispatch().QueryInterface(IKorvoBar::kIid, &bar));
    // A successful QueryInterface hands over a reference, which the caller has to release.
    static_cast<IKorvoBar*>(bar)->Release();
    void* unknown = nullptr;
    EXPECT_EQ(com::E_NOINTERFACE, page.Dispatch().QueryInterface(com::MakeGuid("{00000001-0000-0000-C000-000000000046}"), &unknown));
}

}  // namespace
}  // namespace harvexa::test
