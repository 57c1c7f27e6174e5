/*
 * Exercises the class factory template: creating objects, refusing requests, turning a throwing
 * constructor into an HRESULT, and counting towards the module lock. The fixture makes one factory
 * per test, and teardown releases it, then checks that no Counter is alive and that the module
 * could unload. Both counts involved, live_counters and the module lock count, outlive a single
 * test, so a reference leaked by one test can also fail later ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/com/class_factory.h"
#include "platform/com/dispatch.h"

namespace harvexa::com {
namespace {

int live_counters = 0;

class ICounter : public IUnknown {
public:
    static constexpr IID kIid = MakeGuid("{5B1C0E3D-7A44-4F0B-8C21-6E9D2F4A0001}");
    using Base = IUnknown;
    virtual int Next() = 0;

protected:
    ~ICounter() = default;
};

class Counter final : public ComObject<ICounter> {
public:
    Counter() { ++live_counters; }
    ~Counter() override { --live_counters; }
    int Next() override { return ++value_; }

private:
    int value_ = 0;
};

class Unbuildable final : public ComObject<ICounter> {
public:
    // The ComObject base is already built when this throws, so unwinding destroys that base but
    // not an Unbuildable. Teardown's CanUnloadModule check would notice a module lock left behind
    // by the aborted construction.
    Unbuildable() { throw std::runtime_error("no device"); }
    int Next() override { return 0; }
};

class ClassFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(S_OK, CreateClassFactory<Counter>(IClassFactory::kIid, reinterpret_cast<void**>(&factory_))); }
    void TearDown() override {
        // The factory itself holds a module lock, so it has to go before CanUnloadModule can
        // answer S_OK.
        factory_->Release();
        EXPECT_EQ(0, live_counters);
        EXPECT_EQ(S_OK, CanUnloadModule());
    }

    IClassFactory* factory_ = nullptr;
};

TEST_F(ClassFactoryTest, CreatesAnObjectHoldingOneReference) {
    ICounter* counter = nullptr;
    ASSERT_EQ(S_OK, factory_->CreateInstance(nullptr, ICounter::kIid, reinterpret_cast<void**>(&counter)));
    EXPECT_EQ(1, counter->Next());
    EXPECT_EQ(1, live_counters);
    // Release returns the remaining count: 0 proves that CreateInstance handed out exactly one
    // reference.
    EXPECT_EQ(0u, counter->Release());
}

TEST_F(ClassFactoryTest, RefusesWhatItCannotGiveAndLeavesNoObjectBehind) {
    // Raises live_counters to 1, which is why the loop expects 1 and not 0. It leaves scope before
    // TearDown, whose checks need zero.
    Counter outer_object;  // never used as an object: only its address stands for an aggregate
    struct Case {
        const char* name;
        IUnknown* outer;
        IID iid;
        HRESULT expected;
    };
    const Case kCases[] = {
        {"aggregation", static_cast<ICounter*>(&outer_object), ICounter::kIid, CLASS_E_NOAGGREGATION},
        {"unknown interface", nullptr, IDispatch::kIid, E_NOINTERFACE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A non-null start value, so that null afterwards must have been written by
        // CreateInstance.
        void* object = this;
        EXPECT_EQ(c.expected, factory_->CreateInstance(c.outer, c.iid, &object));
        EXPECT_EQ(nullptr, object);
        EXPECT_EQ(1, live_counters) << "only the stand-in outer object is alive";
    }
    EXPECT_EQ(E_POINTER, factory_->CreateInstance(nullptr, ICounter::kIid, nullptr));
}

TEST_F(ClassFactoryTest, AFailingConstructorIsAnErrorNotAnException) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(S_OK, CreateClassFactory<Unbuildable>(IClassFactory::kIid, reinterpret_cast<void**>(&factory)));
    void* object = this;
    EXPECT_EQ(E_FAIL, factory->CreateInstance(nullptr, ICounter::kIid, &object));
    EXPECT_EQ(nullptr, object);
    factory->Release();
}

TEST_F(ClassFactoryTest, ObjectsFactoriesAndServerLocksKeepTheModuleLoaded) {
    EXPECT_EQ(S_FALSE, CanUnloadModule()) << "the factory itself";
    ICounter* counter = nullptr;
    ASSERT_EQ(S_OK, factory_->CreateInstance(nullptr, ICounter::kIid, reinterpret_cast<void**>(&counter)));
    EXPECT_EQ(S_OK, factory_->LockServer(true));
    // One lock each for the factory, the counter and LockServer(true). Releasing the counter
    // leaves 2, and unlocking the server leaves 1, the factory's own.
    EXPECT_EQ(3, ModuleLockCount());
    counter->Release();
    EXPECT_EQ(2, ModuleLockCount());
    EXPECT_EQ(S_OK, factory_->LockServer(false));
    EXPECT_EQ(1, ModuleLockCount());
}

// A plain TEST without the fixture, because the fixture's factory would hold the module lock and
// CanUnloadModule could not return S_OK here.
TEST(CreateClassFactory, AnswersOnlyTheFactoryInterfaces) {
    void* object = nullptr;
    EXPECT_EQ(E_NOINTERFACE, CreateClassFactory<Counter>(IDispatch::kIid, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(S_OK, CanUnloadModule()) << "the refused factory is gone";
    ASSERT_EQ(S_OK, CreateClassFactory<Counter>(IUnknown::kIid, &object));
    static_cast<IUnknown*>(object)->Release();
    EXPECT_EQ(S_OK, CanUnloadModule());
}

}  // namespace
}  // namespace harvexa::com
