/*
 * Keeps paths, known key ids and values read from the store in three maps that share one data
 * version, one byte count and one scratch buffer. A read transaction calls Validate first;
 * look-ups then build their map key in the buffer, and new answers go in once MakeRoom has checked
 * the bounds. A pointer handed out holds only until the next Clear, which adding an entry can
 * trigger.
 */
#include "platform/registry/read_cache.h"

#include <algorithm>

namespace harvexa::reg {
namespace {

// Settings are a few dozen short values; a reader of thousands of names starts over now and
// then instead of holding them all.
constexpr std::size_t kMaxEntries = 4096;
constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
// Applies to the data alone: 65536 bytes are kept, 65537 are not.
constexpr std::size_t kMaxValueBytes = std::size_t{64} << 10;

char FoldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void ReadCache::Validate(std::int64_t data_version) {
    if (version_ == data_version) return;
    Clear();
    version_ = data_version;
}

void ReadCache::Clear() {
    version_.reset();
    paths_.clear();
    keys_.clear();
    values_.clear();
    bytes_ = 0;
}

const KeyId* ReadCache::FindPath(KeyId parent, const std::vector<std::string_view>& names) {
    const auto found = paths_.find(EntryName(parent, names));
    return found == paths_.end() ? nullptr : &found->second;
}

void ReadCache::AddPath(KeyId parent, const std::vector<std::string_view>& names, KeyId id) {
    const std::string& path = EntryName(parent, names);
    MakeRoom(path.size());
    paths_.emplace(path, id);
    bytes_ += path.size();
    // Id 0 records that the path leads nowhere, so it must not become a known key.
    if (id != 0) AddKnownKey(id);
}

void ReadCache::AddKnownKey(KeyId id) {
    MakeRoom(0);
    keys_.insert(id);
}

const std::optional<StoredValue>* ReadCache::FindValue(KeyId key, std::string_view name) {
    const auto found = values_.find(EntryName(key, name));
    return found == values_.end() ? nullptr : &found->second;
}

const std::optional<StoredValue>* ReadCache::AddValue(KeyId key, std::string_view name,
                                                      const std::optional<StoredValue>& value) {
    const std::size_t bytes = name.size() + (value ? value->data.size() : 0);
    // Refused before MakeRoom, so an oversized value does not empty the cache.
    if (value && value->data.size() > kMaxValueBytes) return nullptr;
    MakeRoom(bytes);
    const auto added = values_.insert_or_assign(EntryName(key, name), value).first;
    bytes_ += bytes;
    return &added->second;
}

const std::string& ReadCache::EntryName(KeyId key, const std::vector<std::string_view>& names) {
    // The id's raw bytes have a fixed length and need no separator: key 5 with Software and App
    // gives eight bytes, then software\app.
    entry_name_.assign(reinterpret_cast<const char*>(&key), sizeof key);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) entry_name_ += '\\';
        AppendFolded(names[i]);
    }
    return entry_name_;
}

const std::string& ReadCache::EntryName(KeyId key, std::string_view name) {
    entry_name_.assign(reinterpret_cast<const char*>(&key), sizeof key);
    AppendFolded(name);
    return entry_name_;
}

void ReadCache::AppendFolded(std::string_view name) {
    const std::size_t start = entry_name_.size();
    entry_name_.resize(start + name.size());
    std::transform(name.begin(), name.end(), entry_name_.begin() + static_cast<std::ptrdiff_t>(start), FoldedAscii);
}

void ReadCache::MakeRoom(std::size_t bytes) {
    if (paths_.size() + keys_.size() + values_.size() < kMaxEntries && bytes_ + bytes <= kMaxBytes) return;
    // The entry about to be added belongs to the same snapshot; without its version the next
    // Validate would drop it.
    const auto version = version_;
    Clear();
    version_ = version;
}

}  // namespace harvexa::reg
