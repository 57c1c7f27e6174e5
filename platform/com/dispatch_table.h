#pragma once

// DispatchObject: IDispatch answered from a table of members, so a class's script interface
// is one table of name, DISPID, kind, argument types and handler.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/com/dispatch.h"

namespace harvexa::com {

enum class MemberKind : std::uint16_t {
    Method = DISPATCH_METHOD,
    PropertyGet = DISPATCH_PROPERTYGET,
    PropertyPut = DISPATCH_PROPERTYPUT,
};

// The declared argument types of a member, at most kMax (script members take one or none).
class ArgTypes {
public:
    static constexpr std::size_t kMax = 4;

    constexpr ArgTypes() = default;
    constexpr ArgTypes(std::initializer_list<VarType> types) {
        if (types.size() > kMax) throw "too many arguments for a dispatch member";
        for (VarType type : types) types_[count_++] = type;
    }

    constexpr std::size_t size() const { return count_; }
    constexpr VarType operator[](std::size_t index) const { return types_[index]; }
    constexpr const VarType* begin() const { return types_.data(); }
    constexpr const VarType* end() const { return types_.data() + count_; }

private:
    std::array<VarType, kMax> types_{};
    std::size_t count_ = 0;
};

// A handler gets the arguments already counted and converted to the declared types; a put
// gets its new value as args[0]; a get stores its value in `result`.
template <class Object>
struct DispatchMember {
    std::string_view name;
    DISPID id;
    MemberKind kind;
    ArgTypes args;
    HRESULT (*handler)(Object& self, Arguments args, Variant& result);
};

constexpr bool SameMemberName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Checks a table once, for a static_assert beside it: names and handlers present, no empty
// argument type, a put takes exactly one argument, a DISPID names one member (a method, or a
// property with at most one get and one put) and a name has one DISPID.
template <class Object>
constexpr bool IsWellFormedMemberTable(std::span<const DispatchMember<Object>> members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        const DispatchMember<Object>& member = members[i];
        if (member.name.empty() || member.handler == nullptr) return false;
        for (VarType type : member.args) {
            if (type == VarType::Empty) return false;
        }
        if (member.kind == MemberKind::PropertyPut && member.args.size() != 1) return false;
        for (std::size_t j = i + 1; j < members.size(); ++j) {
            const DispatchMember<Object>& other = members[j];
            const bool same_id = member.id == other.id;
            if (same_id != SameMemberName(member.name, other.name)) return false;
            if (same_id && (member.name != other.name || member.kind == other.kind ||
                            member.kind == MemberKind::Method || other.kind == MemberKind::Method)) {
                return false;
            }
        }
    }
    return true;
}

// Checks the count and converts each argument with ChangeType. DISP_E_BADPARAMCOUNT when the
// count differs; the conversion's error, with the argument's index in *arg_error, when one fails.
HRESULT ConvertArguments(const ArgTypes& types, Arguments args, std::vector<Variant>& converted,
                         std::uint32_t* arg_error);

// Base of a scriptable class `Object` (which derives from it) implementing `DispatchInterface`
// (IDispatch or an interface derived from it) and any further interfaces.
template <class Object, class DispatchInterface = IDispatch, class... OtherInterfaces>
class DispatchObject : public ComObject<DispatchInterface, OtherInterfaces...> {
    static_assert(std::is_base_of_v<IDispatch, DispatchInterface>);

public:
    HRESULT GetIDsOfNames(std::string_view name, DISPID* id) override {
        if (id == nullptr) return E_POINTER;
        for (const DispatchMember<Object>& member : members_) {
            if (SameMemberName(member.name, name)) {
                *id = member.id;
                return S_OK;
            }
        }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DISPID id, std::uint16_t flags, Arguments args, Variant* result,
                   std::uint32_t* arg_error) override {
        Variant discarded;
        Variant& value = result != nullptr ? *result : discarded;
        value = Variant();
        const DispatchMember<Object>* member = FindMember(id, flags);
        if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
        // No exception may cross the interface into the host.
        try {
            std::vector<Variant> converted;
            const HRESULT hr = ConvertArguments(member->args, args, converted, arg_error);
            if (FAILED(hr)) return hr;
            return member->handler(static_cast<Object&>(*this), converted, value);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return DISP_E_EXCEPTION;
        }
    }

protected:
    explicit DispatchObject(std::span<const DispatchMember<Object>> members) : members_(members) {}

private:
    const DispatchMember<Object>* FindMember(DISPID id, std::uint16_t flags) const {
        for (const DispatchMember<Object>& member : members_) {
            if (member.id == id && (static_cast<std::uint16_t>(member.kind) & flags) != 0) return &member;
        }
        return nullptr;
    }

    std::span<const DispatchMember<Object>> members_;
};

}  // namespace harvexa::com
