/*
 * Opens two probe modules with dlopen and calls the COM entry points they export, looked up by
 * symbol name. LoadedModule owns the library handle and can create an object by going through the
 * module's class factory. The central check is that a module's lock count is its own, shared
 * neither with the other module nor with the test program. Objects must be released while their
 * module is still open, because their code lives in it.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "platform/com/class_factory.h"
#include "platform/com/module_exports.h"

namespace harvexa::com {
namespace {

// These must equal the CLSIDs the probe modules are built with, since DllGetClassObject refuses a
// class whose CLSID differs from its own.
constexpr CLSID kProbeA = MakeGuid(HARVEXA_PROBE_A_CLSID);
constexpr CLSID kProbeB = MakeGuid(HARVEXA_PROBE_B_CLSID);

// One probe module opened as a loader opens it; RTLD_GLOBAL so that, were the lock count an
// exported symbol, the second module would bind to the first one's.
class LoadedModule {
public:
    // RTLD_NOW resolves symbols during dlopen, so a missing dependency shows up in loaded() and
    // not in the middle of a later call.
    explicit LoadedModule(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_GLOBAL)) {}
    ~LoadedModule() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    // A copy would close the same handle a second time.
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return handle_ != nullptr; }

    template <class Function>
    Function Find(const char* symbol) const {
        // dlsym returns an untyped address, or null for a missing symbol. The cast cannot check
        // the signature, so Function has to match the exported one.
        return reinterpret_cast<Function>(dlsym(handle_, symbol));
    }

    HRESULT CanUnloadNow() const { return Find<DllCanUnloadNowFunction>(kDllCanUnloadNowSymbol)(); }

    // The caller owns the one reference on the returned object. The factory is released before
    // returning, so afterwards the object alone keeps the module locked. Failures are recorded
    // with EXPECT and give null, because ASSERT cannot be used in a function that returns a value.
    IUnknown* CreateObject(const CLSID& clsid) const {
        IClassFactory* factory = nullptr;
        const auto get_class_object = Find<DllGetClassObjectFunction>(kDllGetClassObjectSymbol);
        EXPECT_EQ(S_OK, get_class_object(&clsid, &IClassFactory::kIid, reinterpret_cast<void**>(&factory)));
        if (factory == nullptr) return nullptr;
        IUnknown* object = nullptr;
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IUnknown::kIid, reinterpret_cast<void**>(&object)));
        factory->Release();
        return object;
    }

private:
    void* handle_;
};

TEST(ModuleLoading, ExportsTheFourEntryPointsByName) {
    LoadedModule module(HARVEXA_PROBE_A_PATH);
    ASSERT_TRUE(module.loaded()) << dlerror();
    EXPECT_NE(nullptr, module.Find<DllGetClassObjectFunction>(kDllGetClassObjectSymbol));
    EXPECT_NE(nullptr, module.Find<DllCanUnloadNowFunction>(kDllCanUnloadNowSymbol));
    EXPECT_NE(nullptr, module.Find<DllRegisterServerFunction>(kDllRegisterServerSymbol));
    EXPECT_NE(nullptr, module.Find<DllUnregisterServerFunction>(kDllUnregisterServerSymbol));
}

TEST(ModuleLoading, AnUnknownClassIsNotAvailable) {
    LoadedModule module(HARVEXA_PROBE_A_PATH);
    ASSERT_TRUE(module.loaded()) << dlerror();
    void* factory = this;
    // Asks module A for module B's class: a well-formed CLSID that A does not serve.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, module.Find<DllGetClassObjectFunction>(kDllGetClassObjectSymbol)(
                                             &kProbeB, &IClassFactory::kIid, &factory));
    EXPECT_EQ(nullptr, factory);
}

TEST(ModuleLoading, EachModuleCountsOnlyItsOwnObjects) {
    LoadedModule a(HARVEXA_PROBE_A_PATH);
    LoadedModule b(HARVEXA_PROBE_B_PATH);
    ASSERT_TRUE(a.loaded() && b.loaded()) << dlerror();
    EXPECT_EQ(S_OK, a.CanUnloadNow());
    EXPECT_EQ(S_OK, b.CanUnloadNow());

    IUnknown* object = a.CreateObject(kProbeA);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(S_FALSE, a.CanUnloadNow());
    EXPECT_EQ(S_OK, b.CanUnloadNow());
    EXPECT_EQ(S_OK, CanUnloadModule()) << "nor does the loader share the module's count";

    // Has to happen before a and b leave scope and close the libraries.
    object->Release();
    EXPECT_EQ(S_OK, a.CanUnloadNow());
}

}  // namespace
}  // namespace harvexa::com
