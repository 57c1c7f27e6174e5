/*
 * Tests ComObject, the base that supplies QueryInterface, AddRef and Release, through Swatch,
 * which has two interface branches: IShade on top of IColour, and ISize. The tests cover finding
 * interfaces from either branch, a single IUnknown identity, refused queries, deletion at a count
 * of zero and the module lock. The fixture holds one reference and keeps the destroyed_ flag
 * outside the object, so it can still be read after the object is gone.
 */
#include <gtest/gtest.h>

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"

namespace harvexa::com {
namespace {

class IColour : public IUnknown {
public:
    static constexpr IID kIid = MakeGuid("{3E0F6E1A-55C2-4B5A-9E57-1D2A7C9B0001}");
    using Base = IUnknown;
    virtual int Colour() = 0;

protected:
    ~IColour() = default;
};

// Derived from IColour, so asking for IColour must find the same interface.
class IShade : public IColour {
public:
    static constexpr IID kIid = MakeGuid("{3E0F6E1A-55C2-4B5A-9E57-1D2A7C9B0002}");
    using Base = IColour;
    virtual int Shade() = 0;

protected:
    ~IShade() = default;
};

class ISize : public IUnknown {
public:
    static constexpr IID kIid = MakeGuid("{3E0F6E1A-55C2-4B5A-9E57-1D2A7C9B0003}");
    using Base = IUnknown;
    virtual int Size() = 0;

protected:
    ~ISize() = default;
};

// Both branches derive from IUnknown separately, so converting a Swatch pointer straight to
// IUnknown is ambiguous. That is why the tests cast to ISize or IShade first.
class Swatch final : public ComObject<IShade, ISize> {
public:
    explicit Swatch(bool* destroyed) : destroyed_(destroyed) {}
    // Writes into the fixture, which therefore has to outlive the swatch.
    ~Swatch() override { *destroyed_ = true; }

    int Colour() override { return 1; }
    int Shade() override { return 2; }
    int Size() override { return 3; }

private:
    bool* destroyed_;
};

// The result carries a reference that the caller must release. The cast from void* is valid only
// if QueryInterface stored exactly an Interface pointer, already adjusted to the right branch.
template <class Interface>
Interface* Query(IUnknown* object) {
    void* found = nullptr;
    EXPECT_EQ(S_OK, object->QueryInterface(Interface::kIid, &found));
    return static_cast<Interface*>(found);
}

class UnknownTest : public ::testing::Test {
protected:
    void SetUp() override {
        swatch_ = new Swatch(&destroyed_);
        swatch_->AddRef();
    }
    void TearDown() override {
        // Some tests drop the last reference themselves, and another Release would then touch a
        // deleted object.
        if (!destroyed_) swatch_->Release();
    }

    bool destroyed_ = false;
    Swatch* swatch_ = nullptr;
};

TEST_F(UnknownTest, EveryInterfaceAndItsBasesAreFoundAndWork) {
    // The queries start from the opposite branch, so finding the interface means crossing from one
    // subobject to the other.
    IShade* shade = Query<IShade>(static_cast<ISize*>(swatch_));
    IColour* colour = Query<IColour>(static_cast<ISize*>(swatch_));
    ISize* size = Query<ISize>(static_cast<IShade*>(swatch_));
    ASSERT_TRUE(shade && colour && size);
    EXPECT_EQ(2, shade->Shade());
    EXPECT_EQ(1, colour->Colour());
    EXPECT_EQ(3, size->Size());
    EXPECT_EQ(static_cast<IColour*>(shade), colour);
    shade->Release();
    colour->Release();
    size->Release();
}

TEST_F(UnknownTest, IUnknownIsOnePointerWhateverInterfaceIsAsked) {
    // The two interfaces are separate IUnknown subobjects; identity must not depend on which is asked.
    IUnknown* via_size = Query<IUnknown>(static_cast<ISize*>(swatch_));
    IUnknown* via_shade = Query<IUnknown>(static_cast<IShade*>(swatch_));
    EXPECT_EQ(via_size, via_shade);
    EXPECT_EQ(via_size, Query<IUnknown>(via_size));
    // Two releases through the same pointer, because the query inside the EXPECT_EQ above took a
    // reference of its own.
    via_size->Release();
    via_size->Release();
    via_shade->Release();
}

TEST_F(UnknownTest, AnUnknownInterfaceIsRefusedAndTheOutPointerCleared) {
    void* found = this;
    EXPECT_EQ(E_NOINTERFACE, swatch_->QueryInterface(IDispatch::kIid, &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(E_POINTER, swatch_->QueryInterface(ISize::kIid, nullptr));
    // The fixture's reference plus this one make 2. Had the refused query kept one, the answer
    // would be 3.
    EXPECT_EQ(2u, swatch_->AddRef()) << "a refused query takes no reference";
    swatch_->Release();
}

TEST_F(UnknownTest, CountsReferencesAndDeletesItselfAtZero) {
    EXPECT_EQ(2u, swatch_->AddRef());
    ISize* size = Query<ISize>(static_cast<ISize*>(swatch_));
    // The third reference was taken through ISize, yet the count returned is the one that swatch_
    // sees: the branches share a single counter.
    EXPECT_EQ(2u, size->Release());
    EXPECT_EQ(1u, swatch_->Release());
    EXPECT_FALSE(destroyed_);
    EXPECT_EQ(0u, swatch_->Release());
    EXPECT_TRUE(destroyed_);
}

TEST_F(UnknownTest, HoldsTheModuleLockWhileAlive) {
    // The swatch accounts for this 1. The exact value also depends on earlier tests in the process
    // having released their objects.
    EXPECT_EQ(1, ModuleLockCount());
    EXPECT_EQ(S_FALSE, CanUnloadModule());
    swatch_->Release();
    ASSERT_TRUE(destroyed_);
    EXPECT_EQ(0, ModuleLockCount());
    EXPECT_EQ(S_OK, CanUnloadModule());
}

}  // namespace
}  // namespace harvexa::com
