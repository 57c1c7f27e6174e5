#include "platform/registry/store_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/registry/registry.h"

namespace harvexa::reg {
namespace {

constexpr int kSchemaVersion = 1;
// Long enough for seven other processes to finish their own short transactions.
constexpr auto kBusyLimit = std::chrono::seconds(20);

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name TEXT NOT NULL COLLATE NOCASE,
  UNIQUE (parent, name));
CREATE TABLE IF NOT EXISTS vals (
  key INTEGER NOT NULL,
  name TEXT NOT NULL COLLATE NOCASE,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE (key, name));
INSERT OR IGNORE INTO keys (id, parent, name) VALUES
  (1, 0, 'HKEY_CLASSES_ROOT'), (2, 0, 'HKEY_CURRENT_USER'), (3, 0, 'HKEY_LOCAL_MACHINE');
PRAGMA user_version = 1;
)sql";

struct SqlFailure {
    int code;
    int system_error;
};

long ErrorFromSqlite(int code, int system_error, bool write) {
    switch (code & 0xff) {
    case SQLITE_OK:
        return kErrorSuccess;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // a database without our tables
        return kErrorRegistryCorrupt;
    case SQLITE_CANTOPEN:
        return system_error == EACCES || system_error == EPERM ? kErrorAccessDenied : kErrorCantOpen;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return kErrorAccessDenied;
    default:
        return write ? kErrorCantWrite : kErrorCantRead;
    }
}

// Short, growing sleeps: SQLite's own handler sleeps up to 100 ms at a time, which starves a
// waiter while other processes keep taking the write lock.
int WaitWhileBusy(void* start_of_wait, int count) {
    auto& start = *static_cast<std::chrono::steady_clock::time_point*>(start_of_wait);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) start = now;
    if (now - start > kBusyLimit) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(50 * std::min(count + 1, 40)));
    return 1;
}

// The URI that opens `path` read-only and immutable. Everything but unreserved bytes and
// '/' is percent-encoded, so '?', '#' and '%' in a file name stay part of it; an absolute
// path gets the empty authority, so one that starts with "//" names no host.
std::string ImmutableFileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

long StoreDatabase::Open(const std::string& path, std::unique_ptr<StoreDatabase>* db) {
    const long error = OpenWritable(path, db);
    if (error != kErrorAccessDenied || OpenReadOnly(path, db) != kErrorSuccess) return error;
    return kErrorSuccess;
}

