/*
 * Exercises the SQLite-backed key-value store through what a later run would find: most tests
 * write with one store, close or kill it, and open the same file again. Reads come from values
 * held in memory, while changes wait for a flush or an orderly close. Other tests damage the file,
 * lock it or cap its size, and check that held values survive, that a bad file is moved aside
 * under a free name and that the log gets a single message. Helpers fork child processes for
 * endings that a live test process cannot go through itself.
 */
#include "platform/store/KeyValueStore.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dig {
namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place with a unique suffix, so it needs the
        // string's own writable buffer, and the result is the new folder's path.
        std::string pattern = (fs::temp_directory_path() / "kvstore-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The "data" folder is not created here, so a store opened on this path has to make it.
        // Tests that place a file first create the folder themselves.
        file_ = dir_ / "data" / "prefs.sqlite";
        log_.capture(true);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const fs::path& p, const std::string& bytes, std::streamoff at = 0) {
        // Opening for both reading and writing keeps the existing content, so a single byte can be
        // patched at an offset, but it fails when the file is missing. The second open, without
        // the read flag, then creates it.
        std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
        if (!out) out.open(p, std::ios::binary | std::ios::out);
        out.seekp(at);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs `body` in a child process and returns its exit status (or -signal when it was killed).
    template <class Body> static int inChild(Body body) {
        pid_t pid = fork();
        // _exit ends the child without running the fixture's TearDown, which would delete the
        // folder the parent still uses.
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that returns 10 gives 10; one killed by SIGKILL, signal 9, gives -9, so the two
        // can't be confused.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    fs::path dir_;
    fs::path file_;
    Log log_;
};

TEST_F(KeyValueStoreTest, FlushedChangesSurviveReopening) {
    // Keys go in as bound text, so one that looks like SQL is just a name.
    const std::string sqlLooking = "x'); DROP TABLE kv; --";
    {
        KeyValueStore store(file_, log_);
        EXPECT_TRUE(store.isPersistent());
        store.setInt("level", 4);
        store.setInt("gone", 9);
        store.setInt(sqlLooking, -7);
        store.setInt("big", 2147483647);
        store.flush();
        // Both changes touch keys already in the file, so the second flush has to remove one row
        // and replace another, not just add new ones.
        store.deleteKey("gone");
        store.setInt("level", 5); // overwrites a flushed value
        EXPECT_EQ(store.getInt("level", 0), 5) << "reads see writes before the flush";
        EXPECT_FALSE(store.hasKey("gone"));
        store.flush();
    }
    // The first store is closed by now, so these values can only come from the file.
    KeyValueStore again(file_, log_);
    EXPECT_EQ(again.getInt("level", 0), 5);
    EXPECT_EQ(again.getInt(sqlLooking, 0), -7);
    EXPECT_EQ(again.getInt("big", 0), 2147483647);
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_EQ(again.getInt("gone", 42), 42);
    EXPECT_TRUE(log_.captured().empty());
}

TEST_F(KeyValueStoreTest, DeleteAllThenSetKeepsOnlyTheLaterKeys) {
    {
        KeyValueStore store(file_, log_);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.flush();
        // Order matters: the clear must reach the file before the later set, or "c" would be wiped
        // along with "a" and "b".
        store.deleteAll();
        store.setInt("c", 3);
        store.flush();
    }
    KeyValueStore again(file_, log_);
    EXPECT_FALSE(again.hasKey("a"));
    EXPECT_FALSE(again.hasKey("b"));
    EXPECT_EQ(again.getInt("c", 0), 3);
}

TEST_F(KeyValueStoreTest, SettingTheHeldValueIsStillWritten) {
    KeyValueStore writer(file_, log_);
    writer.setInt("level", 1);
    writer.flush();
    {
        KeyValueStore other(file_, log_); // a second writer changes the file behind the first one's back
        other.setInt("level", 5);
    }
    // The writer still holds 1 from its own flush while the file now says 5. Skipping this set as
    // unchanged would leave 5 for the next reader.
    writer.setInt("level", 1);
    writer.flush();
    KeyValueStore reader(file_, log_);
    EXPECT_EQ(reader.getInt("level", 0), 1);
}

TEST_F(KeyValueStoreTest, UnflushedWriteIsKeptOnOrderlyCloseAndLostOnlyWhenTheProcessDies) {
    int died = inChild([&] {
        // The child opens its own store after the fork, since a SQLite connection must not be
        // carried from one process into another.
        Log log;
        KeyValueStore store(file_, log);
        store.setInt("flushed", 1);
        store.flush();
        store.setInt("pending", 2);
        // SIGKILL cannot be caught, so no destructor runs and the pending value has no chance to
        // be written. The return after it would give 0 and fail the parent's check.
        raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(died, -SIGKILL);
    {
        KeyValueStore store(file_, log_);
        EXPECT_EQ(store.getInt("flushed", 0), 1);
        EXPECT_FALSE(store.hasKey("pending"));
        store.setInt("pending", 2); // no flush: the destructor writes it
    }
    KeyValueStore again(file_, log_);
    EXPECT_EQ(again.getInt("pending", 0), 2);
}

// One way to spoil the file before a store opens it. The name becomes part of the test's name,
// where GoogleTest accepts only letters, digits and underscores.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

void garbageBytes(const fs::path& file) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file when
    // the function returns.
    std::ofstream(file, std::ios::binary) << "this is not a database, just some bytes\x01\x02\x03";
}

void brokenTablePage(const fs::path& file) {
    {
        Log log;
        KeyValueStore store(file, log);
        for (int i = 0; i < 200; ++i)
            store.setInt("key" + std::to_string(i), i);
    } // closing checkpoints everything into the main file
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // With 4096-byte pages, page one covers bytes 0 to 4095 and stays whole. The header and schema
    // still read well, so the damage shows only when the later page is examined.
    out.seekp(4096); // second page: the table's data
    const std::string junk(4096, '\xA5');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

void tableOfAnotherShape(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A sound SQLite file with a table of the expected name but without the key and value columns,
    // so only a look at the table's shape can reject it.
    sqlite3_exec(db, "CREATE TABLE kv(name TEXT, note TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class KeyValueStoreDamageTest : public KeyValueStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(KeyValueStoreDamageTest, DamagedFileIsMovedAsideAndPlayStartsFromDefaults) {
    fs::create_directories(file_.parent_path());
    GetParam().apply(file_);
    // Read after the damage and before the store opens, to compare later with the copy that was
    // moved aside.
    const std::string before = readBytes(file_);
    fs::path aside = file_;
    aside += ".corrupt";
    // Taking the first name makes the store pick the next free one, and shows that an earlier copy
    // is never overwritten.
    writeBytes(aside, "an older damaged copy");
    fs::path secondAside = file_;
    secondAside += ".corrupt2";
    {
        KeyValueStore store(file_, log_);
        EXPECT_TRUE(store.isPersistent());
        // The broken-page case wrote key1 before the damage, so its absence shows that play starts
        // empty there.
        EXPECT_FALSE(store.hasKey("key1"));
        EXPECT_EQ(store.getInt("level", 1), 1);
        store.setInt("level", 3);
    }
    ASSERT_EQ(log_.captured().size(), 1u);
    EXPECT_NE(log_.captured()[0].find(secondAside.string()), std::string::npos) << log_.captured()[0];
    EXPECT_EQ(readBytes(aside), "an older damaged copy");
    EXPECT_TRUE(readBytes(secondAside) == before) << "the damaged file is kept as it was found";
    KeyValueStore fresh(file_, log_);
    EXPECT_EQ(fresh.getInt("level", 0), 3);
    // Still one message: reopening the replacement file adds none.
    EXPECT_EQ(log_.captured().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyValueStoreDamageTest,
                         ::testing::Values(Damage{"GarbageBytes", garbageBytes},
                                           Damage{"BrokenTablePage", brokenTablePage},
                                           Damage{"TableOfAnotherShape", tableOfAnotherShape}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store whose pages are all sound but whose key index lists "level" for a row the table does not hold:
// the open-time check passes, and writing "level" fails as damaged. Swapping the roots of two tables of
// the same shape does it; "coins" is added after the swap, so it is a value the run holds.
void writeFailsAsDamaged(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const char* make = "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "CREATE TABLE spare(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO kv VALUES('level', 1);";
    ASSERT_EQ(sqlite3_exec(db, make, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Returns the page where a table's tree starts, or 0 when no such table is found.
    const auto rootOf = [db](const char* table) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
        const int root = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        return root;
    };
    // Both roots are read before either is changed; the swap needs the old values.
    const int kvRoot = rootOf("kv");
    const int spareRoot = rootOf("spare");
    const auto setRoot = [](const char* table, int root) {
        return "UPDATE sqlite_master SET rootpage = " + std::to_string(root) + " WHERE name = '" + table +
               "';";
    };
    // SQLite refuses direct updates of its schema table unless writable_schema is on. Matching on
    // the table name leaves the key indexes where they were, so kv's index still lists "level"
    // while its table is now the empty one.
    const std::string swap = "PRAGMA writable_schema=ON;" + setRoot("kv", spareRoot) +
                             setRoot("spare", kvRoot) + "PRAGMA writable_schema=OFF;";
    ASSERT_EQ(sqlite3_exec(db, swap.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // An open connection keeps the schema it has already read, so the swapped roots are picked up
    // by opening the file again.
    sqlite3_close(db);
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The index sends "level" to row 1. Without an explicit rowid, "coins" would get row 1 in the
    // empty table and be found in its place; row 7 leaves that entry pointing at nothing.
    const char* coins = "INSERT INTO kv(rowid, key, value) VALUES(7, 'coins', 5)";
    ASSERT_EQ(sqlite3_exec(db, coins, nullptr, nullptr, nullptr), SQLITE_OK);
    // Proves the file really refuses the write the test depends on.
    const int rc = sqlite3_exec(db, "UPDATE kv SET value = 2 WHERE key = 'level'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_NE(rc, SQLITE_OK) << "the crafted file takes writes";
}

TEST_F(KeyValueStoreTest, StoreThatFailsAWriteAsDamagedIsMovedAsideAndRewrittenAtOnce) {
    fs::create_directories(file_.parent_path());
    writeFailsAsDamaged(file_);
    fs::path aside = file_;
    aside += ".corrupt";
    writeBytes(aside, "an older damaged copy");
    fs::path secondAside = file_;
    secondAside += ".corrupt2";
    {
        KeyValueStore store(file_, log_);
        ASSERT_TRUE(store.isPersistent());
        ASSERT_TRUE(log_.captured().empty()) << "the file passes the open-time check: " << log_.captured()[0];
        // Loaded from the crafted file and never set in this run, so finding it again at the end
        // shows that the repair writes all held values, not only the changed ones.
        EXPECT_EQ(store.getInt("coins", 0), 5);
        store.setInt("level", 3);
        store.flush();
        // The failed write, the move and the rewrite all happen within one flush, leaving nothing
        // for a later one.
        EXPECT_FALSE(store.hasPendingChanges());
        ASSERT_EQ(log_.captured().size(), 1u);
        EXPECT_NE(log_.captured()[0].find(secondAside.string()), std::string::npos) << log_.captured()[0];
        // A second save goes to the replacement file and must work without another message.
        store.setInt("level", 4);
        store.flush();
        EXPECT_FALSE(store.hasPendingChanges());
        EXPECT_EQ(log_.captured().size(), 1u) << log_.captured().back();
    }
    EXPECT_EQ(readBytes(aside), "an older damaged copy");
    EXPECT_TRUE(fs::exists(secondAside));
    // Killed right after the repair or closed in order, the fresh file holds everything the run held.
    KeyValueStore fresh(file_, log_);
    EXPECT_EQ(fresh.getInt("level", 0), 4);
    EXPECT_EQ(fresh.getInt("coins", 0), 5);
    EXPECT_EQ(log_.captured().size(), 1u);
}

// Found by the store fuzzer: a file whose key index points at the wrong rows passes the open-time check and
// takes every write without an error, but the writes land on other keys ("levelUnlock" overwrote
// "ImageNameck"); the next run had lost them.
TEST_F(KeyValueStoreTest, WritesThatAKeyIndexSendsAstrayAreCaughtAndSavedInAFreshFile) {
    fs::create_directories(file_.parent_path());
    // Works on a copy, because the store moves and replaces the file it is given.
    fs::copy_file(fs::path(DIGSITE_TEST_DATA) / "store" / "index_points_elsewhere.sqlite", file_);
    {
        KeyValueStore store(file_, log_);
        ASSERT_TRUE(store.isPersistent());
        // The text after the assertion is evaluated only when it fails, so the first element is
        // not read from an empty log.
        ASSERT_TRUE(log_.captured().empty()) << "the file passes the open-time check: " << log_.captured()[0];
        EXPECT_EQ(store.getInt("level", 0), 3);
        store.setInt("level", 4);
        store.setInt("levelUnlock", 7);
        // A delete goes through the same index, so it too must hold in the fresh file.
        store.deleteKey("Tutorial");
        store.flush();
        EXPECT_FALSE(store.hasPendingChanges());
        ASSERT_EQ(log_.captured().size(), 1u);
        EXPECT_NE(log_.captured()[0].find("does not match"), std::string::npos) << log_.captured()[0];
    }
    KeyValueStore next(file_, log_);
    EXPECT_EQ(next.getInt("level", 0), 4);
    EXPECT_EQ(next.getInt("levelUnlock", 0), 7);
    EXPECT_FALSE(next.hasKey("Tutorial"));
    EXPECT_EQ(next.getInt("ImageNameck", 0), 4) << "the other values the run held are kept";
    EXPECT_EQ(log_.captured().size(), 1u);
}

// Found by the store fuzzer: a file whose header asks for a newer writer (byte 18) is read but never
// written; every save failed with "will try again" and no progress was ever saved again.
TEST_F(KeyValueStoreTest, AFileOnlyANewerWriterMayWriteIsMovedAsideAtTheFirstSaveWithItsValuesKept) {
    {
        KeyValueStore store(file_, log_);
        store.setInt("agreed", 1);
        store.setInt("level", 2);
    }
    // Patches one byte of a file that was closed in order; its rows are intact and can still be
    // read.
    writeBytes(file_, std::string(1, '\x03'), 18);
    {
        KeyValueStore store(file_, log_);
        ASSERT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getInt("level", 0), 2);
        store.setInt("level", 3);
        store.flush();
        EXPECT_FALSE(store.hasPendingChanges());
        ASSERT_EQ(log_.captured().size(), 1u);
        EXPECT_NE(log_.captured()[0].find("moved it to"), std::string::npos) << log_.captured()[0];
    }
    KeyValueStore next(file_, log_);
    EXPECT_EQ(next.getInt("level", 0), 3);
    EXPECT_EQ(next.getInt("agreed", 0), 1);
    EXPECT_EQ(log_.captured().size(), 1u);
}

TEST_F(KeyValueStoreTest, DirectoryInTheWayRunsFromMemoryAndIsLeftAlone) {
    // Creates a folder at the very path where the database file should be, with something inside
    // that must survive.
    fs::create_directories(file_ / "inside");
    {
        KeyValueStore store(file_, log_);
        EXPECT_FALSE(store.isPersistent());
        store.setInt("level", 2);
        EXPECT_EQ(store.getInt("level", 0), 2);
        store.flush();
        // With no file to write to, changes stay pending for the whole run, yet reads still see
        // them.
        EXPECT_TRUE(store.hasPendingChanges());
    }
    // Opening, flushing and closing together log one message, not one each.
    EXPECT_EQ(log_.captured().size(), 1u);
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
}

TEST_F(KeyValueStoreTest, FlushBlockedByAnotherWriterKeepsChangesForTheNextFlush) {
    KeyValueStore store(file_, log_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once without changing anything, so the store can open no write
    // transaction until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.setInt("level", 6);
    store.flush();
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(log_.captured().size(), 1u);
    EXPECT_EQ(store.flushCount(), 0u) << "a failed flush saved nothing";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.flush();
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(store.flushCount(), 1u);
    store.flush();
    EXPECT_EQ(store.flushCount(), 1u) << "a flush with nothing pending saved nothing";
    KeyValueStore reader(file_, log_);
    EXPECT_EQ(reader.getInt("level", 0), 6);
    EXPECT_EQ(log_.captured().size(), 1u);
}

TEST_F(KeyValueStoreTest, FlushOnAFullDiskKeepsChangesForTheNextFlush) {
    // A file size limit makes every write fail the way a full disk does; done in a child so the
    // limit stays there.
    int result = inChild([&] {
        // Passing the size limit raises SIGXFSZ, which by default kills the process. Ignored, it
        // lets the write fail with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        Log log;
        log.capture(true);
        KeyValueStore store(file_, log);
        store.setInt("level", 1);
        // Saved before the limit applies, so the later failure hits an existing database and not
        // its creation.
        store.flush();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // Only the soft limit is lowered; an ordinary process may raise it again up to the hard
        // limit, which the recovery step relies on.
        limit.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &limit);
        store.setInt("level", 7);
        store.flush();
        // GoogleTest failures in the child would not reach the parent, so each check has its own
        // exit code: 10 for changes lost, 11 for a wrong message count, 12 for a failed retry.
        if (!store.hasPendingChanges()) return 10;
        if (log.captured().size() != 1) return 11;
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        store.flush();
        if (store.hasPendingChanges()) return 12;
        return 0;
    });
    ASSERT_EQ(result, 0);
    KeyValueStore reader(file_, log_);
    EXPECT_EQ(reader.getInt("level", 0), 7);
}

TEST_F(KeyValueStoreTest, DestroyedStoreIsNoLongerActive) {
    {
        KeyValueStore store(file_, log_);
        KeyValueStore::setActive(&store);
        EXPECT_EQ(KeyValueStore::active(), &store);
    }
    // The destructor must clear the shared pointer, or later callers would reach a dead object.
    EXPECT_EQ(KeyValueStore::active(), nullptr);
}

// A child writes the same new generation to eight keys and flushes, again and again; it is killed at
// seeded random moments. After every kill each key must hold the same generation, never older than
// one already seen, and the file must open cleanly.
TEST_F(KeyValueStoreTest, KilledWriterLeavesOneConsistentGeneration) {
    constexpr std::array<std::string_view, 8> kKeys = {"level",        "levelUnlock",   "score",
                                                       "rateUs",       "swordSelected", "sword1Unlock",
                                                       "sword2Unlock", "control"};
    constexpr int kKills = 50;
    constexpr int kMaxDelayUs = 12000;
    // The fixed seed repeats the same delays on each run, though where a kill lands in the writer
    // still depends on scheduling.
    std::mt19937 rng(1234567);
    std::uniform_int_distribution<int> delayUs(0, kMaxDelayUs);

    int seen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t pid = fork();
        if (pid == 0) {
            Log log;
            KeyValueStore store(file_, log);
            if (!store.isPersistent()) _exit(3);
            // Continues from the last saved generation, so numbers keep rising across kills. The
            // loop has no end; only the signal stops the child.
            for (int generation = store.getInt(kKeys[0], 0) + 1;; ++generation) {
                for (std::string_view key : kKeys)
                    store.setInt(key, generation);
                store.flush();
            }
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that could not open a persistent store exits with 3 and is caught here, instead
        // of passing as a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;

        // Opened only once the child is gone, and closed at the end of the round, so no connection
        // is open in the parent at the next fork.
        KeyValueStore store(file_, log_);
        ASSERT_TRUE(store.isPersistent());
        // An early kill may come before the first flush. Then all eight keys must be missing and
        // the generation reads 0; a mix of present and missing keys fails.
        const bool present = store.hasKey(kKeys[0]);
        const int generation = store.getInt(kKeys[0], 0);
        for (std::string_view key : kKeys) {
            ASSERT_EQ(store.hasKey(key), present) << "kill " << kill << ", key " << key;
            ASSERT_EQ(store.getInt(key, 0), generation) << "kill " << kill << ", key " << key;
        }
        // A kill during the flush of 42 may leave 41 or 42 in every key. Once 42 has been read, a
        // later round that finds 41 fails.
        ASSERT_GE(generation, seen) << "kill " << kill << " lost a committed flush";
        seen = generation;
    }
    EXPECT_TRUE(log_.captured().empty()) << log_.captured().front();
    EXPECT_GT(seen, 0) << "no kill landed after a flush";
    // A kill must not make the file look damaged either, so no copy may have been moved aside.
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
}

} // namespace
} // namespace dig
