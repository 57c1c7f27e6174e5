#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/registry/read_cache.h"
#include "platform/registry/store_database.h"

namespace harvexa::reg {

// Thrown by a view on the cache alone when the cache cannot answer: the caller runs the
// body again in a transaction.
struct CacheMiss {};

// The lookups of one transaction: answered from the read cache where it holds them, else
// from the store, and then kept in the cache. Without a cache every lookup goes to the store,
// which is what a write transaction needs, since it changes what it looks at. A view without
// a store answers from the cache alone, outside any transaction.
class StoreView {
public:
    StoreView(StoreDatabase& db, ReadCache* cache) : db_(&db), cache_(cache) {}
    explicit StoreView(ReadCache& cache) : db_(nullptr), cache_(&cache) {}
    StoreView(const StoreView&) = delete;
    StoreView& operator=(const StoreView&) = delete;

    StoreDatabase& db() { return Store(); }

    // Asked of the store every time: only a write looks for single subkeys.
    std::optional<KeyId> FindChild(KeyId parent, std::string_view name);
    // The key `names` lead to from `parent`, one subkey after the other.
    std::optional<KeyId> FindKey(KeyId parent, const std::vector<std::string_view>& names);
    bool KeyExists(KeyId id);
    // Null when the key has no such value; valid until the next lookup.
    const StoredValue* FindValue(KeyId key, std::string_view name);

private:
    StoreDatabase& Store();

    StoreDatabase* db_;
    ReadCache* cache_;
    std::optional<StoredValue> uncached_;
};

}  // namespace harvexa::reg
