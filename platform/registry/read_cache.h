#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace harvexa::reg {

using KeyId = std::int64_t;

// A value as stored: its type and raw bytes.
struct StoredValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// What the process's connection has read from the store, answers that stay true for as
// long as nothing is committed. A commit by any other connection changes the connection's
// data version, which Validate compares at the start of every read transaction; the owner
// clears the cache after each write transaction of its own. Names are kept folded to ASCII
// lower case, which is the store's NOCASE rule. The cache is bounded: it starts over when
// it grows too large, and big values are never kept.
class ReadCache {
public:
    // Keeps the entries only when they were read at `data_version`.
    void Validate(std::int64_t data_version);
    void Clear();

    // The key the subkey names lead to from `parent`: null when not cached, else the key's
    // id, 0 for none.
    const KeyId* FindPath(KeyId parent, const std::vector<std::string_view>& names);
    void AddPath(KeyId parent, const std::vector<std::string_view>& names, KeyId id);

    bool KnownKey(KeyId id) const { return keys_.count(id) != 0; }
    void AddKnownKey(KeyId id);

    // The value `name` of key `key`: null when not cached, else the value or nothing when
    // the key has no such value.
    const std::optional<StoredValue>* FindValue(KeyId key, std::string_view name);
    // Returns the cached copy, or null when the value is too big to keep.
    const std::optional<StoredValue>* AddValue(KeyId key, std::string_view name, const std::optional<StoredValue>& value);

private:
    // `key` and the folded names, joined by backslashes, as one map key, in a buffer that is
    // reused.
    const std::string& EntryName(KeyId key, const std::vector<std::string_view>& names);
    const std::string& EntryName(KeyId key, std::string_view name);
    void AppendFolded(std::string_view name);
    // Starts over when one more entry of `bytes` would pass the bounds.
    void MakeRoom(std::size_t bytes);

    std::optional<std::int64_t> version_;
    std::unordered_map<std::string, KeyId> paths_;
    std::unordered_set<KeyId> keys_;
    std::unordered_map<std::string, std::optional<StoredValue>> values_;
    std::size_t bytes_ = 0;
    std::string entry_name_;
};

}  // namespace harvexa::reg
