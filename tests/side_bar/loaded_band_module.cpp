/*
 * Copies the built module into a test's folder, loads the copy with dlopen and talks to it only
 * through its exported functions, looked up by name on each use. Bands come from the module's
 * class factory, and their members are then called by name through IDispatch. If loading or a
 * lookup fails, the wrappers answer E_FAIL and no band is made. A band's code lives in the loaded
 * library, so every band must be released before the LoadedBandModule that made it is destroyed.
 */
#include "tests/side_bar/loaded_band_module.h"

#include <vector>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/com/class_factory.h"
#include "platform/com/module_exports.h"
#include "shared/identifiers/fixed_identifiers.h"

namespace harvexa::test {

nlohmann::json BandAnswer::Json() const {
    // An answer that is not text gives null without being parsed. The last argument turns
    // exceptions off, so malformed text does not throw out of a test.
    if (value.type() != com::VarType::String) return nullptr;
    return nlohmann::json::parse(value.string_value(), nullptr, false);
}

LoadedBandModule::LoadedBandModule(const std::filesystem::path& folder) : path_(folder / "HarvexaBar.so") {
    std::filesystem::copy_file(HARVEXA_BAR_MODULE_PATH, path_, std::filesystem::copy_options::overwrite_existing);
    // RTLD_NOW resolves every function when the library is loaded, so a missing one shows up here
    // and not in the middle of a test.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The ASSERT macros return from the function and cannot be used in a constructor, so the
    // failure is recorded and the handle stays null.
    if (handle_ == nullptr) ADD_FAILURE() << dlerror();
}

LoadedBandModule::~LoadedBandModule() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* LoadedBandModule::Symbol(const char* name) const { return handle_ == nullptr ? nullptr : dlsym(handle_, name); }

com::HRESULT LoadedBandModule::GetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object) const {
    const auto function = reinterpret_cast<com::DllGetClassObjectFunction>(Symbol(com::kDllGetClassObjectSymbol));
    return function == nullptr ? com::E_FAIL : function(&clsid, &iid, object);
}

com::HRESULT LoadedBandModule::CanUnloadNow() const {
    const auto function = reinterpret_cast<com::DllCanUnloadNowFunction>(Symbol(com::kDllCanUnloadNowSymbol));
    return function == nullptr ? com::E_FAIL : function();
}

com::HRESULT LoadedBandModule::RegisterServer() const {
    const auto function = reinterpret_cast<com::DllRegisterServerFunction>(Symbol(com::kDllRegisterServerSymbol));
    return function == nullptr ? com::E_FAIL : function();
}

com::HRESULT LoadedBandModule::UnregisterServer() const {
    const auto function = reinterpret_cast<com::DllUnregisterServerFunction>(Symbol(com::kDllUnregisterServerSymbol));
    return function == nullptr ? com::E_FAIL : function();
}

BandRef LoadedBandModule::CreateBand() const {
    com::IClassFactory* factory = nullptr;
    if (com::FAILED(GetClassObject(ids::kSideBarBandClsid, com::IClassFactory::kIid, reinterpret_cast<void**>(&factory)))) {
        return nullptr;
    }
    void* band = nullptr;
    const com::HRESULT hr = factory->CreateInstance(nullptr, com::IDispatch::kIid, &band);
    // The factory is released whether or not a band was made; a band that was made holds its own
    // reference.
    factory->Release();
    return com::SUCCEEDED(hr) ? BandRef(static_cast<com::IDispatch*>(band)) : nullptr;
}

BandAnswer Call(com::IDispatch& band, const std::string& member, std::initializer_list<com::Variant> args) {
    BandAnswer answer;
    com::DISPID id = com::DISPID_UNKNOWN;
    // An unknown name ends the call here, with the lookup's error in hr and an empty value.
    answer.hr = band.GetIDsOfNames(member, &id);
    if (com::FAILED(answer.hr)) return answer;
    const std::vector<com::Variant> arguments(args);
    std::uint32_t arg_error = 0;
    // Both flags are passed so that one helper can call methods such as Click and read properties
    // such as BandId.
    answer.hr = band.Invoke(id, com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET, arguments, &answer.value, &arg_error);
    return answer;
}

}  // namespace harvexa::test
