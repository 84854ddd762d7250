#include "platform/store/KeyValueStore.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>
#include <system_error>

namespace dig {

namespace {

KeyValueStore* activeStore = nullptr;

// Only another copy of the game holds the write lock, and only for a flush of a few keys.
constexpr int kBusyTimeoutMs = 250;
// Bounds the search for a free name when moving a damaged store aside.
constexpr int kMaxAsideCopies = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kCountKvTables = "SELECT count(*) FROM sqlite_master WHERE name = 'kv'";
constexpr const char* kSelectAll = "SELECT key, value FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";

// A file that SQLite reads but does not accept as our store. Anything else (no access, locked, I/O
// trouble) says nothing about the contents, so that file is left where it is.
bool isDamaged(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // a kv table of another shape
        return true;
    default:
        return false;
    }
}

// A write that finds the file itself broken; busy, full or read-only files are tried again later.
bool damagedOnWrite(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return true;
    default:
        return false;
    }
}

// A file SQLite will only read although we may write it: its header asks for a newer writer (or is damaged
// there). Kept, every save would fail the same way for ever; it is handled like a damaged file instead.
bool readOnlyByFormat(int rc, const std::filesystem::path& file) {
    return rc == SQLITE_READONLY && ::access(file.c_str(), W_OK) == 0 &&
           ::access(file.parent_path().empty() ? "." : file.parent_path().c_str(), W_OK) == 0;
}

bool pathTaken(const std::filesystem::path& p) {
    std::error_code ec;
    auto status = std::filesystem::symlink_status(p, ec);
    return status.type() != std::filesystem::file_type::not_found;
}

bool moveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!pathTaken(from)) return true;
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// Runs one statement that may return rows; collects the first column of the first row.
int stepOnce(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (firstValue) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    if (file_.empty()) return; // kept in memory only (tests, runs without a data folder)
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string error;
    OpenResult result = openAndLoad(error);
    if (result == OpenResult::Corrupt) {
        close();
        std::filesystem::path aside = moveAside();
        if (aside.empty()) {
            log_.write(fmt::format("Key-value store {} is damaged ({}) and could not be moved aside; "
                                   "progress will not be saved this run",
                                   file_.string(), error));
            return;
        }
        log_.write(fmt::format("Key-value store {} is damaged ({}); moved it to {} and started from defaults",
                               file_.string(), error, aside.string()));
        result = openAndLoad(error);
    }
    if (result != OpenResult::Ok) {
        close();
        log_.write(
            fmt::format("Key-value store {} could not be opened ({}); progress will not be saved this run",
                        file_.string(), error));
    }
}

KeyValueStore::~KeyValueStore() {
    flush();
    if (activeStore == this) activeStore = nullptr;
    close();
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    auto p = pending_.find(key);
    if (p == pending_.end())
        pending_.emplace(std::string(key), value);
    else
        p->second = value;
}

void KeyValueStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    auto p = pending_.find(key);
    if (p == pending_.end())
        pending_.emplace(std::string(key), std::nullopt);
    else
        p->second = std::nullopt;
}

void KeyValueStore::deleteAll() {
    values_.clear();
    pending_.clear();
    clearAllPending_ = true;
}

void KeyValueStore::flush() {
    if (!db_ || !hasPendingChanges()) return;
    std::string error;
    if (commitPending(error)) {
        pending_.clear();
        clearAllPending_ = false;
        ++flushCount_;
        return;
    }
    if (damagedOnWrite(failedCode_) || readOnlyByFormat(failedCode_, file_)) {
        startOverWithHeldValues(error);
        return;
    }
    log_.write(fmt::format("Key-value store {} could not be saved ({}); will try again at the next save",
                           file_.string(), error));
}

KeyValueStore* KeyValueStore::active() {
    return activeStore;
}

void KeyValueStore::setActive(KeyValueStore* store) {
    activeStore = store;
}

