#include "engine/storage/Preferences.h"

#include "engine/storage/StorageError.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <system_error>
#include <thread>
#include <vector>

namespace pa {
namespace {

// Marks a file as ours ("PAPF") so another program's SQLite file is never taken for a store.
constexpr int kApplicationId = 0x50415046;
constexpr int kSchemaVersion = 1;
// How long a call waits for another connection's lock before it gives up, unless SetWaits says
// otherwise.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kCreateSchema = "CREATE TABLE IF NOT EXISTS preferences ("
                                      " key TEXT PRIMARY KEY NOT NULL,"
                                      " value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))"
                                      ") WITHOUT ROWID";
constexpr const char* kSelectValue = "SELECT value FROM preferences WHERE key = ?1";
constexpr const char* kUpsertValue = "INSERT INTO preferences (key, value) VALUES (?1, ?2)"
                                     " ON CONFLICT (key) DO UPDATE SET value = excluded.value";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Raised while opening when the file is not a readable store; the opener moves the file aside.
struct NotAStore {
    std::string reason;
};

// Raised while opening when the file is a sound database that is not ours to change: another
// program's, or a store of a newer version. It is left exactly as it is.
struct NotOurs {
    std::string reason;
};

// Resets and unbinds a cached statement when the call that used it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    sqlite3_stmt* m_statement;
};

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Enclosed(char mark, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += mark;
    out += text;
    out += mark;
    return out;
}

std::string Describe(const std::filesystem::path& path) {
    return path.empty() ? std::string("(in memory)") : Enclosed('\'', path.string());
}

std::string Quoted(std::string_view key) {
    return Enclosed('"', key);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Binds text by length; an empty view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool IsBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY;
}

[[noreturn]] void Fail(sqlite3* db, const std::filesystem::path& path, int code,
                       std::string_view what) {
    const std::string message = "preferences " + Describe(path) + ": " + std::string(what) + ": " +
                                sqlite3_errmsg(db) + " (" + sqlite3_errstr(code) + ")";
    if (IsBusy(code)) throw StorageBusy(message);
    throw StorageError(message);
}

// One SQLite connection to one store file, with the checks that decide whether it is usable.
class Connection {
public:
    Connection(const std::filesystem::path& path, DbHandle db)
        : m_path(path), m_db(std::move(db)) {}

    DbHandle Release() { return std::move(m_db); }

