// What the band answers the browser: band information, the bar page's context menu, where
// a navigation of the bar page goes, status texts, and the module's object count.

#include <gtest/gtest.h>

#include "platform/com/class_factory.h"
#include "shared/identifiers/fixed_identifiers.h"
#include "side_bar/band/band_identifiers.h"
#include "tests/side_bar/loaded_band_module.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using nlohmann::json;

// Members are built in the order written and destroyed in reverse. The folder must exist before
// the module is copied into it, and the band's reference must be released before the module's
// destructor calls dlclose, since the band's Release runs code inside that library.
class BandAnswers : public ::testing::Test {
protected:
    TempDir folder;
    LoadedBandModule module{folder.path()};
    BandRef band = module.CreateBand();
};

// The band and the shared header each have a name for these three identifiers. A value changed on
// one side alone fails here.
TEST(BandIdentifiers, AreTheBrowserModulesOwn) {
    EXPECT_EQ(side_bar::kBandClsid, ids::kSideBarBandClsid);
    EXPECT_EQ(side_bar::kBarButtonGuid, ids::kBarButtonGuid);
    EXPECT_EQ(side_bar::kDownloadButtonGuid, ids::kDownloadButtonGuid);
}

TEST_F(BandAnswers, BarPageLiesBesideTheModule) {
    ASSERT_NE(band, nullptr);
    const BandAnswer url = Call(*band, "BarPageUrl");
    ASSERT_EQ(url.hr, com::S_OK);
    EXPECT_EQ(url.value.string_value(), "file://" + folder.path().string() + "/HarvexaBar.htm");
}

TEST_F(BandAnswers, BandInfoFillsWhatTheMaskAsks) {
    ASSERT_NE(band, nullptr);
    // 0x3f sets the six low mask bits, one for each of the six fields below, so this is the
    // fullest answer the band gives.
    const json everything = {{"mask", 0x3f},
                             {"minSize", {{"x", 10}, {"y", 10}}},
                             {"maxSize", {{"x", -1}, {"y", -1}}},
                             {"integral", {{"x", 1}, {"y", 1}}},
                             {"actual", {{"x", 0}, {"y", 0}}},
                             {"title", "Download Harvexa Bar"},
                             {"modeFlags", 0x08}};
    // Whole objects are compared, so a field that was not asked for must be absent, not merely
    // zero. Mask 0x21 is 0x01 for minSize plus 0x20 for modeFlags, and only those two come back
    // beside the mask. Mask 0x7f comes back as 0x3f, and 0x40 alone leaves 0.
    const struct {
        std::int32_t mask;
        json expected;
    } cases[] = {
        {0x3f, everything},
        // The background colour is left to the browser: its bit is taken out of the mask.
        {0x7f, everything},
        {0x40, {{"mask", 0}}},
        {0x10, {{"mask", 0x10}, {"title", "Download Harvexa Bar"}}},
        {0x01 | 0x20, {{"mask", 0x21}, {"minSize", {{"x", 10}, {"y", 10}}}, {"modeFlags", 0x08}}},
        {0, {{"mask", 0}}},
    };
    for (const auto& c : cases) {
        // The arguments are the band id, the view mode and the mask.
        const BandAnswer answer = Call(*band, "GetBandInfo", {7, 2, c.mask});
        EXPECT_EQ(answer.hr, com::S_OK);
        EXPECT_EQ(answer.Json(), c.expected) << "mask " << c.mask;
    }
    // The id and view mode passed to GetBandInfo are kept by the band and can be read back
    // afterwards. Every case passed the same 7 and 2, so the order of the cases does not matter.
    EXPECT_EQ(Call(*band, "BandId").value, com::Variant(7));
    EXPECT_EQ(Call(*band, "ViewMode").value, com::Variant(2));
}

TEST_F(BandAnswers, ContextMenuAddsItsTwoItemsUnlessOnlyTheDefaultIsAsked) {
    ASSERT_NE(band, nullptr);
    // The arguments are the position to insert at, the first and last command ids allowed, and the
    // flags. Positions and ids count up from the first ones given: 3 and 100, then 4 and 101.
    const BandAnswer added = Call(*band, "QueryContextMenu", {3, 100, 200, 0});
    // Success is reported as the number of items added, so a working call answers 2 here and not
    // S_OK.
    EXPECT_EQ(added.hr, 2);
    EXPECT_EQ(added.Json(), json::parse(R"([{"position":3,"id":100,"text":"&Refresh"},
                                             {"position":4,"id":101,"text":"&Open in Window"}])"));

    // Flag 0x01 asks for the default item only. The band has none to add, so it succeeds with a
    // count of 0 and still answers an empty array rather than no value.
    const BandAnswer default_only = Call(*band, "QueryContextMenu", {3, 100, 200, 0x01});
    EXPECT_EQ(default_only.hr, 0);
    EXPECT_EQ(default_only.Json(), json::array());
}

