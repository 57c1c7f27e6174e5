#pragma once

// The dispatch interface: members resolved by name and invoked by DISPID with variant
// arguments, as scripts reach an object. Arguments go in call order (first argument first),
// not reversed as in DISPPARAMS; there are no named arguments.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace harvexa::com {

using DISPID = std::int32_t;
inline constexpr DISPID DISPID_UNKNOWN = -1;

// Invoke flags, combinable as in COM: a script call `obj.Name()` may pass method and get.
inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;

using Arguments = std::span<const Variant>;

class IDispatch : public IUnknown {
public:
    static constexpr IID kIid = MakeGuid("{00020400-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    // Resolves one member name, compared without regard to ASCII letter case. Unknown names
    // give DISP_E_UNKNOWNNAME with *id = DISPID_UNKNOWN.
    virtual HRESULT GetIDsOfNames(std::string_view name, DISPID* id) = 0;

    // Runs member `id` in a kind that `flags` allows. `result` (may be null) is emptied, then
    // receives the member's value, if it gives one. On DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW, *arg_error
    // (may be null) receives the index of the argument that could not be converted.
    virtual HRESULT Invoke(DISPID id, std::uint16_t flags, Arguments args, Variant* result,
                           std::uint32_t* arg_error) = 0;

protected:
    ~IDispatch() = default;
};

}  // namespace harvexa::com
