#pragma once

// ISupportErrorInfo: whether an interface of the object reports rich errors.

#include "platform/com/unknown.h"

namespace harvexa::com {

class ISupportErrorInfo : public IUnknown {
public:
    static constexpr IID kIid = MakeGuid("{DF0B3D60-548F-101B-8E65-08002B2BC16E}");
    using Base = IUnknown;

    // S_OK for an interface that does, S_FALSE for every other.
    virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

}  // namespace harvexa::com
