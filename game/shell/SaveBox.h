#pragma once
// The player's progress: three integers kept in the engine's preference store under fixed keys.
#include "framework/prefs/ZelPrefs.h"

namespace Velqor {

class SaveBox {
public:
    int levelIndex = 0;         // the level to play next, an index into the levels preset
    int displayLevelIndex = 1;  // the one-based level number shown to the player
    int coins = 0;

    static void PrefsKeys(Zelkit::Prefs::PrefsFields<SaveBox>& f) {
        using Zelkit::Prefs::PrefsKeyAttribute;
        f.Add(PrefsKeyAttribute("levelIndex"), &SaveBox::levelIndex)
            .Add(PrefsKeyAttribute("displayLevelIndex"), &SaveBox::displayLevelIndex)
            .Add(PrefsKeyAttribute("coins"), &SaveBox::coins);
    }
};

class SaveBoxLoader {
public:
    SaveBoxLoader() = delete;
    // A new record read from the store (defaults for missing keys).
    static SaveBox Load();
    // Reads the store into the caller's record; a missing key keeps the record's own value.
    static SaveBox& Load(SaveBox& aSaveBox);
    // Writes every value and saves the store to disk at once.
    static void Write(const SaveBox& aSaveBox);
};

} // namespace Velqor
