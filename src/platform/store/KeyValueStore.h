#pragma once
#include "platform/core/fwd.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace dig {

/// Integers by string key, kept in an SQLite file. Reads are served from memory; writes are held in
/// memory until flush(), which commits all of them in one transaction, so after a crash every key holds
/// either its old or its new value. Everything runs on the main thread.
class KeyValueStore {
public:
    /// Opens or creates the store at `file` (parent folders created). A corrupt file is moved aside
    /// together with its -wal and -shm files (never over an older copy), one line is logged and the
    /// store starts empty. A file that cannot be opened at all is left untouched: one line is logged and
    /// the store runs from memory for this run. An empty path keeps the store in memory without a word.
    KeyValueStore(std::filesystem::path file, Log& log);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    /// Flushes what is pending, then closes the file.
    ~KeyValueStore();

    /// Value of `key`, or `defaultValue` when absent. Served from memory.
    [[nodiscard]] int getInt(std::string_view key, int defaultValue) const;
    /// True when `key` holds a value (including one not yet flushed).
    [[nodiscard]] bool hasKey(std::string_view key) const;
    /// Sets `key`; reaches the file at the next flush. Setting the value a key already holds still
    /// writes it at the next flush.
    void setInt(std::string_view key, int value);
    /// Removes `key`; reaches the file at the next flush.
    void deleteKey(std::string_view key);
    /// Removes every key; reaches the file at the next flush.
    void deleteAll();
    /// Commits every pending write and delete in one transaction. On failure one line is logged and
    /// the pending changes are kept for the next flush. A write that finds the file damaged moves it
    /// aside like a damaged file at opening, and every value held now is written to a fresh file.
    void flush();

    /// How many flushes have committed changes (a browser build copies the file to its storage after each).
    [[nodiscard]] unsigned flushCount() const { return flushCount_; }
    /// True while changes are waiting for a successful flush.
    [[nodiscard]] bool hasPendingChanges() const { return clearAllPending_ || !pending_.empty(); }
    /// True when the store has a file behind it (false when it could not be opened this run).
    [[nodiscard]] bool isPersistent() const { return db_ != nullptr; }
    /// Where the store lives.
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    /// The store the running game uses (nullptr when none).
    [[nodiscard]] static KeyValueStore* active();
    /// Makes `store` the one the game uses; nullptr clears it. A store clears itself when destroyed.
    static void setActive(KeyValueStore* store);

private:
    enum class OpenResult { Ok, Corrupt, Unavailable };
    using ValueMap = std::map<std::string, int, std::less<>>;

    [[nodiscard]] OpenResult openAndLoad(std::string& error);
    [[nodiscard]] int loadValues();
    [[nodiscard]] bool execute(const char* sql, std::string& error);
    [[nodiscard]] bool commitPending(std::string& error);
    /// Inside the commit: true when the table holds every pending write and delete, each key once.
    [[nodiscard]] bool writesLanded(std::string& error);
    void startOverWithHeldValues(const std::string& why);
    [[nodiscard]] std::filesystem::path moveAside();
    void close();

    std::filesystem::path file_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    ValueMap values_;
    // Per key: a value to write, or nullopt for a delete. A deleteAll() empties it and is applied first.
    std::map<std::string, std::optional<int>, std::less<>> pending_;
    bool clearAllPending_ = false;
    // SQLite's code for the last failed statement of a commit.
    int failedCode_ = 0;
    unsigned flushCount_ = 0;
};

} // namespace dig
