/*
 * Checks the Preferences record against a KeyValueStore on a file of its own for each test. The
 * fixture makes that store the active one, which Preferences and the stored-int helpers read and
 * write. A setter saves the whole record and flushes, and a second store opened on the same file
 * then shows what has reached the disk. Records are snapshots, so a later write through one does
 * not change another.
 */
#include "flow/Preferences.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace dig {
namespace {

namespace fs = std::filesystem;

using Stored = std::map<std::string, int>;

// The values read while the store is empty. Tests compare with this map, or with a copy that has
// one entry changed, and its keys are the ones onDisk looks for.
const Stored kFirstLaunch = {{"level", 1},         {"levelUnlock", 1},  {"score", 0},        {"rateUs", 1},
                             {"swordSelected", 1}, {"sword1Unlock", 0}, {"sword2Unlock", 0}, {"control", 1}};

// What a record reads, under the store keys.
Stored recordOf(const Preferences& p) {
    return {{"level", p.Level()},
            {"levelUnlock", p.LevelUnlock()},
            {"score", p.Score()},
            {"rateUs", p.RateUs()},
            {"swordSelected", p.SwordSelected()},
            {"sword1Unlock", p.Sword1Unlock()},
            {"sword2Unlock", p.Sword2Unlock()},
            {"control", p.Control()}};
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern then
        // holds the path of the new directory.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.sqlite";
        store_ = std::make_unique<KeyValueStore>(file_, log_);
        KeyValueStore::setActive(store_.get());
    }
    void TearDown() override {
        store_.reset();
        KeyValueStore::setActive(nullptr);
        fs::remove_all(dir_);
    }

    // The record's keys as a second store finds them in the file: only what was flushed.
    [[nodiscard]] Stored onDisk() const {
        KeyValueStore reader(file_, log_);
        Stored out;
        // A key that isn't stored is left out instead of read as 0, so an empty map means that
        // none of these keys is in the file.
        for (const auto& [key, unused] : kFirstLaunch)
            if (reader.hasKey(key)) out[key] = reader.getInt(key, 0);
        return out;
    }

    fs::path dir_;
    fs::path file_;
    mutable Log log_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_F(PreferencesTest, FirstLaunchReadsTheDefaults) {
    EXPECT_EQ(recordOf(*Preferences::Instance()), kFirstLaunch);
    EXPECT_TRUE(onDisk().empty()) << "reading writes nothing";
}

struct PropertyWrite {
    const char* key;
    // The one-int signature picks the setter from the overloads that share a name with the getter.
    void (Preferences::*set)(int);
    int value;
};

class PreferencesWriteTest : public PreferencesTest, public ::testing::WithParamInterface<PropertyWrite> {};

TEST_P(PreferencesWriteTest, WriteSavesAllEightKeysAndFlushes) {
    const PropertyWrite& write = GetParam();
    auto record = Preferences::Instance();
    ((*record).*write.set)(write.value);

    Stored expected = kFirstLaunch;
    expected[write.key] = write.value;
    EXPECT_EQ(recordOf(*record), expected);
    // The file held none of the keys before, so one write such as level = 7 must have saved the
    // other seven at their defaults.
    EXPECT_EQ(onDisk(), expected);
    EXPECT_FALSE(store_->hasPendingChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Properties, PreferencesWriteTest,
    ::testing::Values(PropertyWrite{"level", &Preferences::Level, 7},
                      PropertyWrite{"level", &Preferences::Level, 1}, // the value it already holds
                      PropertyWrite{"levelUnlock", &Preferences::LevelUnlock, 10},
                      PropertyWrite{"score", &Preferences::Score, 250},
                      PropertyWrite{"rateUs", &Preferences::RateUs, 0},
                      PropertyWrite{"swordSelected", &Preferences::SwordSelected, 2},
                      PropertyWrite{"sword1Unlock", &Preferences::Sword1Unlock, 1},
                      PropertyWrite{"sword2Unlock", &Preferences::Sword2Unlock, 1},
                      PropertyWrite{"control", &Preferences::Control, 0}),
    [](const auto& info) { return std::string(info.param.key) + "_" + std::to_string(info.param.value); });

TEST_F(PreferencesTest, EarlierRecordKeepsItsValuesLaterRecordSeesTheWrite) {
    auto before = Preferences::Instance();
    auto writer = Preferences::Instance();
    // LevelUnlock goes from 1 to 2, and the Level write that follows saves the same record again,
    // so it must carry that 2 along.
    writer->LevelUnlock(writer->LevelUnlock() + 1);
    writer->Level(3);
    auto after = Preferences::Instance();

    EXPECT_EQ(before->Level(), 1);
    EXPECT_EQ(before->LevelUnlock(), 1);
    EXPECT_EQ(after->Level(), 3);
    EXPECT_EQ(after->LevelUnlock(), 2);
    EXPECT_NE(before, after) << "every use builds a fresh record";
}

TEST_F(PreferencesTest, SaveCarriesTheDirectKeysWrittenWithoutFlush) {
    writeStoredInt(kTutorialKey, 1);
    // writeStoredInt leaves its value pending; the flush in the Score setter takes it to the file
    // with the record.
    Preferences::Instance()->Score(5);
    KeyValueStore reader(file_, log_);
    EXPECT_EQ(reader.getInt(kTutorialKey, 0), 1);
}

TEST_F(PreferencesTest, ResetRemovesEveryKeyIncludingTheDirectOnes) {
    auto record = Preferences::Instance();
    record->Level(4);
    writeStoredInt(kTutorialKey, 1);
    writeStoredInt(kAgreedKey, 1);
    writeStoredInt(kImageNameKey, 12);
    // This save flushes the three direct keys as well, so Reset has to clear them from the file
    // and not just from memory.
    record->Score(9);

    record->Reset();

    EXPECT_EQ(recordOf(*record), kFirstLaunch);
    EXPECT_EQ(recordOf(*Preferences::Instance()), kFirstLaunch);
    EXPECT_TRUE(onDisk().empty());
    KeyValueStore reader(file_, log_);
    for (std::string_view key : {kTutorialKey, kAgreedKey, kImageNameKey}) {
        EXPECT_FALSE(store_->hasKey(key)) << key;
        EXPECT_FALSE(reader.hasKey(key)) << key;
    }
}

TEST_F(PreferencesTest, WithoutAStoreRecordsReadDefaultsAndWritesDoNothing) {
    // store_ still exists but is no longer active, so onDisk can confirm at the end that nothing
    // was written to its file.
    KeyValueStore::setActive(nullptr);
    auto record = Preferences::Instance();
    EXPECT_EQ(recordOf(*record), kFirstLaunch);
    record->Level(5);
    record->Reset();
    writeStoredInt(kAgreedKey, 1);
    EXPECT_EQ(readStoredInt(kAgreedKey), 0);
    EXPECT_EQ(recordOf(*Preferences::Instance()), kFirstLaunch);
    EXPECT_TRUE(onDisk().empty());
}

} // namespace
} // namespace dig