// The offset counts from the first command id given to QueryContextMenu, so 0 is Refresh and 1 is
// Open in Window. Request 0 asks for the command's name, here without the menu's ampersand, 1 for
// its help text and 2 only whether the command exists.
TEST_F(BandAnswers, CommandStringsByOffsetAndRequest) {
    ASSERT_NE(band, nullptr);
    // An empty text is expected both when an existence request succeeds and when a request is
    // refused, so the HRESULT alone tells the two apart.
    const struct {
        std::int32_t offset, request;
        com::HRESULT hr;
        const char* text;
    } cases[] = {
        {0, 0, com::S_OK, "Refresh"},
        {1, 0, com::S_OK, "Open in Window"},
        {0, 1, com::S_OK, "Refreshes the search window"},
        {1, 1, com::S_OK, "Open a new instance of the Internet Explorer window"},
        {0, 2, com::S_OK, ""},
        {1, 2, com::S_OK, ""},
        // Wide requests and unknown offsets are refused.
        {0, 4, com::E_INVALIDARG, ""},
        {1, 5, com::E_INVALIDARG, ""},
        {2, 0, com::E_INVALIDARG, ""},
        {-1, 1, com::E_INVALIDARG, ""},
    };
    for (const auto& c : cases) {
        const BandAnswer answer = Call(*band, "GetCommandString", {c.offset, c.request});
        EXPECT_EQ(answer.hr, c.hr) << c.offset << "/" << c.request;
        EXPECT_EQ(answer.value.string_value(), c.text) << c.offset << "/" << c.request;
    }
}

// The page's location is passed in with each call and is used only by offset 1, which asks the
// browser to open that same page again. Refused offsets still answer an action of "none" beside
// the error, so the JSON can be read in every case.
TEST_F(BandAnswers, InvokeCommandTakesTheVerbAsAnOffset) {
    ASSERT_NE(band, nullptr);
    const std::string page = "chrome-extension://x/HarvexaBar.htm";
    const struct {
        std::int32_t offset;
        std::string location;
        com::HRESULT hr;
        json action;
    } cases[] = {
        {0, page, com::S_OK, {{"action", "refresh"}}},
        {1, page, com::S_OK, {{"action", "navigate"}, {"url", page}, {"flags", 3}}},
        // Where the page's location cannot be read nothing opens.
        {1, "", com::S_OK, {{"action", "none"}}},
        {2, page, com::E_INVALIDARG, {{"action", "none"}}},
        {-1, page, com::E_INVALIDARG, {{"action", "none"}}},
    };
    for (const auto& c : cases) {
        const BandAnswer answer = Call(*band, "InvokeCommand", {c.offset, c.location});
        EXPECT_EQ(answer.hr, c.hr) << c.offset;
        EXPECT_EQ(answer.Json(), c.action) << c.offset;
    }
}

// The cases form one sequence on one band and cannot be reordered: whether a click is pending
// carries over from row to row. Row 1 sets the click and uses it up, row 2 finds none, row 3 sets
// one that the bar link leaves in place, and row 4 uses that one.
TEST_F(BandAnswers, ClickedLinksOpenInTheMainViewUnlessMarkedForTheBar) {
    ASSERT_NE(band, nullptr);
    const std::string kLink = "http://127.0.0.1:8000/page.html";
    const std::string kBarLink = "chrome-extension://x/HarvexaBar.htm#_mysearch_options";
    // The window is the one given to SetSite below. The address, flags, target and headers are
    // those of the cancelled navigation, handed on unchanged.
    const json kMain = {{"window", 42}, {"url", kLink}, {"flags", 0}, {"target", "_self"}, {"headers", ""}};
    const struct {
        const char* what;
        bool clicked;
        std::string url;
        bool cancel;
        json main;
    } cases[] = {
        {"a clicked link", true, kLink, true, kMain},
        {"the click was taken: a navigation no click started stays", false, kLink, false, nullptr},
        {"a clicked link kept in the bar", true, kBarLink, false, nullptr},
        // Its click is still pending, so the next navigation goes to the main view.
        {"the navigation after a link kept in the bar", false, kLink, true, kMain},
        {"a refresh", false, kBarLink, false, nullptr},
    };
    // The window must be known before the first navigation, since without it a clicked link is not
    // sent to the main view.
    ASSERT_EQ(Call(*band, "SetSite", {42}).hr, com::S_OK);
    for (const auto& c : cases) {
        if (c.clicked) {
            ASSERT_EQ(Call(*band, "Click").hr, com::S_OK);
        }
        // A click is reported separately, before the navigation it starts. The navigation's own
        // arguments are the address, flags, target and headers, and nothing in them tells a click
        // from a refresh.
        const BandAnswer answer = Call(*band, "BeforeNavigate2", {c.url, 0, "_self", ""});
        ASSERT_EQ(answer.hr, com::S_OK);
        const json decision = answer.Json();
        EXPECT_EQ(decision["cancel"], c.cancel) << c.what;
        // A missing "main" is turned into a null value to match the nullptr in the table. The
        // check comes first because reading an absent key from a const json object is not allowed.
        EXPECT_EQ(decision.contains("main") ? decision["main"] : json(), c.main) << c.what;
    }
}

