#include "platform/registry/registry.h"

#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/registry/key_path.h"
#include "platform/registry/store_database.h"
#include "platform/registry/store_file.h"

namespace harvexa::reg {
namespace {

using Query = StoreDatabase::Query;
using KeyId = std::int64_t;

// The root keys' rows have the ids of their Root values.
constexpr KeyId kLastRootId = 3;

// The process's one connection and its open handles. A handle names a key row, so it
// follows the key, not its path, and fails with kErrorKeyDeleted once the key is gone.
class Registry {
public:
    // Resolves `key`, then runs `body` as one transaction on the key's row id.
    long Run(Hkey key, bool write, const std::function<long(StoreDatabase&, KeyId)>& body) {
        std::lock_guard lock(mutex_);
        if (const long error = Connect(); error != kErrorSuccess) return error;
        KeyId id = 0;
        if (const long error = Resolve(key, &id); error != kErrorSuccess) return error;
        return db_->Transact(write, [&]() -> long {
            if (id > kLastRootId && !Query(*db_, "SELECT 1 FROM keys WHERE id = ?1").Bind(1, id).Step()) {
                return kErrorKeyDeleted;
            }
            return body(*db_, id);
        });
    }

    ~Registry() {
        // A forked child that exits must leave its parent's connection alone.
        if (pid_ != getpid()) (void)db_.release();
    }

    Hkey AddHandle(KeyId id) {
        std::lock_guard lock(mutex_);
        const Hkey handle = next_handle_++;
        handles_.emplace(handle, id);
        return handle;
    }

    long Close(Hkey key) {
        std::lock_guard lock(mutex_);
        if (RootIdOf(key) != 0) return kErrorSuccess;
        return handles_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
    }

private:
    static KeyId RootIdOf(Hkey key) {
        if (key == kHkeyClassesRoot) return static_cast<KeyId>(Root::ClassesRoot);
        if (key == kHkeyCurrentUser) return static_cast<KeyId>(Root::CurrentUser);
        if (key == kHkeyLocalMachine) return static_cast<KeyId>(Root::LocalMachine);
        return 0;
    }

    long Resolve(Hkey key, KeyId* id) const {
        if ((*id = RootIdOf(key)) != 0) return kErrorSuccess;
        const auto found = handles_.find(key);
        if (found == handles_.end()) return kErrorInvalidHandle;
        *id = found->second;
        return kErrorSuccess;
    }

    // (Re)opens the store when the process was forked or the store file was changed.
    long Connect() {
        const std::string path = StorePath();
        if (db_ != nullptr && pid_ == getpid() && path == path_) return kErrorSuccess;
        if (pid_ != getpid()) {
            // A connection inherited across fork must not be used or closed by the child.
            (void)db_.release();
        } else if (path != path_) {
            handles_.clear();
        }
        db_.reset();
        pid_ = getpid();
        path_ = path;
        if (const long error = PrepareStoreFile(path); error != kErrorSuccess) return error;
        return StoreDatabase::Open(path, &db_);
    }