long StoreDatabase::OpenWritable(const std::string& path, std::unique_ptr<StoreDatabase>* db) {
    sqlite3* connection = nullptr;
    // Its owner serialises the calls, so SQLite's own locking of the connection is not needed.
    const int opened = sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<StoreDatabase> store(new StoreDatabase(connection, false));
    if (opened != SQLITE_OK) {
        return ErrorFromSqlite(opened, connection != nullptr ? sqlite3_system_errno(connection) : 0, false);
    }
    sqlite3_busy_handler(connection, WaitWhileBusy, &store->busy_since_);
    // Several processes meeting a new file all try to switch it to WAL; SQLite reports that
    // lock conflict at once instead of waiting, so the start-up is retried for a while.
    const auto give_up = std::chrono::steady_clock::now() + kBusyLimit;
    for (;;) {
        const int code = store->Initialise();
        if (code == SQLITE_OK) break;
        if ((code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > give_up) {
            return ErrorFromSqlite(code, sqlite3_system_errno(connection), false);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    *db = std::move(store);
    return kErrorSuccess;
}

long StoreDatabase::OpenReadOnly(const std::string& path, std::unique_ptr<StoreDatabase>* db) {
    sqlite3* connection = nullptr;
    // Immutable: SQLite then reads the file alone, with no -wal or -shm file and no locks. The
    // last writer to close folded its -wal file into it; only one that crashed leaves commits
    // there, unseen here.
    const int opened = sqlite3_open_v2(ImmutableFileUri(path).c_str(), &connection,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<StoreDatabase> store(new StoreDatabase(connection, true));
    if (opened != SQLITE_OK) {
        return ErrorFromSqlite(opened, connection != nullptr ? sqlite3_system_errno(connection) : 0, false);
    }
    // Without our schema there is nothing to read, and it cannot be made here.
    if (const int code = store->CheckSchema(); code != SQLITE_ROW) {
        return code == SQLITE_DONE ? kErrorAccessDenied : ErrorFromSqlite(code, sqlite3_system_errno(connection), false);
    }
    *db = std::move(store);
    return kErrorSuccess;
}

StoreDatabase::~StoreDatabase() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(connection_);
}

int StoreDatabase::CheckSchema() {
    sqlite3_stmt* version = nullptr;
    int code = sqlite3_prepare_v2(connection_, "PRAGMA user_version", -1, &version, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(version)) == SQLITE_ROW && sqlite3_column_int(version, 0) < kSchemaVersion) {
        code = SQLITE_DONE;
    }
    sqlite3_finalize(version);
    return code;
}

int StoreDatabase::Initialise() {
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
        if (const int code = sqlite3_exec(connection_, pragma, nullptr, nullptr, nullptr); code != SQLITE_OK) return code;
    }
    int code = CheckSchema();
    if (code == SQLITE_ROW) return SQLITE_OK;
    if (code != SQLITE_DONE) return code;
    // Under the write lock: another process may have created the schema meanwhile, which
    // the IF NOT EXISTS and OR IGNORE clauses absorb.
    if ((code = sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) return code;
    code = sqlite3_exec(connection_, kSchema, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
}

sqlite3_stmt* StoreDatabase::Prepared(const char* sql) {
    if (const auto found = statements_.find(sql); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) throw SqlFailure{code, sqlite3_system_errno(connection_)};
    statements_.emplace(sql, statement);
    return statement;
}

long StoreDatabase::Transact(bool write, const std::function<long()>& body) {
    const auto run = [this](const char* sql) {
        Query query(*this, sql);
        query.Step();
    };
    try {
        run(write ? "BEGIN IMMEDIATE" : "BEGIN");
    } catch (const SqlFailure& failure) {
        return ErrorFromSqlite(failure.code, failure.system_error, write);
    }
    try {
        const long result = body();
        run(result == kErrorSuccess ? "COMMIT" : "ROLLBACK");
        return result;
    } catch (const SqlFailure& failure) {
        if (!sqlite3_get_autocommit(connection_)) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        return ErrorFromSqlite(failure.code, failure.system_error, write);
    }
}

std::int64_t StoreDatabase::DataVersion() {
    Query query(*this, "PRAGMA data_version");
    query.Step();
    return query.Int(0);
}

std::int64_t StoreDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(connection_); }

int StoreDatabase::Changes() const { return sqlite3_changes(connection_); }

StoreDatabase::Query::Query(StoreDatabase& db, const char* sql) : db_(db), statement_(db.Prepared(sql)) {}

StoreDatabase::Query::~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

StoreDatabase::Query& StoreDatabase::Query::Bind(int index, std::int64_t value) {
    if (const int code = sqlite3_bind_int64(statement_, index, value); code != SQLITE_OK) throw SqlFailure{code, 0};
    return *this;
}

StoreDatabase::Query& StoreDatabase::Query::BindText(int index, std::string_view text) {
    const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) throw SqlFailure{code, 0};
    return *this;
}

StoreDatabase::Query& StoreDatabase::Query::BindBlob(int index, const void* data, std::size_t size) {
    // A zero-length blob must still be a blob, not NULL.
    const int code = size == 0 ? sqlite3_bind_zeroblob(statement_, index, 0)
                               : sqlite3_bind_blob64(statement_, index, data, size, SQLITE_TRANSIENT);
    if (code != SQLITE_OK) throw SqlFailure{code, 0};
    return *this;
}

bool StoreDatabase::Query::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw SqlFailure{code, sqlite3_system_errno(db_.connection_)};
}

std::int64_t StoreDatabase::Query::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string StoreDatabase::Query::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(statement_, column));
}

std::vector<std::uint8_t> StoreDatabase::Query::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    return data == nullptr ? std::vector<std::uint8_t>()
                           : std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(statement_, column));
}

}  // namespace harvexa::reg