    // Runs one statement to its end, collecting the first column of every row as text, and
    // returns SQLite's result code.
    int TryRows(const char* sql, std::vector<std::string>& rows) const {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
        StatementHandle statement(raw);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(statement.get());
            if (rc == SQLITE_ROW && sqlite3_column_count(statement.get()) > 0) {
                const auto* text = sqlite3_column_text(statement.get(), 0);
                rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // As TryRows, but a corruption code means the file is not a store, and any other failure
    // throws StorageError.
    std::vector<std::string> Rows(const char* sql, std::string_view what) const {
        std::vector<std::string> rows;
        const int rc = TryRows(sql, rows);
        if (rc == SQLITE_OK) return rows;
        if (IsCorruption(rc)) throw NotAStore{sqlite3_errmsg(m_db.get())};
        Fail(m_db.get(), m_path, rc, what);
    }

    long long Number(const char* sql, std::string_view what) const {
        const auto rows = Rows(sql, what);
        return rows.empty() ? 0 : std::atoll(rows.front().c_str());
    }

    // Whether the file still needs the schema (it holds no database yet, or our first schema
    // without its version); throws NotAStore when it holds something other than a sound store
    // of this schema. All checks read one snapshot, so a store that another
    // connection is creating at this moment is never seen half made.
    bool Inspect() const {
        Rows("BEGIN", "reading the header");
        try {
            const bool empty = InspectSnapshot();
            Rows("COMMIT", "reading the header");
            return empty;
        } catch (...) {
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Switches a file store to the WAL journal, which lets readers and one writer of different
    // connections proceed together. The switch needs a moment of sole access and SQLite does not
    // always wait for it, so a busy file is retried here until the busy timeout.
    void SwitchToWal() const {
        if (Rows("PRAGMA journal_mode", "reading the journal mode") ==
            std::vector<std::string>{"wal"}) {
            return;
        }
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        for (;;) {
            std::vector<std::string> rows;
            const int rc = TryRows("PRAGMA journal_mode = WAL", rows);
            if (rc == SQLITE_OK) return;
            if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline) {
                if (IsCorruption(rc)) throw NotAStore{sqlite3_errmsg(m_db.get())};
                Fail(m_db.get(), m_path, rc, "switching to the WAL journal");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void CreateSchema() const {
        Rows("BEGIN IMMEDIATE", "creating the schema");
        try {
            Rows(kCreateSchema, "creating the schema");
            Rows(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(),
                 "creating the schema");
            Rows(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(),
                 "creating the schema");
            Rows("COMMIT", "creating the schema");
        } catch (...) {
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    bool InspectSnapshot() const {
        const long long applicationId = Number("PRAGMA application_id", "reading the header");
        const long long version = Number("PRAGMA user_version", "reading the header");
        const long long objects =
            Number("SELECT count(*) FROM sqlite_schema", "reading the schema");
        if (applicationId == 0 && version == 0 && objects == 0) return true;
        if (applicationId != kApplicationId) {
            throw NotOurs{"an SQLite database of another program (application id " +
                          std::to_string(applicationId) + ")"};
        }
        if (version > kSchemaVersion) {
            throw NotOurs{"a store of a newer version (schema " + std::to_string(version) +
                          ", this program reads " + std::to_string(kSchemaVersion) + ")"};
        }
        // Our mark without a version is the first schema (the version is written beside the
        // mark, and an older build left it unset): it gets its version and any missing table.
        const bool unversioned = version == 0;
        if (!unversioned && version != kSchemaVersion) {
            throw NotAStore{"schema version " + std::to_string(version) + ", expected " +
                            std::to_string(kSchemaVersion)};
        }
        const auto columns =
            Rows("SELECT name FROM pragma_table_info('preferences')", "reading the schema");
        if (unversioned && columns.empty()) return true;
        if (columns != std::vector<std::string>{"key", "value"}) {
            // Whole and ours, yet laid out otherwise: made by another version; never discarded.
            throw NotOurs{"a store whose preferences table has other columns"};
        }
        const auto check = Rows("PRAGMA quick_check", "checking integrity");
        if (check != std::vector<std::string>{"ok"}) {
            throw NotAStore{"integrity check failed: " +
                            (check.empty() ? std::string("no result") : check.front())};
        }
        return unversioned;
    }

    std::filesystem::path m_path;
    DbHandle m_db;
};

// Why the file behind db, open but not yet read, cannot be an SQLite database at all, judged by
// its first bytes. Such a file is moved aside before SQLite reads it: SQLite would otherwise
// play a journal lying beside it back into the file, or delete it. The bytes are read through
// SQLite's own descriptor: closing any other descriptor of the file would drop every lock this
// process holds on it, and the next program to open it would take itself for the last user and
// delete the live write-ahead log.
std::optional<std::string> ForeignHeader(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr) {
        return std::nullopt; // nothing to judge: opening reports it
    }
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size == 0) return std::nullopt;
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    char head[kMagic.size()] = {};
    const int rc = file->pMethods->xRead(file, head, static_cast<int>(sizeof head), 0);
    // A short read fills the rest with zeros, which no header matches.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return std::nullopt;
    if (std::string_view(head, sizeof head) == kMagic) return std::nullopt;
    return "no SQLite header";
}

// Opens name (a path, ":memory:", or a URI with SQLITE_OPEN_URI in extraFlags) for reading and
// writing; what names the store in errors.
DbHandle OpenDb(const std::string& name, int extraFlags, const std::string& what) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(
        name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | extraFlags, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        const std::string message = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        throw StorageError("preferences " + what + ": cannot open: " + message);
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        throw StorageError("preferences " + what +
                           ": cannot open for writing: no write permission");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

DbHandle OpenHandle(const std::filesystem::path& path) {
    return OpenDb(path.empty() ? std::string(":memory:") : path.string(), 0, Describe(path));
}

// Moves the unreadable file, and any journal beside it, to one free "<name>.corrupt-<time>"
// name, so the pair stays openable together for a later look.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    const std::string stem = path.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path target = stem;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target)); ++n) {
        target = stem + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        throw StorageError("preferences " + Describe(path) +
                           ": not a readable store and cannot be "
                           "moved aside to '" +
                           target.string() + "': " + error.message());
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = path.string() + suffix;
        const std::filesystem::path to = target.string() + suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from))) continue;
        std::filesystem::rename(from, to, error);
        if (error) {
            throw StorageError("preferences " + Describe(path) + ": cannot move '" + from.string() +
                               "' aside to '" + to.string() + "': " + error.message());
        }
    }
    return target;
}

} // namespace

struct Preferences::Impl {
    std::filesystem::path m_path;
    WarningCallback m_onWarning;
    DbHandle m_db;
    StatementHandle m_select;
    StatementHandle m_upsert;
    StatementHandle m_begin;
    StatementHandle m_commit;
    StatementHandle m_rollback;
    int m_readWaitMs = kBusyTimeoutMs;
    int m_writeWaitMs = kBusyTimeoutMs;

