/*
 * Checks the script-facing identity of a KorvoDown object: the names it answers to, the DISPIDs it
 * turns away, how it refuses a wrong use and how its lifetime keeps the module loaded. Member
 * calls go through the fixture's script(), which resolves a name to a DISPID and then invokes it,
 * while the last tests speak to the COM interfaces and the module's exports directly.
 */
#include <gtest/gtest.h>

#include "browser_module/korvo_down/korvo_down.h"
#include "platform/com/support_error_info.h"
#include "shared/text/ascii_text.h"
#include "tests/browser_module/korvo_down_fixture.h"

namespace harvexa::test {
namespace {

using com::Variant;

struct MemberCase {
    const char* name;
    com::DISPID id;
};

// The numbers run from 1 to 34 with gaps at 14 and 17, and the test of foreign DISPIDs below
// relies on those two gaps. Renumbering an entry breaks callers that use the raw number.
constexpr MemberCase kMembers[] = {
    {"AddURL", 1},          {"ClearList", 2},     {"DisplayList", 3},      {"CreateSubFolder", 4},
    {"SubFolder", 5},       {"RemoveFolder", 6},  {"SetFolder", 7},        {"KDownPath", 8},
    {"Filter", 9},          {"StatusON", 10},     {"OptionsON", 11},       {"FilterON", 12},
    {"OpenLastFolder", 13}, {"LogPath", 15},      {"SfnaON", 16},          {"ClearLog", 18},
    {"Navigate", 19},       {"DisplayAboutBox", 20}, {"SetReferer", 21},   {"AddHTMLPlain", 22},
    {"SetBaseURL", 23},     {"ImportURLs", 24},   {"sWavePath", 25},       {"PopNotifyON", 26},
    {"WavNotOn", 27},       {"BrowseWavePath", 28}, {"PlayWave", 29},      {"StopWave", 30},
    {"bPlayingWave", 31},   {"AddPrefix", 32},    {"alwaysUsePrefix", 33}, {"TellAFriend", 34},
};

using KorvoDownMembersTest = KorvoDownTest;

TEST_F(KorvoDownMembersTest, EveryMemberAnswersToItsNameInAnyCaseWithItsDispid) {
    for (const MemberCase& member : kMembers) {
        SCOPED_TRACE(member.name);
        EXPECT_EQ(member.id, script().Id(member.name));
        EXPECT_EQ(member.id, script().Id(ascii::ToLower(member.name)));
    }
    // One letter more than "AddURL": a lookup that accepted a matching prefix would fail here.
    EXPECT_EQ(com::DISPID_UNKNOWN, script().Id("AddUrls"));
}

TEST_F(KorvoDownMembersTest, DispidsOutsideTheInterfaceAreNoMembers) {
    // 0 and 35 lie just outside the range, 14 and 17 are its gaps. Both flags are passed, so
    // neither a method nor a getter may answer.
    for (com::DISPID id : {0, 14, 17, 35}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(com::DISP_E_MEMBERNOTFOUND, script().Invoke(id, com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET).hr);
    }
}

TEST_F(KorvoDownMembersTest, ReadOnlyPropertiesRefuseAPutAndMethodsTheirMissingArgument) {
    for (const char* name : {"KDownPath", "LogPath", "SubFolder", "bPlayingWave", "BrowseWavePath"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(com::DISP_E_MEMBERNOTFOUND, script().Put(name, Variant("x")));
    }
    // One argument too few for AddURL, one too many for ClearList: both must be refused rather
    // than filled in or dropped.
    EXPECT_EQ(com::DISP_E_BADPARAMCOUNT, script().Call("AddURL").hr);
    EXPECT_EQ(com::DISP_E_BADPARAMCOUNT, script().Call("ClearList", {Variant("x")}).hr);
}

TEST_F(KorvoDownMembersTest, ErrorInfoIsSupportedForTheScriptInterfaceOnly) {
    void* found = nullptr;
    // A successful QueryInterface hands over a reference, which the ComRef below releases.
    ASSERT_EQ(com::S_OK, korvo_down_.object()->QueryInterface(com::ISupportErrorInfo::kIid, &found));
    ComRef<com::ISupportErrorInfo> info(static_cast<com::ISupportErrorInfo*>(found));
    EXPECT_EQ(com::S_OK, info->InterfaceSupportsErrorInfo(browser::IKorvoDown::kIid));
    // S_FALSE is a success code in COM, so the exact value is compared; a mere success check could
    // not tell it from S_OK.
    EXPECT_EQ(com::S_FALSE, info->InterfaceSupportsErrorInfo(com::IDispatch::kIid));
    EXPECT_EQ(com::S_FALSE, info->InterfaceSupportsErrorInfo(com::IUnknown::kIid));
}

TEST_F(KorvoDownMembersTest, TheModuleCanUnloadOnlyOnceItsObjectsAreReleased) {
    EXPECT_EQ(com::S_FALSE, module().CanUnloadNow());
    // Drops the object but keeps the library loaded, so the export can still be asked afterwards.
    korvo_down_.Release();
    EXPECT_EQ(com::S_OK, module().CanUnloadNow());
}

TEST_F(KorvoDownMembersTest, AnUnknownClassIsNotAvailable) {
    // Starts as a non-null junk value, so the last check proves that the refused call cleared the
    // pointer.
    void* factory = reinterpret_cast<void*>(1);
    constexpr com::CLSID kOther = com::MakeGuid("{0F0E0D0C-0B0A-4908-8706-050403020100}");
    EXPECT_EQ(com::CLASS_E_CLASSNOTAVAILABLE, module().GetClassObject(kOther, com::IUnknown::kIid, &factory));
    EXPECT_EQ(nullptr, factory);
}

}  // namespace
}  // namespace harvexa::test
