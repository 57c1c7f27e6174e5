#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/registry/read_cache.h"
#include "platform/registry/store_changes.h"
#include "platform/registry/registry.h"
#include "platform/registry/store_database.h"
#include "platform/registry/store_file.h"
#include "platform/registry/store_view.h"

namespace harvexa::reg {

// The root keys' rows have the ids of their Root values.
inline constexpr KeyId kLastRootId = 3;

// The process's one connection to the store, its read cache and its open handles; calls
// from threads are serialised. A handle names a key row, so it follows the key, not its
// path, and fails with kErrorKeyDeleted once the key is gone.
class ProcessStore {
public:
    ProcessStore();
    ~ProcessStore();
    ProcessStore(const ProcessStore&) = delete;
    ProcessStore& operator=(const ProcessStore&) = delete;

    // Resolves `key`, then runs `body` as one transaction on the key's row id. A read sees
    // what the cache holds only while no other connection has committed since it was read
    // (no write counted since, else the transaction's data version tells); a write is not
    // served from the cache and empties it.
    long Run(Hkey key, bool write, const std::function<long(StoreView&, KeyId)>& body);

    Hkey AddHandle(KeyId id);
    long Close(Hkey key);

private:
    long Resolve(Hkey key, KeyId* id) const;
    // (Re)opens the store when the process was forked or the store file was changed.
    long Connect();
    // Forgets a connection inherited across fork without closing it: it is the parent's.
    void LeaveInheritedConnection();

    std::mutex mutex_;
    std::unique_ptr<StoreDatabase> db_;
    ReadCache cache_;
    StoreChanges changes_;
    // The count of writes when the cache was last brought up to date by a read transaction.
    std::optional<std::uint64_t> cache_changes_;
    std::string path_;
    StorePathWatch path_watch_;
    unsigned fork_count_ = 0;
    std::unordered_map<Hkey, KeyId> handles_;
    Hkey next_handle_ = 1;
};

ProcessStore& TheProcessStore();

}  // namespace harvexa::reg
