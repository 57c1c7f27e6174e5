// A module with one scriptable class, loaded by HarvexaHost in the host tests as it loads the
// browser module. It writes "unloaded" to $HARVEXA_FAKE_MODULE_LOG when it is unloaded.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/module_exports.h"

using namespace harvexa::com;

namespace {

// The same macro gives the host tests their class id, so both sides name one class.
constexpr CLSID kFakeClsid = MakeGuid(HARVEXA_FAKE_CLSID);

// State belongs to the instance: two objects created from this class share neither their URLs nor
// their number.
class Fake final : public DispatchObject<Fake> {
public:
    Fake();
    std::vector<std::string> urls;
    std::int32_t number = 0;
};

// Repeat(count, text): `text` `count` times, for answers of any size.
HRESULT Repeat(Fake&, Arguments args, Variant& result) {
    std::string text;
    // Reserves the full size up front, because the host tests ask for several megabytes and
    // growing in steps would copy the text repeatedly.
    text.reserve(static_cast<std::size_t>(args[0].long_value()) * args[1].string_value().size());
    for (std::int32_t i = 0; i < args[0].long_value(); ++i) text += args[1].string_value();
    result = std::move(text);
    return S_OK;
}

// Maps names and dispids to code. Number appears twice under dispid 4, and the member kind tells
// reading from writing. The declared argument types are what the lambdas rely on when they call
// string_value or long_value without a check.
constexpr DispatchMember<Fake> kFakeMembers[] = {
    {"AddURL", 1, MemberKind::Method, {VarType::String},
     [](Fake& self, Arguments args, Variant&) {
         self.urls.push_back(args[0].string_value());
         return S_OK;
     }},
    {"Count", 2, MemberKind::PropertyGet, {},
     [](Fake& self, Arguments, Variant& result) {
         result = static_cast<std::int32_t>(self.urls.size());
         return S_OK;
     }},
    {"UrlAt", 3, MemberKind::Method, {VarType::Long},
     [](Fake& self, Arguments args, Variant& result) {
         // at throws when the index is outside the list. The host tests use this on an empty list
         // to see a member's exception become DISP_E_EXCEPTION.
         result = self.urls.at(static_cast<std::size_t>(args[0].long_value()));
         return S_OK;
     }},
    {"Number", 4, MemberKind::PropertyGet, {},
     [](Fake& self, Arguments, Variant& result) {
         result = self.number;
         return S_OK;
     }},
    {"Number", 4, MemberKind::PropertyPut, {VarType::Long},
     [](Fake& self, Arguments args, Variant&) {
         self.number = args[0].long_value();
         return S_OK;
     }},
    {"Small", 5, MemberKind::PropertyGet, {},
     [](Fake& self, Arguments, Variant& result) {
         // Returns a 16-bit value together with S_FALSE, to show that a narrow type and a success
         // code other than S_OK reach the caller. A number such as -12 survives the cast; 40000
         // would not.
         result = static_cast<std::int16_t>(self.number);
         return S_FALSE;
     }},
    {"Repeat", 6, MemberKind::Method, {VarType::Long, VarType::String}, Repeat},
    {"Sleep", 7, MemberKind::Method, {VarType::Long},
     [](Fake&, Arguments args, Variant&) {
         // Blocks the calling thread, which lets a test end the host's input in the middle of a
         // call.
         std::this_thread::sleep_for(std::chrono::milliseconds(args[0].long_value()));
         return S_OK;
     }},
    {"Fail", 8, MemberKind::Method, {},
     [](Fake&, Arguments, Variant&) { return E_FAIL; }},
};
// Checks the table while compiling, so a malformed entry breaks the build and not a test run.
static_assert(IsWellFormedMemberTable<Fake>(kFakeMembers));

Fake::Fake() : DispatchObject(kFakeMembers) {}

// Runs when the module is unloaded, or at process exit if it is still loaded. Appending leaves one
// line per unload, which the tests count; without the variable nothing is written.
[[gnu::destructor]] void TellUnloaded() {
    if (const char* log = std::getenv("HARVEXA_FAKE_MODULE_LOG")) std::ofstream(log, std::ios::app) << "unloaded\n";
}

}  // namespace

HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object) {
    // Comes before the first dereference, since the comparison below reads through clsid.
    if (clsid == nullptr || iid == nullptr || object == nullptr) return E_POINTER;
    if (*clsid != kFakeClsid) {
        *object = nullptr;
        // The module loads but does not know the class; the host tests reach this with a different
        // class id registered for the same file.
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return CreateClassFactory<Fake>(*iid, object);
}

HRESULT DllCanUnloadNow() { return CanUnloadModule(); }

// Nothing to do here or in DllUnregisterServer, because the host tests write the registry entries
// themselves.
HRESULT DllRegisterServer() { return S_OK; }

HRESULT DllUnregisterServer() { return S_OK; }
