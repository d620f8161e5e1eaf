#pragma once
// Moves its object along a PathComponent's path by distance: each physics step it advances by its
// speed and takes the path's point and rotation there, stood upright (path rotation * Euler(0, 0, 90)).
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/path/EndOfPathInstruction.h"
#include "engine/path/PathChangedEvent.h"
#include "engine/scene/FieldCodec.h"

namespace Engine {

template <>
struct EnumNames<EndOfPathInstruction> {
    static constexpr std::array<std::pair<EndOfPathInstruction, std::string_view>, 3> entries{
        {{EndOfPathInstruction::Loop, "Loop"},
         {EndOfPathInstruction::Reverse, "Reverse"},
         {EndOfPathInstruction::Stop, "Stop"}}};
};

class PathComponent;

class PathFollower : public Behaviour {
public:
    ObjectRef<PathComponent> pathCreator;
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;
    float speed = 5.0f;  // distance units per second
    float distanceTravelled = 0.0f;

    static void Fields(FieldList<PathFollower>& aFields);

    float StartPositionPercent() const { return _startPositionPercent; }
    // Also moves distanceTravelled to that percentage of the path's length (0 without a path).
    void SetStartPositionPercent(float aPercent);

    // First frame: start at StartPositionPercent and listen for rebuilds of the path.
    void OnStart() override;
    // Advance by speed and place the object on the path.
    void OnFixedUpdate() override;
    void OnDestroy() override;

protected:
    // The followed path was rebuilt: carry on from the point of it closest to where the object is.
    virtual void OnPathChanged();

private:
    // Listens to the path pathCreator names now (it may have been given another one).
    void FollowCurrentPath();
    void StopListening();

    float _startPositionPercent = 0.0f;
    ObjectRef<PathComponent> _listenedPath;
    PathChangedEvent::Token _listenerToken = 0;
};

} // namespace Engine
