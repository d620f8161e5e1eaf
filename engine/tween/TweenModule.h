#pragma once
// The world's tweens: owned here, advanced once a frame in scaled time, after the per-frame hooks
// and routines, in the order they were started. Completion callbacks run from that update and may
// start or kill tweens: a tween started there is first advanced on the next frame; one killed there
// is not advanced again.
//
// Storage: what a frame's step reads (the setter, the timing, the start and goal) sits in one
// contiguous array in start order; the rest (getter, callback, target) sits in a record per handle
// index. Finished and killed tweens are dropped from the array at the end of the
// update that saw them end, and their record is reused under the next generation. Once the storage
// has grown, neither starting nor advancing a tween allocates (getter and setter captures that do
// not fit in a std::function's own buffer aside).
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/WorldModule.h"
#include "engine/tween/Tween.h"

namespace Engine {

class World;

class TweenModule : public WorldModule {
public:
    explicit TweenModule(World& aWorld) : _world(aWorld), _defaultEase(FunctionOf(kDefaultEase)) {}
    ~TweenModule() override;
    TweenModule(const TweenModule&) = delete;
    TweenModule& operator=(const TweenModule&) = delete;

    // The current world's module, or null when it has none.
    static TweenModule* Current();

    // Starts a tween from the getter's value (read when it starts running) towards aTo over
    // aDuration seconds; it is advanced from the next update on. Without a getter and a setter, or
    // with a goal that is not finite (it would write NaN for good), it reports an error and
    // returns a handle of no tween.
    TweenHandle Start(Tween::FloatGetter&& aGetter, Tween::FloatSetter&& aSetter, float aTo, float aDuration);
    TweenHandle Start(Tween::VectorGetter&& aGetter, Tween::VectorSetter&& aSetter, Vector3 aTo, float aDuration);

    // Advances every tween by aDeltaTime seconds, in the order they were started, and releases
    // those that completed or were killed.
    void Update(float aDeltaTime);

    void OnTweens() override;

private:
    friend class TweenHandle;
    enum class State : std::uint8_t { Waiting, Running, Completed, Killed };
    using Getter = std::variant<Tween::FloatGetter, Tween::VectorGetter>;
    using Setter = std::variant<Tween::FloatSetter, Tween::VectorSetter>;

    // One tween as a frame's step reads it. A float tween keeps its values in x.
    struct Slot {
        template <class TSetter>
        Slot(TSetter&& aSetter, EaseFunction aEase, Vector3 aGoal, float aDuration, std::uint32_t aRecord)
            : setter(std::in_place_type<std::decay_t<TSetter>>, std::forward<TSetter>(aSetter)),
              ease(aEase),
              goal(aGoal),
              duration(aDuration),
              record(aRecord) {}

        Setter setter;
        EaseFunction ease;
        Vector3 start;
        Vector3 goal;
        float duration;
        float delay = 0.0f;
        float delayElapsed = 0.0f;
        float elapsed = 0.0f;
        std::uint32_t record;
        State state = State::Waiting;
        bool hasTarget = false;

        bool IsActive() const { return state == State::Waiting || state == State::Running; }
    };

    static constexpr std::size_t kTargetTextRoom = 64;

    // What a handle finds its tween by, and what a step seldom reads.
    struct Record {
        std::uint32_t generation = 0;
        std::uint32_t slot = 0;  // index in _slots, or in _startedDuringUpdate while that flag is set
        bool startedDuringUpdate = false;
        Getter getter;  // dropped once it has been read
        Tween::Callback onComplete;
        ObjectRef<Object> target;
        std::string targetText;  // kept for the warning, which comes after the target is gone
    };

    // Start once the arguments are checked.
    template <class TGetter, class TSetter>
    TweenHandle Store(TGetter&& aGetter, TSetter&& aSetter, Vector3 aGoal, float aDuration);
    // The handle's tween while its module holds it, or null.
    static Slot* Find(const TweenHandle& aHandle) {
        TweenModule* module = aHandle._module;
        if (!module) return nullptr;
        const Record& record = module->_records[aHandle._index];
        if (record.generation != aHandle._generation) return nullptr;
        return &(record.startedDuringUpdate ? module->_startedDuringUpdate : module->_slots)[record.slot];
    }
    void SetDelay(Slot& aSlot, float aSeconds);
    void SetOnComplete(Slot& aSlot, Tween::Callback aCallback);
    void SetTarget(Slot& aSlot, Object& aTarget);
    void Kill(Slot& aSlot);

    // One step of aStep seconds (finite, not negative) of a running tween: the value is written,
    // and on completion the callback runs from here.
    void Run(Slot& aSlot, float aStep);
    // The same for any tween, after what comes first: the target check, the delay (of which the
    // step's part beyond it runs), reading the start value.
    void RunChecked(Slot& aSlot, float aStep);
    // Writes the value at aEasedProgress through the setter.
    static void Write(const Slot& aSlot, float aEasedProgress);
    void ReadStart(Slot& aSlot);
    void Complete(Slot& aSlot);
    // Drops the tweens that ended, keeping the order of the others, and reuses their records.
    void ReleaseEnded();
    void Release(std::uint32_t aRecord);

    World& _world;
    const EaseFunction _defaultEase;
    std::vector<Slot> _slots;                // in start order
    std::vector<Slot> _startedDuringUpdate;  // join _slots at the end of that update
    std::vector<Record> _records;            // indexed by handle
    std::vector<std::uint32_t> _freeRecords;
    bool _updating = false;
    bool _anyEnded = false;  // a tween completed or was killed since the last release
};

} // namespace Engine