    // Gives one write the write wait, and the reads after it the read wait again.
    class WriteWait {
    public:
        explicit WriteWait(const Impl& impl) : m_impl(impl) { Use(m_impl.m_writeWaitMs); }
        WriteWait(const WriteWait&) = delete;
        WriteWait& operator=(const WriteWait&) = delete;
        ~WriteWait() { Use(m_impl.m_readWaitMs); }

    private:
        void Use(int ms) const {
            if (m_impl.m_writeWaitMs != m_impl.m_readWaitMs)
                sqlite3_busy_timeout(m_impl.m_db.get(), ms);
        }
        const Impl& m_impl;
    };

    [[noreturn]] void FailOn(int code, std::string_view operation, std::string_view key) const {
        Fail(m_db.get(), m_path, code, std::string(operation) + "(" + Quoted(key) + ")");
    }

    StatementHandle Prepare(const char* sql) const {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        StatementHandle statement(raw);
        if (rc != SQLITE_OK) {
            throw StorageError("preferences " + Describe(m_path) + ": preparing '" + sql +
                               "': " + sqlite3_errmsg(m_db.get()));
        }
        return statement;
    }

    void Run(sqlite3_stmt* statement, std::string_view operation, std::string_view key) const {
        StatementUse use(statement);
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) FailOn(rc, operation, key);
    }

    // Steps the lookup of key and hands its value column to read; returns nothing when missing.
    template <class Read>
    auto Lookup(std::string_view key, std::string_view operation, Read read) const
        -> std::optional<decltype(read(m_select.get()))> {
        sqlite3_stmt* statement = m_select.get();
        StatementUse use(statement);
        int rc = BindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) FailOn(rc, operation, key);
        return read(statement);
    }

    std::optional<int> ReadInt(std::string_view key, std::string_view operation) const {
        const auto value = Lookup(key, operation, [](sqlite3_stmt* statement) {
            std::optional<int> result;
            if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return result;
            const sqlite3_int64 stored = sqlite3_column_int64(statement, 0);
            if (stored >= std::numeric_limits<int>::min() &&
                stored <= std::numeric_limits<int>::max()) {
                result = static_cast<int>(stored);
            }
            return result;
        });
        return value ? *value : std::nullopt;
    }

