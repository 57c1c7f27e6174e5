#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace harvexa::reg {

// One SQLite connection to the store file, with the schema in place. Not thread-safe:
// its owner serialises the calls.
class StoreDatabase {
public:
    // Opens `path` (which must exist) and creates the schema when it is missing. Returns a
    // Win32 error code; `*db` is set only on success. A store that can be read but not opened
    // for writing (in a read-only folder SQLite cannot make its write-ahead files) is opened
    // read-only, as a file nobody changes: see ReadOnly().
    static long Open(const std::string& path, std::unique_ptr<StoreDatabase>* db);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Runs `body` as one transaction, which takes the write lock up front when `write`, so
    // the busy handler can wait for other writers instead of failing on an upgrade. The
    // transaction commits when `body` returns kErrorSuccess and is rolled back otherwise;
    // a SQLite failure inside `body` becomes the matching Win32 code.
    long Transact(bool write, const std::function<long()>& body);

    // One cached prepared statement, reset when the Query ends. Failures throw inside a
    // transaction body and are caught by Transact.
    class Query {
    public:
        Query(StoreDatabase& db, const char* sql);
        ~Query();
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;

        Query& Bind(int index, std::int64_t value);
        Query& BindText(int index, std::string_view text);
        Query& BindBlob(int index, const void* data, std::size_t size);
        // True while a row is available.
        bool Step();
        std::int64_t Int(int column) const;
        std::string Text(int column) const;
        std::vector<std::uint8_t> Blob(int column) const;

    private:
        StoreDatabase& db_;
        sqlite3_stmt* statement_;
    };

    // Writes fail with kErrorAccessDenied, and changes by others are not seen: the owner
    // keeps such a connection for one call only.
    bool ReadOnly() const { return read_only_; }

    // Changes when another connection has committed since it was last asked; inside a
    // transaction it is that of the transaction's snapshot.
    std::int64_t DataVersion();
    std::int64_t LastInsertId() const;
    int Changes() const;

private:
    StoreDatabase(sqlite3* connection, bool read_only) : connection_(connection), read_only_(read_only) {}
    static long OpenWritable(const std::string& path, std::unique_ptr<StoreDatabase>* db);
    static long OpenReadOnly(const std::string& path, std::unique_ptr<StoreDatabase>* db);
    // WAL mode and the schema; a SQLite result code.
    int Initialise();
    // SQLITE_ROW when the schema is in place, SQLITE_DONE when not, else the failure.
    int CheckSchema();
    sqlite3_stmt* Prepared(const char* sql);

    sqlite3* connection_;
    bool read_only_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    std::chrono::steady_clock::time_point busy_since_;
};

}  // namespace harvexa::reg
