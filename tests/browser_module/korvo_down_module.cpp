/*
 * Loads a module file with dlopen and drives it through its exports and IDispatch, so that tests
 * reach it as a browser host would. Each export is looked up by name at the moment of the call; a
 * missing one gives E_UNEXPECTED from the COM entry points and is passed over by the two setters
 * for dialogs and navigation. Objects come from the class factory, and Script turns member names
 * into DISPIDs before it invokes them. An object's code lives in the library, so its references
 * must go before the library is closed.
 */
#include "tests/browser_module/korvo_down_module.h"

#include <dlfcn.h>

#include "browser_module/module/host_seams.h"
#include "platform/com/class_factory.h"
#include "platform/com/module_exports.h"
#include "shared/identifiers/fixed_identifiers.h"

namespace harvexa::test {

LoadedModule::LoadedModule(const std::filesystem::path& path) {
    // RTLD_NOW resolves functions at load time, so an unresolved one is reported here and not in
    // the middle of a later call. RTLD_LOCAL keeps the module's symbols out of the lookups of
    // other libraries.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) error_ = dlerror();
}

LoadedModule::~LoadedModule() {
    if (handle_ == nullptr) return;
    // Both pointers refer to things the test owns. They are taken back before dlclose because the
    // library stays mapped, with its state, while another handle to it is open.
    SetDialogs(nullptr);
    SetNavigateHandler(nullptr, nullptr);
    dlclose(handle_);
}

// The check matters: in glibc a null handle means RTLD_DEFAULT, which would search the whole
// process instead of failing.
void* LoadedModule::Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

com::HRESULT LoadedModule::GetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object) const {
    auto function = reinterpret_cast<com::DllGetClassObjectFunction>(Symbol(com::kDllGetClassObjectSymbol));
    return function != nullptr ? function(&clsid, &iid, object) : com::E_UNEXPECTED;
}

com::HRESULT LoadedModule::CanUnloadNow() const {
    auto function = reinterpret_cast<com::DllCanUnloadNowFunction>(Symbol(com::kDllCanUnloadNowSymbol));
    return function != nullptr ? function() : com::E_UNEXPECTED;
}

com::HRESULT LoadedModule::RegisterServer() const {
    auto function = reinterpret_cast<com::DllRegisterServerFunction>(Symbol(com::kDllRegisterServerSymbol));
    return function != nullptr ? function() : com::E_UNEXPECTED;
}

com::HRESULT LoadedModule::UnregisterServer() const {
    auto function = reinterpret_cast<com::DllUnregisterServerFunction>(Symbol(com::kDllUnregisterServerSymbol));
    return function != nullptr ? function() : com::E_UNEXPECTED;
}

void LoadedModule::SetDialogs(browser::IKorvoDownDialogs* dialogs) const {
    if (auto function = reinterpret_cast<HarvexaSetDialogsFunction>(Symbol(browser::kSetDialogsSymbol))) {
        function(dialogs);
    }
}

void LoadedModule::SetNavigateHandler(HarvexaNavigateHandler handler, void* context) const {
    if (auto function = reinterpret_cast<HarvexaSetNavigateHandlerFunction>(Symbol(browser::kSetNavigateHandlerSymbol))) {
        function(handler, context);
    }
}

ComRef<com::IDispatch> LoadedModule::CreateKorvoDown() const {
    void* factory = nullptr;
    if (GetClassObject(ids::kKorvoDownClsid, com::IClassFactory::kIid, &factory) != com::S_OK) return nullptr;
    // Held at once so that the factory is released on both ways out, whether or not an object was
    // made.
    ComRef<com::IClassFactory> held(static_cast<com::IClassFactory*>(factory));
    void* object = nullptr;
    if (held->CreateInstance(nullptr, com::IDispatch::kIid, &object) != com::S_OK) return nullptr;
    return ComRef<com::IDispatch>(static_cast<com::IDispatch*>(object));
}

com::DISPID Script::Id(std::string_view name) const {
    // Keeps DISPID_UNKNOWN if the lookup sets nothing; the lookup's own HRESULT is not looked at.
    com::DISPID id = com::DISPID_UNKNOWN;
    object_->GetIDsOfNames(name, &id);
    return id;
}

CallResult Script::Invoke(com::DISPID id, std::uint16_t flags, std::vector<com::Variant> args) const {
    CallResult result;
    std::uint32_t bad_argument = 0;
    result.hr = object_->Invoke(id, flags, args, &result.value, &bad_argument);
    return result;
}

CallResult Script::Call(std::string_view name, std::vector<com::Variant> args) const {
    // An unknown name is not stopped here: DISPID_UNKNOWN goes on to Invoke, so the error the
    // caller sees is the object's own.
    return Invoke(Id(name), com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET, std::move(args));
}

CallResult Script::Get(std::string_view name) const { return Invoke(Id(name), com::DISPATCH_PROPERTYGET); }

com::HRESULT Script::Put(std::string_view name, com::Variant value) const {
    return Invoke(Id(name), com::DISPATCH_PROPERTYPUT, {std::move(value)}).hr;
}

LoadedKorvoDown::LoadedKorvoDown(const std::filesystem::path& path, browser::IKorvoDownDialogs& dialogs)
    : module_(path) {
    if (!module_.loaded()) return;
    // The dialogs go in before the object is made, so they are in place from its creation on.
    module_.SetDialogs(&dialogs);
    object_ = module_.CreateKorvoDown();
}

testing::AssertionResult LoadedKorvoDown::Ready() const {
    if (!module_.loaded()) return testing::AssertionFailure() << module_.error();
    if (!object_) return testing::AssertionFailure() << "no KorvoDown from the class factory";
    return testing::AssertionSuccess();
}

std::filesystem::path BuiltModulePath() { return HARVEXA_MODULE_PATH; }

}  // namespace harvexa::test