    template <class Bind>
    void Write(std::string_view key, std::string_view operation, Bind bindValue) {
        WriteWait wait(*this);
        sqlite3_stmt* statement = m_upsert.get();
        StatementUse use(statement);
        int rc = BindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = bindValue(statement);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) FailOn(rc, operation, key);
    }

    void WriteInt(std::string_view key, int value, std::string_view operation) {
        Write(key, operation, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 2, value); });
    }
};

Preferences::Preferences(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    m_impl->m_select = m_impl->Prepare(kSelectValue);
    m_impl->m_upsert = m_impl->Prepare(kUpsertValue);
    m_impl->m_begin = m_impl->Prepare("BEGIN IMMEDIATE");
    m_impl->m_commit = m_impl->Prepare("COMMIT");
    m_impl->m_rollback = m_impl->Prepare("ROLLBACK");
}

Preferences::Preferences(Preferences&& other) noexcept = default;
Preferences& Preferences::operator=(Preferences&& other) noexcept = default;
Preferences::~Preferences() = default;

Preferences Preferences::OpenFile(const std::filesystem::path& path, WarningCallback onWarning) {
    if (path.empty()) throw StorageError("preferences: the file path is empty");
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            throw StorageError("preferences '" + path.string() + "': cannot create the folder '" +
                               path.parent_path().string() + "': " + error.message());
        }
    }
    // A second round is needed only after a bad file was moved aside; a fresh file that is
    // again unreadable means something else is writing there, and that is reported, not fought.
    for (int attempt = 0;; ++attempt) {
        std::string reason;
        DbHandle db = OpenHandle(path);
        if (auto foreign = ForeignHeader(db.get())) {
            reason = *foreign;
            db.reset(); // closed unread, so nothing beside the file is touched
        } else {
            Connection connection(path, std::move(db));
            try {
                const bool empty = connection.Inspect();
                connection.SwitchToWal();
                connection.Rows("PRAGMA synchronous = FULL", "setting durable commits");
                if (empty) connection.CreateSchema();
                auto impl = std::make_unique<Impl>();
                impl->m_path = path;
                impl->m_onWarning = std::move(onWarning);
                impl->m_db = connection.Release();
                return Preferences(std::move(impl));
            } catch (const NotAStore& bad) {
                reason = bad.reason;
            } catch (const NotOurs& foreign) {
                throw StorageError("preferences " + Describe(path) + ": " + foreign.reason +
                                   "; left untouched");
            }
        }
        if (attempt > 0) {
            throw StorageError("preferences " + Describe(path) +
                               ": the fresh store is unreadable at once: " + reason);
        }
        const std::filesystem::path target = MoveAside(path);
        SendWarning(onWarning, "preferences '" + path.string() + "' is not a readable store (" +
                                   reason + "); moved it to '" + target.string() +
                                   "' and started a fresh store");
    }
}

Preferences Preferences::OpenInMemory(WarningCallback onWarning) {
    Connection connection({}, OpenHandle({}));
    connection.CreateSchema();
    auto impl = std::make_unique<Impl>();
    impl->m_onWarning = std::move(onWarning);
    impl->m_db = connection.Release();
    return Preferences(std::move(impl));
}

Preferences Preferences::OpenSharedInMemory(std::string_view name, WarningCallback onWarning) {
    if (name.empty() || name.find_first_of("/?#%") != std::string_view::npos)
        throw StorageError("preferences: a shared store needs a plain name, not '" +
                           std::string(name) + "'");
    // The memdb file system shares a database among the connections that name it with a leading
    // slash, and frees it with the last of them.
    const std::string uri = "file:/" + std::string(name) + "?vfs=memdb";
    const std::string what = "(in memory, '" + std::string(name) + "')";
    Connection connection({}, OpenDb(uri, SQLITE_OPEN_URI, what));
    try {
        if (connection.Inspect()) connection.CreateSchema();
    } catch (const NotAStore& bad) {
        throw StorageError("preferences " + what + ": " + bad.reason);
    } catch (const NotOurs& bad) {
        throw StorageError("preferences " + what + ": " + bad.reason);
    }
    auto impl = std::make_unique<Impl>();
    impl->m_onWarning = std::move(onWarning);
    impl->m_db = connection.Release();
    return Preferences(std::move(impl));
}

