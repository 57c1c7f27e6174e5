#pragma once

// IUnknown and ComObject, the reference-counting base every object of a module derives from.

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/module_lock.h"

namespace harvexa::com {

// Every interface names its IID in kIid and the interface it extends in Base, so that
// QueryInterface also answers for the interfaces an interface is derived from.
class IUnknown {
public:
    static constexpr IID kIid = MakeGuid("{00000000-0000-0000-C000-000000000046}");

    // On success *object holds one reference to the interface; on failure it is null.
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Implements IUnknown for a class with one or more interfaces. The object starts with no
// reference (its creator takes the first through QueryInterface), deletes itself when the
// last one is released, and holds the module lock while it lives, so it must be made with new.
template <class... Interfaces>
class ComObject : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "a COM object implements at least one interface");
    static_assert((std::is_base_of_v<IUnknown, Interfaces> && ...), "every interface derives from IUnknown");

public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = iid == IUnknown::kIid ? Identity() : FindInterface(iid);
        if (*object == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    std::uint32_t AddRef() override { return ++references_; }

    std::uint32_t Release() override {
        const std::uint32_t left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() { LockModule(); }
    virtual ~ComObject() { UnlockModule(); }

private:
    template <class First, class...>
    struct FirstOf {
        using Type = First;
    };

    // The one IUnknown pointer that stands for the object, whichever interface is asked.
    void* Identity() { return static_cast<IUnknown*>(static_cast<typename FirstOf<Interfaces...>::Type*>(this)); }

    void* FindInterface(const IID& iid) {
        void* found = nullptr;
        ((found = found != nullptr ? found : FindInChain<Interfaces>(static_cast<Interfaces*>(this), iid)), ...);
        return found;
    }

    template <class Interface>
    static void* FindInChain(Interface* self, const IID& iid) {
        if constexpr (std::is_same_v<Interface, IUnknown>) {
            return nullptr;
        } else {
            if (iid == Interface::kIid) return self;
            return FindInChain<typename Interface::Base>(self, iid);
        }
    }

    std::atomic<std::uint32_t> references_{0};
};

}  // namespace harvexa::com