    std::mutex mutex_;
    std::unique_ptr<StoreDatabase> db_;
    std::string path_;
    pid_t pid_ = 0;
    std::unordered_map<Hkey, KeyId> handles_;
    Hkey next_handle_ = 1;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool ValidName(std::string_view name) { return name.find('\0') == std::string_view::npos; }

std::optional<KeyId> FindChild(StoreDatabase& db, KeyId parent, std::string_view name) {
    Query query(db, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
    if (!query.Bind(1, parent).BindText(2, name).Step()) return std::nullopt;
    return query.Int(0);
}

// The key `names` lead to from `parent`, one subkey after the other.
std::optional<KeyId> FindKey(StoreDatabase& db, KeyId parent, const std::vector<std::string_view>& names) {
    for (std::string_view name : names) {
        const auto child = FindChild(db, parent, name);
        if (!child) return std::nullopt;
        parent = *child;
    }
    return parent;
}

// Runs `body` as one transaction on the key that `subkey` names below `parent`, with the
// row ids of both; kErrorFileNotFound when there is no such key.
long RunOnSubkey(Hkey parent, std::string_view subkey, bool write,
                 const std::function<long(StoreDatabase&, KeyId parent_id, KeyId key_id)>& body) {
    std::vector<std::string_view> names;
    if (!SplitKeyPath(subkey, &names)) return kErrorBadPathname;
    return TheRegistry().Run(parent, write, [&](StoreDatabase& db, KeyId parent_id) -> long {
        const auto found = FindKey(db, parent_id, names);
        if (!found) return kErrorFileNotFound;
        return body(db, parent_id, *found);
    });
}

}  // namespace

Hkey RootKey(Root root) {
    switch (root) {
    case Root::ClassesRoot:
        return kHkeyClassesRoot;
    case Root::CurrentUser:
        return kHkeyCurrentUser;
    case Root::LocalMachine:
        return kHkeyLocalMachine;
    case Root::None:
        break;
    }
    return 0;
}

long RegOpenKeyEx(Hkey parent, std::string_view subkey, Hkey* result) {
    if (result == nullptr) return kErrorInvalidParameter;
    *result = 0;
    KeyId opened = 0;
    const long error = RunOnSubkey(parent, subkey, false, [&](StoreDatabase&, KeyId, KeyId key_id) -> long {
        opened = key_id;
        return kErrorSuccess;
    });
    if (error == kErrorSuccess) *result = TheRegistry().AddHandle(opened);
    return error;
}

long RegCreateKeyEx(Hkey parent, std::string_view subkey, Hkey* result, bool* created) {
    if (result == nullptr) return kErrorInvalidParameter;
    *result = 0;
    std::vector<std::string_view> names;
    if (!SplitKeyPath(subkey, &names)) return kErrorBadPathname;
    Registry& registry = TheRegistry();
    bool made = false;
    KeyId opened = 0;
    const long error = registry.Run(parent, true, [&](StoreDatabase& db, KeyId id) -> long {
        for (std::string_view name : names) {
            if (const auto child = FindChild(db, id, name)) {
                id = *child;
                continue;
            }
            Query(db, "INSERT INTO keys (parent, name) VALUES (?1, ?2)").Bind(1, id).BindText(2, name).Step();
            id = db.LastInsertId();
            made = true;
        }
        opened = id;
        return kErrorSuccess;
    });
    if (error != kErrorSuccess) return error;
    *result = registry.AddHandle(opened);
    if (created != nullptr) *created = made;
    return error;
}

long RegQueryValueEx(Hkey key, std::string_view name, std::uint32_t* type, void* data, std::uint32_t* size) {
    if (data != nullptr && size == nullptr) return kErrorInvalidParameter;
    if (!ValidName(name)) return kErrorInvalidParameter;
    return TheRegistry().Run(key, false, [&](StoreDatabase& db, KeyId id) -> long {
        Query query(db, "SELECT type, data FROM vals WHERE key = ?1 AND name = ?2");
        if (!query.Bind(1, id).BindText(2, name).Step()) return kErrorFileNotFound;
        if (type != nullptr) *type = static_cast<std::uint32_t>(query.Int(0));
        const std::vector<std::uint8_t> bytes = query.Blob(1);
        const auto needed = static_cast<std::uint32_t>(bytes.size());
        if (size == nullptr) return kErrorSuccess;
        if (data != nullptr && *size < needed) {
            *size = needed;
            return kErrorMoreData;
        }
        if (data != nullptr && needed != 0) std::memcpy(data, bytes.data(), needed);
        *size = needed;
        return kErrorSuccess;
    });
}

long RegSetValueEx(Hkey key, std::string_view name, std::uint32_t type, const void* data, std::uint32_t size) {
    if ((data == nullptr && size != 0) || !ValidName(name)) return kErrorInvalidParameter;
    return TheRegistry().Run(key, true, [&](StoreDatabase& db, KeyId id) -> long {
        Query(db,
              "INSERT INTO vals (key, name, type, data) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (key, name) DO UPDATE SET type = excluded.type, data = excluded.data")
            .Bind(1, id)
            .BindText(2, name)
            .Bind(3, type)
            .BindBlob(4, data, size)
            .Step();
        return kErrorSuccess;
    });
}

long RegEnumKey(Hkey key, std::uint32_t index, std::string* name) {
    if (name == nullptr) return kErrorInvalidParameter;
    return TheRegistry().Run(key, false, [&](StoreDatabase& db, KeyId id) -> long {
        Query query(db, "SELECT name FROM keys WHERE parent = ?1 ORDER BY name LIMIT 1 OFFSET ?2");
        if (!query.Bind(1, id).Bind(2, index).Step()) return kErrorNoMoreItems;
        *name = query.Text(0);
        return kErrorSuccess;
    });
}

long RegEnumValue(Hkey key, std::uint32_t index, std::string* name, std::uint32_t* type,
                  std::vector<std::uint8_t>* data) {
    if (name == nullptr) return kErrorInvalidParameter;
    return TheRegistry().Run(key, false, [&](StoreDatabase& db, KeyId id) -> long {
        Query query(db, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
        if (!query.Bind(1, id).Bind(2, index).Step()) return kErrorNoMoreItems;
        *name = query.Text(0);
        if (type != nullptr) *type = static_cast<std::uint32_t>(query.Int(1));
        if (data != nullptr) *data = query.Blob(2);
        return kErrorSuccess;
    });
}

long RegDeleteKey(Hkey parent, std::string_view subkey) {
    return RunOnSubkey(parent, subkey, true, [](StoreDatabase& db, KeyId, KeyId id) -> long {
        if (id <= kLastRootId) return kErrorAccessDenied;
        if (Query(db, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1").Bind(1, id).Step()) return kErrorAccessDenied;
        Query(db, "DELETE FROM vals WHERE key = ?1").Bind(1, id).Step();
        Query(db, "DELETE FROM keys WHERE id = ?1").Bind(1, id).Step();
        return kErrorSuccess;
    });
}

long RegDeleteTree(Hkey parent, std::string_view subkey) {
    return RunOnSubkey(parent, subkey, true, [](StoreDatabase& db, KeyId parent_id, KeyId id) -> long {
        Query(db,
              "WITH RECURSIVE tree (id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
              "DELETE FROM vals WHERE key IN tree")
            .Bind(1, id)
            .Step();
        // An empty subkey names `parent` itself, which is emptied but kept.
        Query(db,
              "WITH RECURSIVE tree (id) AS (SELECT id FROM keys WHERE parent = ?1 "
              "UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
              "DELETE FROM keys WHERE id IN tree OR (id = ?1 AND ?2)")
            .Bind(1, id)
            .Bind(2, id != parent_id)
            .Step();
        return kErrorSuccess;
    });
}

long RegDeleteValue(Hkey key, std::string_view name) {
    if (!ValidName(name)) return kErrorInvalidParameter;
    return TheRegistry().Run(key, true, [&](StoreDatabase& db, KeyId id) -> long {
        Query(db, "DELETE FROM vals WHERE key = ?1 AND name = ?2").Bind(1, id).BindText(2, name).Step();
        return db.Changes() == 0 ? kErrorFileNotFound : kErrorSuccess;
    });
}

long RegCloseKey(Hkey key) { return TheRegistry().Close(key); }

}  // namespace harvexa::reg
