/*
 * Answers lookups of keys and values from the cache first and by SQL second. The SQL in each
 * lookup reaches the database through Store(), so a view on the cache alone stops there with
 * CacheMiss before a query runs. Absent paths and values are cached as well as present ones.
 */
#include "platform/registry/store_view.h"

namespace harvexa::reg {

using Query = StoreDatabase::Query;

StoreDatabase& StoreView::Store() {
    if (db_ == nullptr) throw CacheMiss{};
    return *db_;
}

std::optional<KeyId> StoreView::FindChild(KeyId parent, std::string_view name) {
    Query query(Store(), "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
    if (!query.Bind(1, parent).BindText(2, name).Step()) return std::nullopt;
    return query.Int(0);
}

std::optional<KeyId> StoreView::FindKey(KeyId parent, const std::vector<std::string_view>& names) {
    if (names.empty()) return parent;
    if (cache_ != nullptr) {
        if (const KeyId* cached = cache_->FindPath(parent, names)) {
            // A null pointer means the path is not cached; a cached id of 0 means it is known to
            // lead nowhere.
            return *cached == 0 ? std::nullopt : std::optional<KeyId>(*cached);
        }
    }
    std::optional<KeyId> key = parent;
    for (std::size_t i = 0; key && i < names.size(); ++i) key = FindChild(*key, names[i]);
    if (cache_ != nullptr) cache_->AddPath(parent, names, key.value_or(0));
    return key;
}

bool StoreView::KeyExists(KeyId id) {
    if (cache_ != nullptr && cache_->KnownKey(id)) return true;
    if (!Query(Store(), "SELECT 1 FROM keys WHERE id = ?1").Bind(1, id).Step()) return false;
    // Only existing keys are remembered, so an absent id is asked of the store again.
    if (cache_ != nullptr) cache_->AddKnownKey(id);
    return true;
}

const StoredValue* StoreView::FindValue(KeyId key, std::string_view name) {
    if (cache_ != nullptr) {
        if (const auto* cached = cache_->FindValue(key, name)) return cached->has_value() ? &**cached : nullptr;
    }
    Query query(Store(), "SELECT type, data FROM vals WHERE key = ?1 AND name = ?2");
    uncached_.reset();
    if (query.Bind(1, key).BindText(2, name).Step()) {
        uncached_ = StoredValue{static_cast<std::uint32_t>(query.Int(0)), query.Blob(1)};
    }
    const std::optional<StoredValue>* found = &uncached_;
    if (cache_ != nullptr) {
        // The result points into the cache when AddValue gives an entry back, else at uncached_,
        // which the next uncached lookup overwrites.
        if (const auto* cached = cache_->AddValue(key, name, uncached_)) found = cached;
    }
    return found->has_value() ? &**found : nullptr;
}

}  // namespace harvexa::reg
