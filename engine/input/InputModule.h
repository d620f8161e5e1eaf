#pragma once
// The world's input: at the start of each frame it ends the last frame's transitions and applies
// the current source's events for the new frame.
#include <cassert>
#include <memory>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/input/InputScriptFile.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace Engine {

class InputModule : public WorldModule {
public:
    const InputState& State() const { return _state; }
    InputSource* Source() const { return _source.get(); }
    // Replaces the source; whatever the old one held is canceled on the next frame.
    // Returns the new source for wiring it up.
    template <class T>
    T& SetSource(std::unique_ptr<T> aSource) {
        assert(aSource && "an input source is required");
        T& raw = *aSource;
        _source = std::move(aSource);
        _sourceReplaced = true;
        return raw;
    }

    // From now on every event the sources hand over is kept with its frame number, for
    // InputScriptFile::Save.
    void StartRecording() { _recording = true; }
    const std::vector<TimedInputEvent>& Recorded() const { return _recorded; }

    void OnFrameStart() override;

private:
    InputState _state;
    std::unique_ptr<InputSource> _source;
    std::vector<InputEvent> _events;  // reused each frame
    bool _sourceReplaced = false;
    bool _recording = false;
    std::vector<TimedInputEvent> _recorded;
};

} // namespace Engine
