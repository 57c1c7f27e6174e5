/*
 * Carries out the Win32 registry calls as SQL on the keys and vals tables. Calls that touch the
 * store check their arguments, then hand a lambda to ProcessStore::Run, which turns the handle
 * into a row id and runs the lambda in a transaction or, for a read, from the cache. An error
 * returned by the lambda rolls the transaction back. A read's lambda may run again after a cache
 * miss, so it must bear repeating. Lambdas run under the store's mutex and must not call back into
 * ProcessStore.
 */
#include "platform/registry/registry.h"

#include <cstring>
#include <functional>
#include <vector>

#include "platform/registry/key_path.h"
#include "platform/registry/process_store.h"
#include "platform/registry/store_database.h"
#include "platform/registry/store_view.h"

namespace harvexa::reg {
namespace {

using Query = StoreDatabase::Query;

bool ValidName(std::string_view name) { return name.find('\0') == std::string_view::npos; }

// Runs `body` as one transaction on the key that `subkey` names below `parent`, with the
// row ids of both; kErrorFileNotFound when there is no such key.
long RunOnSubkey(Hkey parent, std::string_view subkey, bool write,
                 const std::function<long(StoreView&, KeyId parent_id, KeyId key_id)>& body) {
    // Split before the store is touched, so a malformed path is reported ahead of a bad handle.
    std::vector<std::string_view> names;
    if (!SplitKeyPath(subkey, &names)) return kErrorBadPathname;
    return TheProcessStore().Run(parent, write, [&](StoreView& view, KeyId parent_id) -> long {
        const auto found = view.FindKey(parent_id, names);
        if (!found) return kErrorFileNotFound;
        return body(view, parent_id, *found);
    });
}

// The key `names` lead to from `id`, made with every missing key on the way.
KeyId CreateKey(StoreView& view, KeyId id, const std::vector<std::string_view>& names, bool* created) {
    // With A present as row 7, the path A\B moves `id` to 7, inserts (7, B) and goes on from the
    // new row. No names means `id` itself comes back. `created` is only ever set to true, so the
    // caller must start it at false.
    for (std::string_view name : names) {
        if (const auto child = view.FindChild(id, name)) {
            id = *child;
            continue;
        }
        Query(view.db(), "INSERT INTO keys (parent, name) VALUES (?1, ?2)").Bind(1, id).BindText(2, name).Step();
        // Read before anything else is inserted on this connection, or it would be the id of
        // another row.
        id = view.db().LastInsertId();
        *created = true;
    }
    return id;
}

void SetValue(StoreDatabase& db, KeyId id, std::string_view name, std::uint32_t type, const void* data,
              std::uint32_t size) {
    // An upsert rather than a replace: the row keeps its rowid, which RegEnumValue sorts by, and
    // the spelling of the name it was first stored under.
    Query(db,
          "INSERT INTO vals (key, name, type, data) VALUES (?1, ?2, ?3, ?4) "
          "ON CONFLICT (key, name) DO UPDATE SET type = excluded.type, data = excluded.data")
        .Bind(1, id)
        .BindText(2, name)
        .Bind(3, type)
        .BindBlob(4, data, size)
        .Step();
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
    // Handed-out handles start at 1, so 0 never resolves to a key.
    return 0;
}

long RegOpenKeyEx(Hkey parent, std::string_view subkey, Hkey* result) {
    if (result == nullptr) return kErrorInvalidParameter;
    *result = 0;
    KeyId opened = 0;
    const long error = RunOnSubkey(parent, subkey, false, [&](StoreView&, KeyId, KeyId key_id) -> long {
        opened = key_id;
        return kErrorSuccess;
    });
    // Outside Run, because AddHandle takes the same non-recursive mutex. If the key is deleted in
    // between, the handle is still made and its first use gives kErrorKeyDeleted.
    if (error == kErrorSuccess) *result = TheProcessStore().AddHandle(opened);
    return error;
}

long RegCreateKeyEx(Hkey parent, std::string_view subkey, Hkey* result, bool* created) {
    if (result == nullptr) return kErrorInvalidParameter;
    *result = 0;
    std::vector<std::string_view> names;
    if (!SplitKeyPath(subkey, &names)) return kErrorBadPathname;
    ProcessStore& store = TheProcessStore();
    bool made = false;
    KeyId opened = 0;
    // A write transaction even when the key already exists, so it takes the write lock and empties
    // the read cache; RegOpenKeyEx does neither.
    const long error = store.Run(parent, true, [&](StoreView& view, KeyId id) -> long {
        opened = CreateKey(view, id, names, &made);
        return kErrorSuccess;
    });
    if (error != kErrorSuccess) return error;
    *result = store.AddHandle(opened);
    // Reported only after the commit, so a rolled-back creation never shows as `created`.
    if (created != nullptr) *created = made;
    return error;
}

long RegQueryValueEx(Hkey key, std::string_view name, std::uint32_t* type, void* data, std::uint32_t* size) {
    if (data != nullptr && size == nullptr) return kErrorInvalidParameter;
    if (!ValidName(name)) return kErrorInvalidParameter;
    return TheProcessStore().Run(key, false, [&](StoreView& view, KeyId id) -> long {
        const StoredValue* value = view.FindValue(id, name);
        if (value == nullptr) return kErrorFileNotFound;
        // Set before the size is checked, so a caller told kErrorMoreData already knows the type.
        if (type != nullptr) *type = value->type;
        const auto needed = static_cast<std::uint32_t>(value->data.size());
        if (size == nullptr) return kErrorSuccess;
        // For a 10-byte value, a buffer of 4 gets nothing copied, `*size` becomes 10 and the
        // caller can retry. The retry is a transaction of its own, so the value may have grown
        // again by then.
        if (data != nullptr && *size < needed) {
            *size = needed;
            return kErrorMoreData;
        }
        if (data != nullptr && needed != 0) std::memcpy(data, value->data.data(), needed);
        *size = needed;
        return kErrorSuccess;
    });
}

long RegGetValue(Hkey parent, std::string_view subkey, std::string_view name, std::uint32_t* type,
                 std::vector<std::uint8_t>* data) {
    if (!ValidName(name)) return kErrorInvalidParameter;
    // A missing key and a missing value both give kErrorFileNotFound. The bytes are copied out
    // here, while the store is still locked.
    return RunOnSubkey(parent, subkey, false, [&](StoreView& view, KeyId, KeyId id) -> long {
        const StoredValue* value = view.FindValue(id, name);
        if (value == nullptr) return kErrorFileNotFound;
        if (type != nullptr) *type = value->type;
        if (data != nullptr) data->assign(value->data.begin(), value->data.end());
        return kErrorSuccess;
    });
}

long RegSetValueEx(Hkey key, std::string_view name, std::uint32_t type, const void* data, std::uint32_t size) {
    // Null data with size 0 is valid and stores an empty value, bound as a zero-length blob
    // because the column is NOT NULL.
    if ((data == nullptr && size != 0) || !ValidName(name)) return kErrorInvalidParameter;
    return TheProcessStore().Run(key, true, [&](StoreView& view, KeyId id) -> long {
        SetValue(view.db(), id, name, type, data, size);
        return kErrorSuccess;
    });
}

long RegSetKeyValue(Hkey parent, std::string_view subkey, std::string_view name, std::uint32_t type,
                    const void* data, std::uint32_t size) {
    if ((data == nullptr && size != 0) || !ValidName(name)) return kErrorInvalidParameter;
    std::vector<std::string_view> names;
    if (!SplitKeyPath(subkey, &names)) return kErrorBadPathname;
    // Key creation and the value share one transaction, so a failed value write also undoes the
    // keys made for it.
    return TheProcessStore().Run(parent, true, [&](StoreView& view, KeyId id) -> long {
        bool created = false;
        SetValue(view.db(), CreateKey(view, id, names, &created), name, type, data, size);
        return kErrorSuccess;
    });
}

long RegEnumKey(Hkey key, std::uint32_t index, std::string* name) {
    if (name == nullptr) return kErrorInvalidParameter;
    return TheProcessStore().Run(key, false, [&](StoreView& view, KeyId id) -> long {
        // The index is a plain offset, counted afresh in each call. With A, B and C, deleting A
        // after reading index 0 makes index 1 return C, so a loop that deletes should keep asking
        // for index 0.
        Query query(view.db(), "SELECT name FROM keys WHERE parent = ?1 ORDER BY name LIMIT 1 OFFSET ?2");
        if (!query.Bind(1, id).Bind(2, index).Step()) return kErrorNoMoreItems;
        *name = query.Text(0);
        return kErrorSuccess;
    });
}

long RegEnumValue(Hkey key, std::uint32_t index, std::string* name, std::uint32_t* type,
                  std::vector<std::uint8_t>* data) {
    if (name == nullptr) return kErrorInvalidParameter;
    return TheProcessStore().Run(key, false, [&](StoreView& view, KeyId id) -> long {
        Query query(view.db(), "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
        if (!query.Bind(1, id).Bind(2, index).Step()) return kErrorNoMoreItems;
        *name = query.Text(0);
        if (type != nullptr) *type = static_cast<std::uint32_t>(query.Int(1));
        if (data != nullptr) *data = query.Blob(2);
        return kErrorSuccess;
    });
}

long RegDeleteKey(Hkey parent, std::string_view subkey) {
    return RunOnSubkey(parent, subkey, true, [](StoreView& view, KeyId, KeyId id) -> long {
        // Reached when an empty subkey names a root handle's own key; on another handle an empty
        // subkey deletes that key.
        if (id <= kLastRootId) return kErrorAccessDenied;
        if (Query(view.db(), "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1").Bind(1, id).Step()) return kErrorAccessDenied;
        // The schema has no cascade, so the values must be deleted explicitly. Key ids are
        // AUTOINCREMENT and not reused, so an old handle cannot come to mean a newer key.
        Query(view.db(), "DELETE FROM vals WHERE key = ?1").Bind(1, id).Step();
        Query(view.db(), "DELETE FROM keys WHERE id = ?1").Bind(1, id).Step();
        return kErrorSuccess;
    });
}

long RegDeleteTree(Hkey parent, std::string_view subkey) {
    return RunOnSubkey(parent, subkey, true, [](StoreView& view, KeyId parent_id, KeyId id) -> long {
        // Values go first, because the walk to the descendants needs the key rows. For key 7 with
        // child 8 and grandchild 9, this clears the values of all three; the second statement
        // starts at 8, deletes 8 and 9, and takes 7 only if the subkey was not empty.
        Query(view.db(),
              "WITH RECURSIVE tree (id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
              "DELETE FROM vals WHERE key IN tree")
            .Bind(1, id)
            .Step();
        // An empty subkey names `parent` itself, which is emptied but kept.
        Query(view.db(),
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
    return TheProcessStore().Run(key, true, [&](StoreView& view, KeyId id) -> long {
        Query(view.db(), "DELETE FROM vals WHERE key = ?1 AND name = ?2").Bind(1, id).BindText(2, name).Step();
        // Counts the rows of the DELETE just run, so no other statement may come between them.
        return view.db().Changes() == 0 ? kErrorFileNotFound : kErrorSuccess;
    });
}

// Needs no connection to the store. Root handles close successfully and stay usable; closing
// another handle twice gives kErrorInvalidHandle.
long RegCloseKey(Hkey key) { return TheProcessStore().Close(key); }

}  // namespace harvexa::reg