// The click is reported to one band and the navigation to another. The navigation is still
// cancelled and goes to window 9, the second band's own, so the pending click is shared while the
// window belongs to each band.
TEST_F(BandAnswers, OneClickIsSharedByEveryBandOfTheProcess) {
    ASSERT_NE(band, nullptr);
    BandRef other = module.CreateBand();
    ASSERT_NE(other, nullptr);
    Call(*other, "SetSite", {9});
    Call(*band, "Click");
    const json decision = Call(*other, "BeforeNavigate2", {"http://127.0.0.1/x", 0, "", ""}).Json();
    EXPECT_EQ(decision["cancel"], true);
    EXPECT_EQ(decision["main"]["window"], 9);
}

TEST_F(BandAnswers, WithoutTheBrowserWindowAClickedLinkOpensInTheBar) {
    ASSERT_NE(band, nullptr);
    Call(*band, "Click");
    // SetSite has not been called, so there is no window to send the link to. The navigation goes
    // on in the bar and the answer has no "main" at all.
    const json decision = Call(*band, "BeforeNavigate2", {"http://127.0.0.1/x", 0, "", ""}).Json();
    EXPECT_EQ(decision["cancel"], false);
    EXPECT_FALSE(decision.contains("main"));
    // The click was used up.
    Call(*band, "SetSite", {5});
    // With a window now known, a click still pending would cancel this navigation. That it goes on
    // shows the earlier one consumed the click even though it could not redirect the link.
    EXPECT_EQ(Call(*band, "BeforeNavigate2", {"http://127.0.0.1/y", 0, "", ""}).Json()["cancel"], false);
}

// Anchors are disconnected once for each loaded page. The first navigation finds no page loaded,
// NavigateComplete2 marks one as loaded, the second answers true and clears the mark, and the
// third answers false until another page completes.
TEST_F(BandAnswers, ANavigationNoClickStartedDisconnectsTheAnchorsOfALoadedPage) {
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(Call(*band, "BeforeNavigate2", {"x", 0, "", ""}).Json()["disconnectAnchors"], false);
    Call(*band, "NavigateComplete2");
    EXPECT_EQ(Call(*band, "BeforeNavigate2", {"x", 0, "", ""}).Json()["disconnectAnchors"], true);
    EXPECT_EQ(Call(*band, "BeforeNavigate2", {"x", 0, "", ""}).Json()["disconnectAnchors"], false);
}

TEST_F(BandAnswers, StatusTextsGoToTheBrowserWindowOnceItIsKnown) {
    ASSERT_NE(band, nullptr);
    // Without a window the answer is an empty value, not JSON text, so the value itself is
    // compared.
    EXPECT_EQ(Call(*band, "StatusTextChange", {"Pausing..."}).value, com::Variant());
    Call(*band, "SetSite", {17});
    EXPECT_EQ(Call(*band, "StatusTextChange", {"Pausing..."}).Json(), json({{"window", 17}, {"text", "Pausing..."}}));
    // An empty text is passed on like any other and not dropped, so the browser's status line can
    // be cleared.
    EXPECT_EQ(Call(*band, "StatusTextChange", {""}).Json(), json({{"window", 17}, {"text", ""}}));
}

TEST(BandModule, ServesOnlyTheBandAndCountsItsObjects) {
    TempDir folder;
    LoadedBandModule module(folder.path());
    void* object = nullptr;
    // A class the module does not serve is refused with the out pointer left null, and the refusal
    // must not leave an object counted: the module can still be unloaded right after it.
    EXPECT_EQ(module.GetClassObject(ids::kKorvoBarClsid, com::IClassFactory::kIid, &object), com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(module.CanUnloadNow(), com::S_OK);

    com::IClassFactory* factory = nullptr;
    ASSERT_EQ(module.GetClassObject(ids::kSideBarBandClsid, com::IClassFactory::kIid, reinterpret_cast<void**>(&factory)),
              com::S_OK);
    // The factory itself counts as a live object, before any band has been made.
    EXPECT_EQ(module.CanUnloadNow(), com::S_FALSE);
    void* aggregated = nullptr;
    // The factory is passed as the outer object only because some non-null pointer is needed; any
    // outer object is refused.
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<com::IUnknown*>(factory), com::IDispatch::kIid, &aggregated),
              com::CLASS_E_NOAGGREGATION);
    void* band = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IDispatch::kIid, &band), com::S_OK);
    // The factory is released before the next check so that only the band can be keeping the
    // module loaded.
    factory->Release();
    EXPECT_EQ(module.CanUnloadNow(), com::S_FALSE);
    static_cast<com::IDispatch*>(band)->Release();
    EXPECT_EQ(module.CanUnloadNow(), com::S_OK);
}

}  // namespace
}  // namespace harvexa::test
