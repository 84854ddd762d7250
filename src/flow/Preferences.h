#pragma once
#include <memory>
#include <string_view>

namespace dig {

/// Store keys that screens read and write directly, without the progress record. Absent means 0.
inline constexpr std::string_view kTutorialKey = "Tutorial";   ///< 1 once the tutorial is finished or skipped
inline constexpr std::string_view kAgreedKey = "agreed";       ///< 1 once the privacy notice is accepted
inline constexpr std::string_view kImageNameKey = "ImageName"; ///< number of the last screenshot saved
inline constexpr std::string_view kVoiceKey = "voice";         ///< 0 once the player switched the voice off

/// Value of `key` in the active store; `defaultValue` when absent or when no store is active.
[[nodiscard]] int readStoredInt(std::string_view key, int defaultValue = 0);
/// Sets `key` in the active store, unflushed: the next save or the exit writes it. No-op without a store.
void writeStoredInt(std::string_view key, int value);

/// The player's progress: the in-memory image of eight integer keys of the active key-value store.
/// Every property write saves all eight keys and flushes. A plain object, never on a scene object.
class Preferences {
public:
    /// A fresh record loaded from the store (defaults when no store is active); also kept in `_instance`.
    [[nodiscard]] static std::shared_ptr<Preferences> Instance();

    /// Reads the eight keys into the fields, each with its default when absent.
    void Load();
    /// Writes the eight fields to their keys and flushes the store; does nothing when no store is active.
    void Save();
    /// Deletes every key of the store (not only the record's), flushes, then loads the defaults.
    void Reset();

    /// Current level number, counted from 1.
    [[nodiscard]] int Level() const { return _level; }
    /// Sets the current level number and saves the record.
    void Level(int v);
    /// Highest level number the level selection offers.
    [[nodiscard]] int LevelUnlock() const { return _levelUnlock; }
    /// Sets the highest unlocked level number and saves the record.
    void LevelUnlock(int v);
    /// Carried and persisted; nothing else reads it.
    [[nodiscard]] int Score() const { return _score; }
    /// Sets the score and saves the record.
    void Score(int v);
    /// Carried and persisted; nothing else reads it.
    [[nodiscard]] int RateUs() const { return _rateUs; }
    /// Sets the rating flag and saves the record.
    void RateUs(int v);
    /// Carried and persisted; nothing else reads it.
    [[nodiscard]] int SwordSelected() const { return _SwordSelected; }
    /// Sets the selected sword and saves the record.
    void SwordSelected(int v);
    /// Carried and persisted; nothing else reads it.
    [[nodiscard]] int Sword1Unlock() const { return _Sword1Unlock; }
    /// Sets the first sword's unlock flag and saves the record.
    void Sword1Unlock(int v);
    /// Carried and persisted; nothing else reads it.
    [[nodiscard]] int Sword2Unlock() const { return _Sword2Unlock; }
    /// Sets the second sword's unlock flag and saves the record.
    void Sword2Unlock(int v);
    /// Carried and persisted; nothing else reads it.
    [[nodiscard]] int Control() const { return _control; }
    /// Sets the control scheme and saves the record.
    void Control(int v);

private:
    static constexpr int kDefaultLevel = 1;
    static constexpr int kDefaultLevelUnlock = 1;
    static constexpr int kDefaultScore = 0;
    static constexpr int kDefaultRateUs = 1;
    static constexpr int kDefaultSwordSelected = 1;
    static constexpr int kDefaultSword1Unlock = 0;
    static constexpr int kDefaultSword2Unlock = 0;
    static constexpr int kDefaultControl = 1;

    int _level = kDefaultLevel;
    int _levelUnlock = kDefaultLevelUnlock;
    int _score = kDefaultScore;
    int _rateUs = kDefaultRateUs;
    int _SwordSelected = kDefaultSwordSelected;
    int _Sword1Unlock = kDefaultSword1Unlock;
    int _Sword2Unlock = kDefaultSword2Unlock;
    int _control = kDefaultControl;

    static std::shared_ptr<Preferences> _instance;
};

} // namespace dig