std::filesystem::path Preferences::DefaultPath() {
    const auto absoluteFolder = [](const char* name) -> std::optional<std::filesystem::path> {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return std::nullopt;
        std::filesystem::path folder(value);
        if (!folder.is_absolute()) return std::nullopt;
        return folder;
    };
    std::filesystem::path base;
    if (auto xdg = absoluteFolder("XDG_DATA_HOME")) {
        base = *xdg;
    } else if (auto home = absoluteFolder("HOME")) {
        base = *home / ".local" / "share";
    } else {
        throw StorageError("preferences: no data folder: neither XDG_DATA_HOME nor HOME is an "
                           "absolute path");
    }
    return base / "pocket-arcade" / "preferences.db";
}

const std::filesystem::path& Preferences::Path() const {
    return m_impl->m_path;
}

void Preferences::SetOnWarning(WarningCallback onWarning) {
    m_impl->m_onWarning = std::move(onWarning);
}

void Preferences::SetWaits(std::chrono::milliseconds read, std::chrono::milliseconds write) {
    const auto clampMs = [](std::chrono::milliseconds wait) {
        return static_cast<int>(std::clamp<long long>(wait.count(), 0, 3'600'000));
    };
    m_impl->m_readWaitMs = clampMs(read);
    m_impl->m_writeWaitMs = clampMs(write);
    sqlite3_busy_timeout(m_impl->m_db.get(), m_impl->m_readWaitMs);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    return m_impl->ReadInt(key, "GetInt").value_or(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    m_impl->WriteInt(key, value, "SetInt");
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto value = m_impl->Lookup(key, "GetString", [](sqlite3_stmt* statement) {
        std::optional<std::string> result;
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) return result;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int size = sqlite3_column_bytes(statement, 0);
        result.emplace(text != nullptr ? text : "", static_cast<std::size_t>(size));
        return result;
    });
    if (value && *value) return **value;
    return std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    m_impl->Write(key, "SetString",
                  [value](sqlite3_stmt* statement) { return BindText(statement, 2, value); });
}

bool Preferences::HasKey(std::string_view key) const {
    return m_impl->Lookup(key, "HasKey", [](sqlite3_stmt*) { return true; }).has_value();
}

int Preferences::AddInt(std::string_view key, int delta, int defaultValue) {
    Impl& impl = *m_impl;
    Impl::WriteWait wait(impl);
    impl.Run(impl.m_begin.get(), "AddInt", key);
    int stored = 0;
    bool clamped = false;
    try {
        const long long sum =
            static_cast<long long>(impl.ReadInt(key, "AddInt").value_or(defaultValue)) + delta;
        constexpr long long low = std::numeric_limits<int>::min();
        constexpr long long high = std::numeric_limits<int>::max();
        clamped = sum < low || sum > high;
        stored = static_cast<int>(sum < low ? low : sum > high ? high : sum);
        impl.WriteInt(key, stored, "AddInt");
        impl.Run(impl.m_commit.get(), "AddInt", key);
    } catch (...) {
        StatementUse use(impl.m_rollback.get());
        sqlite3_step(impl.m_rollback.get());
        throw;
    }
    if (clamped) {
        SendWarning(impl.m_onWarning, "preferences " + Describe(impl.m_path) + ": AddInt(" +
                                          Quoted(key) + ", " + std::to_string(delta) +
                                          ") passes the 32-bit range; stored " +
                                          std::to_string(stored));
    }
    return stored;
}

} // namespace pa
