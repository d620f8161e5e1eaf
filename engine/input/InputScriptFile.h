#pragma once
// Input timeline files, for tests and recorded runs:
//     {"actions": [
//         {"action": "tap", "frame": 10, "at": [207, 448]},
//         {"action": "hold", "frames": [20, 80], "at": [100, 100], "touch": 1},
//         {"action": "drag", "frames": [100, 130], "from": [50, 400], "to": [350, 400]},
//         {"action": "press" | "move" | "release", "frame": 5, "at": [10, 20]},
//         {"action": "keyDown" | "keyUp", "frame": 3, "key": "Space"},
//         {"action": "cancelAll", "frame": 7}
//     ]}
// Positions are pixels from the bottom-left; "touch" is optional (0, the mouse, by default).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace Engine {

class ScriptedInputSource;

// One event of a recorded timeline and the frame it belongs to.
struct TimedInputEvent {
    std::int64_t frame = 0;
    InputEvent event;
};

class InputScriptFile {
public:
    // Adds the file's actions to aSource. On any error nothing is added and every error is
    // returned, each as "file: actions[index] (action): what is wrong".
    static std::vector<std::string> Load(const std::string& aPath, ScriptedInputSource& aSource);
    // Writes aEvents as one action each (press, move, release, keyDown, keyUp, cancelAll; hovers
    // have no action and are left out), through a temporary file, so a failed write leaves any
    // earlier file whole. Returns what went wrong, or an empty string.
    static std::string Save(const std::string& aPath, const std::vector<TimedInputEvent>& aEvents);
};

} // namespace Engine
