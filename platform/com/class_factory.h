#pragma once

// IClassFactory and the factory that a module's DllGetClassObject hands out for a class.

#include <new>

#include "platform/com/unknown.h"

namespace harvexa::com {

class IClassFactory : public IUnknown {
public:
    static constexpr IID kIid = MakeGuid("{00000001-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    // `outer` is the controlling object of an aggregate; our classes refuse aggregation.
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// Creates `Object`s with their default constructor. The factory is itself a ComObject and so
// holds the module lock while a client keeps it, which COM does not demand but which keeps a
// module from being unloaded under a factory still in use.
template <class Object>
class ClassFactory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        Object* created = nullptr;
        // No exception may cross the module boundary into the loader.
        try {
            created = new Object();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
        created->AddRef();
        const HRESULT hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }

    HRESULT LockServer(bool lock) override {
        if (lock) {
            LockModule();
        } else {
            UnlockModule();
        }
        return S_OK;
    }
};

// The body of DllGetClassObject once the CLSID has been matched to `Object`.
template <class Object>
HRESULT CreateClassFactory(const IID& iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    auto* factory = new (std::nothrow) ClassFactory<Object>();
    if (factory == nullptr) return E_OUTOFMEMORY;
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

}  // namespace harvexa::com
