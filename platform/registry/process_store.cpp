#include "platform/registry/process_store.h"

#include <pthread.h>

#include <atomic>

#include "platform/registry/store_file.h"

namespace harvexa::reg {
namespace {

// Forks between the process that first used the store and this one, counted in the child,
// so that every call notices an inherited connection without asking for the process id.
std::atomic<unsigned> forks_seen{0};

void CountFork() { forks_seen.fetch_add(1, std::memory_order_relaxed); }

KeyId RootIdOf(Hkey key) {
    if (key == kHkeyClassesRoot) return static_cast<KeyId>(Root::ClassesRoot);
    if (key == kHkeyCurrentUser) return static_cast<KeyId>(Root::CurrentUser);
    if (key == kHkeyLocalMachine) return static_cast<KeyId>(Root::LocalMachine);
    return 0;
}

}  // namespace

ProcessStore::ProcessStore() : fork_count_(forks_seen.load(std::memory_order_relaxed)) {
    pthread_atfork(nullptr, nullptr, CountFork);
}

ProcessStore::~ProcessStore() {
    // A forked child that exits must leave its parent's connection alone.
    if (fork_count_ != forks_seen.load(std::memory_order_relaxed)) LeaveInheritedConnection();
}

long ProcessStore::Run(Hkey key, bool write, const std::function<long(StoreView&, KeyId)>& body) {
    std::lock_guard lock(mutex_);
    if (const long error = Connect(); error != kErrorSuccess) return error;
    KeyId id = 0;
    if (const long error = Resolve(key, &id); error != kErrorSuccess) return error;
    const auto run_body = [&](StoreView& view) -> long {
        if (id > kLastRootId && !view.KeyExists(id)) return kErrorKeyDeleted;
        return body(view, id);
    };
    // Read before the transaction begins: a write counted later may be missing from its snapshot.
    const std::optional<std::uint64_t> changes = changes_.Current();
    if (!write && changes && changes == cache_changes_) {
        try {
            StoreView cached(cache_);
            return run_body(cached);
        } catch (const CacheMiss&) {
        }
    }
    bool validated = false;
    const long result = db_->Transact(write, [&]() -> long {
        // Checked inside the transaction, so the cached answers are those of its snapshot.
        if (!write) {
            cache_.Validate(db_->DataVersion());
            validated = true;
        }
        StoreView view(*db_, write ? nullptr : &cache_);
        return run_body(view);
    });
    if (write) {
        // Our own commits leave the data version as it was.
        cache_.Clear();
        cache_changes_.reset();
        changes_.CountWrite();
    } else if (validated) {
        cache_changes_ = changes;
    }
    // A read-only connection sees no later change and never becomes writable: the next call
    // opens the store again.
    if (db_->ReadOnly()) db_.reset();
    return result;
}

Hkey ProcessStore::AddHandle(KeyId id) {
    std::lock_guard lock(mutex_);
    const Hkey handle = next_handle_++;
    handles_.emplace(handle, id);
    return handle;
}

long ProcessStore::Close(Hkey key) {
    std::lock_guard lock(mutex_);
    if (RootIdOf(key) != 0) return kErrorSuccess;
    return handles_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

long ProcessStore::Resolve(Hkey key, KeyId* id) const {
    if ((*id = RootIdOf(key)) != 0) return kErrorSuccess;
    const auto found = handles_.find(key);
    if (found == handles_.end()) return kErrorInvalidHandle;
    *id = found->second;
    return kErrorSuccess;
}

long ProcessStore::Connect() {
    if (const unsigned forks = forks_seen.load(std::memory_order_relaxed); forks != fork_count_) {
        LeaveInheritedConnection();
        fork_count_ = forks;
    }
    if (path_watch_.Changed()) {
        if (std::string path = StorePath(); path != path_) {
            handles_.clear();
            db_.reset();
            path_ = std::move(path);
        }
    }
    if (db_ != nullptr) return kErrorSuccess;
    cache_.Clear();
    cache_changes_.reset();
    if (const long error = PrepareStoreFile(path_); error != kErrorSuccess) return error;
    if (const long error = StoreDatabase::Open(path_, &db_); error != kErrorSuccess) return error;
    // Without the count every read is a transaction, as it would be anyway.
    changes_.Open(path_);
    return kErrorSuccess;
}

void ProcessStore::LeaveInheritedConnection() {
    (void)db_.release();
    cache_.Clear();
    cache_changes_.reset();
}

ProcessStore& TheProcessStore() {
    static ProcessStore store;
    return store;
}

}  // namespace harvexa::reg
