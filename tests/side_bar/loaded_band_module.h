#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

namespace harvexa::test {

struct BandRelease {
    void operator()(com::IUnknown* object) const { object->Release(); }
};
using BandRef = std::unique_ptr<com::IDispatch, BandRelease>;

struct BandAnswer {
    com::HRESULT hr = com::E_FAIL;
    com::Variant value;
    // The value's JSON text, parsed (null when it is not JSON).
    nlohmann::json Json() const;
};

// A copy of HarvexaBar.so in a folder of the test's own, loaded with dlopen; the copy's
// folder is "the module's directory" of registration.
class LoadedBandModule {
public:
    explicit LoadedBandModule(const std::filesystem::path& folder);
    ~LoadedBandModule();
    LoadedBandModule(const LoadedBandModule&) = delete;
    LoadedBandModule& operator=(const LoadedBandModule&) = delete;

    const std::filesystem::path& path() const { return path_; }
    com::HRESULT GetClassObject(const com::CLSID& clsid, const com::IID& iid, void** object) const;
    com::HRESULT CanUnloadNow() const;
    com::HRESULT RegisterServer() const;
    com::HRESULT UnregisterServer() const;
    // A band through the class factory, as the browser makes it; null on failure.
    BandRef CreateBand() const;

private:
    void* Symbol(const char* name) const;

    std::filesystem::path path_;
    void* handle_ = nullptr;
};

// A member called by name, as the extension calls it through the host.
BandAnswer Call(com::IDispatch& band, const std::string& member, std::initializer_list<com::Variant> args = {});

}  // namespace harvexa::test
