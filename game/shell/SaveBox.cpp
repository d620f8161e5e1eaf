/*
 * Passes progress records to and from the preference store; a write replaces all three values, so
 * callers load before changing one.
 */
#include "game/shell/SaveBox.h"

#include "engine/prefs/Prefs.h"

namespace Velqor {

SaveBox SaveBoxLoader::Load() {
    SaveBox record;
    return Load(record);
}

SaveBox& SaveBoxLoader::Load(SaveBox& aSaveBox) {
    Zelkit::Prefs::ZelPrefs::Deserialize(aSaveBox);
    return aSaveBox;
}

void SaveBoxLoader::Write(const SaveBox& aSaveBox) {
    Zelkit::Prefs::ZelPrefs::Serialize(aSaveBox);
    Engine::Prefs::Save();
}

} // namespace Velqor
