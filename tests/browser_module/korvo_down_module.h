#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "browser_module/korvo_down/korvo_down_dialogs.h"
#include "browser_module/korvo_down/navigate_handler.h"
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

namespace harvexa::test {

// Releases its interface when it goes.
struct ComRelease {
    void operator()(com::IUnknown* object) const { object->Release(); }
};
template <class Interface>
using ComRef = std::unique_ptr<Interface, ComRelease>;

// A module file loaded as the browser host loads it: dlopen, then its exports by name.
class LoadedModule {
public:
    explicit LoadedModule(const std::filesystem::path& path);
    // Puts the module's own dialogs and no navigate handler back.
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    com::HRESULT GetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object) const;
    com::HRESULT CanUnloadNow() const;
    com::HRESULT RegisterServer() const;
    com::HRESULT UnregisterServer() const;
    void SetDialogs(browser::IKorvoDownDialogs* dialogs) const;
    void SetNavigateHandler(HarvexaNavigateHandler handler, void* context) const;

    // A new KorvoDown through the class factory, as a page's new ActiveXObject makes it; null on failure.
    ComRef<com::IDispatch> CreateKorvoDown() const;

private:
    void* Symbol(const char* name) const;

    void* handle_ = nullptr;
    std::string error_;
};

struct CallResult {
    com::HRESULT hr = com::E_FAIL;
    com::Variant value;
};

// Calls an object the way a page's script does: by name (resolved with GetIDsOfNames) or by DISPID.
class Script {
public:
    explicit Script(com::IDispatch* object) : object_(object) {}

    // DISPID_UNKNOWN when the name is unknown.
    com::DISPID Id(std::string_view name) const;
    // obj.Name(args...): method or get, as a script's call passes both.
    CallResult Call(std::string_view name, std::vector<com::Variant> args = {}) const;
    CallResult Get(std::string_view name) const;
    com::HRESULT Put(std::string_view name, com::Variant value) const;
    CallResult Invoke(com::DISPID id, std::uint16_t flags, std::vector<com::Variant> args = {}) const;

private:
    com::IDispatch* object_;
};

// A module file loaded with one KorvoDown whose windows `dialogs` answers; the object is
// released before the module.
class LoadedKorvoDown {
public:
    LoadedKorvoDown(const std::filesystem::path& path, browser::IKorvoDownDialogs& dialogs);
    ~LoadedKorvoDown() { object_.reset(); }

    // Success once the module is loaded and the object made; else what went wrong.
    testing::AssertionResult Ready() const;
    const LoadedModule& module() const { return module_; }
    Script script() const { return Script(object_.get()); }
    void Release() { object_.reset(); }
    com::IDispatch* object() const { return object_.get(); }

private:
    LoadedModule module_;
    ComRef<com::IDispatch> object_;
};

// The module as built, in build/<preset>/bin.
std::filesystem::path BuiltModulePath();

}  // namespace harvexa::test