KeyValueStore::OpenResult KeyValueStore::openAndLoad(std::string& error) {
    values_.clear();
    auto fail = [&](int rc) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return isDamaged(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };

    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A file SQLite could not even open tells nothing about its contents.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Read and check first: a file that turns out not to be ours goes aside exactly as it was found.
    std::string check;
    if ((rc = stepOnce(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        error = check;
        return OpenResult::Corrupt;
    }
    std::string tables;
    if ((rc = stepOnce(db_, kCountKvTables, &tables)) != SQLITE_OK) return fail(rc);
    if (tables != "0" && (rc = loadValues()) != SQLITE_OK) return fail(rc);

    std::string mode;
    if ((rc = stepOnce(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        // Still atomic with a rollback journal; only slower.
        log_.write(
            fmt::format("Key-value store {} runs in journal mode {} instead of wal", file_.string(), mode));
    }
    if ((rc = stepOnce(db_, "PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = stepOnce(db_, kCreateTable, nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite3_prepare_v2(db_, kDelete, -1, &remove_, nullptr)) != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

int KeyValueStore::loadValues() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        if (!key) continue;
        sqlite3_int64 value = std::clamp<sqlite3_int64>(sqlite3_column_int64(select, 1), INT_MIN, INT_MAX);
        values_.insert_or_assign(reinterpret_cast<const char*>(key), static_cast<int>(value));
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool KeyValueStore::execute(const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    failedCode_ = rc;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

bool KeyValueStore::commitPending(std::string& error) {
    failedCode_ = SQLITE_OK;
    if (!execute("BEGIN IMMEDIATE", error)) return false;
    bool ok = !clearAllPending_ || execute("DELETE FROM kv", error);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        sqlite3_stmt* stmt = it->second ? upsert_ : remove_;
        sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        if (it->second) sqlite3_bind_int(stmt, 2, *it->second);
        if (const int rc = sqlite3_step(stmt); rc != SQLITE_DONE) {
            failedCode_ = rc;
            error = sqlite3_errmsg(db_);
            ok = false;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (ok) ok = writesLanded(error);
    if (ok) ok = execute("COMMIT", error);
    // A failed COMMIT may leave the transaction open (busy) or SQLite may have rolled it back already.
    if (!ok && !sqlite3_get_autocommit(db_)) {
        std::string ignored;
        (void)execute("ROLLBACK", ignored);
    }
    return ok;
}

bool KeyValueStore::writesLanded(std::string& error) {
    // A key index that no longer matches its table passes the open-time check and takes writes without an
    // error, sending them to the wrong rows: read the table itself back before committing.
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    std::map<std::string, int, std::less<>> found;
    bool twice = false;
    while (select && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        if (!key) continue;
        twice |= !found.emplace(reinterpret_cast<const char*>(key), sqlite3_column_int(select, 1)).second;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        failedCode_ = rc;
        error = sqlite3_errmsg(db_);
        return false;
    }
    bool landed = !twice;
    for (const auto& [key, value] : pending_) {
        const auto it = found.find(key);
        landed = landed && (value ? it != found.end() && it->second == *value : it == found.end());
    }
    if (landed) return true;
    failedCode_ = SQLITE_CORRUPT;
    error = "its key index does not match its table";
    return false;
}

void KeyValueStore::startOverWithHeldValues(const std::string& why) {
    // The values in memory are the run's progress: they outlive the damaged file.
    ValueMap held = values_;
    close();
    const std::filesystem::path aside = moveAside();
    if (aside.empty()) {
        log_.write(fmt::format("Key-value store {} is damaged ({}) and could not be moved aside; "
                               "progress will not be saved this run",
                               file_.string(), why));
        return;
    }
    std::string error;
    const OpenResult opened = openAndLoad(error);
    values_ = std::move(held);
    pending_.clear();
    for (const auto& [key, value] : values_)
        pending_.emplace(key, value);
    clearAllPending_ = true; // the fresh file holds exactly what the run holds
    if (opened != OpenResult::Ok) {
        close();
        log_.write(
            fmt::format("Key-value store {} is damaged ({}); moved it to {}, but a fresh store could not "
                        "be opened ({}); progress will not be saved this run",
                        file_.string(), why, aside.string(), error));
        return;
    }
    if (!commitPending(error)) {
        log_.write(
            fmt::format("Key-value store {} is damaged ({}); moved it to {}, but the fresh store could not "
                        "be saved ({}); will try again at the next save",
                        file_.string(), why, aside.string(), error));
        return;
    }
    pending_.clear();
    clearAllPending_ = false;
    ++flushCount_;
    log_.write(
        fmt::format("Key-value store {} is damaged ({}); moved it to {} and saved this run's values in a "
                    "fresh store",
                    file_.string(), why, aside.string()));
}

std::filesystem::path KeyValueStore::moveAside() {
    const std::filesystem::path wal = withSuffix(file_, "-wal");
    const std::filesystem::path shm = withSuffix(file_, "-shm");
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        const std::filesystem::path base =
            withSuffix(file_, n == 1 ? ".corrupt" : fmt::format(".corrupt{}", n));
        const std::filesystem::path baseWal = withSuffix(base, "-wal");
        const std::filesystem::path baseShm = withSuffix(base, "-shm");
        if (pathTaken(base) || pathTaken(baseWal) || pathTaken(baseShm)) continue;
        // The copies keep SQLite's naming, so the three can still be opened together later. The -wal
        // goes first: left beside a fresh store, its old pages would be replayed into it.
        if (!moveIfPresent(wal, baseWal) || !moveIfPresent(shm, baseShm)) return {};
        std::error_code ec;
        std::filesystem::rename(file_, base, ec);
        return ec ? std::filesystem::path{} : base;
    }
    return {};
}

void KeyValueStore::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = nullptr;
    remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

} // namespace dig
