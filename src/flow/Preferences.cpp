/*
 * Holds the player's progress as a copy of eight stored integers. Each Instance() call builds a
 * separate record and loads it, and each setter writes all eight fields back. A record kept across
 * another record's save would therefore restore its old values with its next setter, so take a new
 * Instance() for each change. Without an active store, reads give defaults and a set value lives
 * only in its own record.
 */
#include "flow/Preferences.h"

#include "platform/store/KeyValueStore.h"

namespace dig {

namespace {

// These strings are the names in the saved data. After changing one, the value saved under the old
// name is no longer found and the default is used.
constexpr std::string_view kLevelKey = "level";
constexpr std::string_view kLevelUnlockKey = "levelUnlock";
constexpr std::string_view kScoreKey = "score";
constexpr std::string_view kRateUsKey = "rateUs";
constexpr std::string_view kControlKey = "control";
constexpr std::string_view kSwordSelectedKey = "swordSelected";
constexpr std::string_view kSword1UnlockKey = "sword1Unlock";
constexpr std::string_view kSword2UnlockKey = "sword2Unlock";

} // namespace

std::shared_ptr<Preferences> Preferences::_instance;

int readStoredInt(std::string_view key, int defaultValue) {
    const KeyValueStore* store = KeyValueStore::active();
    return store ? store->getInt(key, defaultValue) : defaultValue;
}

void writeStoredInt(std::string_view key, int value) {
    if (KeyValueStore* store = KeyValueStore::active()) store->setInt(key, value);
}

std::shared_ptr<Preferences> Preferences::Instance() {
    auto record = std::make_shared<Preferences>();
    record->Load();
    // The returned pointer shares ownership, so a caller's record stays valid after the next call
    // replaces `_instance`.
    _instance = record;
    return record;
}

void Preferences::Load() {
    _level = readStoredInt(kLevelKey, kDefaultLevel);
    _levelUnlock = readStoredInt(kLevelUnlockKey, kDefaultLevelUnlock);
    _score = readStoredInt(kScoreKey, kDefaultScore);
    _rateUs = readStoredInt(kRateUsKey, kDefaultRateUs);
    _control = readStoredInt(kControlKey, kDefaultControl);
    _SwordSelected = readStoredInt(kSwordSelectedKey, kDefaultSwordSelected);
    _Sword1Unlock = readStoredInt(kSword1UnlockKey, kDefaultSword1Unlock);
    _Sword2Unlock = readStoredInt(kSword2UnlockKey, kDefaultSword2Unlock);
}

void Preferences::Save() {
    KeyValueStore* store = KeyValueStore::active();
    if (!store) return;
    store->setInt(kLevelKey, _level);
    store->setInt(kLevelUnlockKey, _levelUnlock);
    store->setInt(kScoreKey, _score);
    store->setInt(kRateUsKey, _rateUs);
    store->setInt(kControlKey, _control);
    store->setInt(kSwordSelectedKey, _SwordSelected);
    store->setInt(kSword1UnlockKey, _Sword1Unlock);
    store->setInt(kSword2UnlockKey, _Sword2Unlock);
    // One flush after all eight writes covers the whole record.
    store->flush();
}

void Preferences::Reset() {
    if (KeyValueStore* store = KeyValueStore::active()) {
        // This also clears keys outside the record, such as kAgreedKey and kTutorialKey, so the
        // consent notice is due again at the next start.
        store->deleteAll();
        store->flush();
    }
    // Runs with or without a store, so the fields return to their defaults in both cases.
    Load();
}

void Preferences::Level(int v) {
    // The field must change before Save, which writes from the fields.
    _level = v;
    Save();
}

void Preferences::LevelUnlock(int v) {
    _levelUnlock = v;
    Save();
}

void Preferences::Score(int v) {
    _score = v;
    Save();
}

void Preferences::RateUs(int v) {
    _rateUs = v;
    Save();
}

void Preferences::SwordSelected(int v) {
    _SwordSelected = v;
    Save();
}

void Preferences::Sword1Unlock(int v) {
    _Sword1Unlock = v;
    Save();
}

void Preferences::Sword2Unlock(int v) {
    _Sword2Unlock = v;
    Save();
}

void Preferences::Control(int v) {
    _control = v;
    Save();
}

} // namespace dig
