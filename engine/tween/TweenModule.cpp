#include "engine/tween/TweenModule.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Finite.h"

namespace Engine {

namespace {
// Sums of frame steps drift by a few ulps; this much early still counts as on time.
constexpr float kTimeTolerance = 1e-5f;

float NonNegative(float aSeconds) { return std::isfinite(aSeconds) && aSeconds > 0.0f ? aSeconds : 0.0f; }

// Why a tween must not run, or null.
template <class T>
const char* Refusal(bool aComplete, T aGoal) {
    if (!aComplete) return "a getter and a setter are required";
    if (!IsFinite(aGoal)) return "the goal is not a finite number";  // it would write NaN for good
    return nullptr;
}

void Report(const char* aRefusal) { Log::Error(std::string("Tween: ") + aRefusal + "; the tween does not run"); }

// The module the last lookup found, with its world. Tweens start in bursts on one world, and the
// world's lookup by type hashes the type's name; a module that goes clears this.
struct FoundModule {
    const World* world = nullptr;
    TweenModule* module = nullptr;
};
FoundModule gLastFound;
} // namespace

TweenModule::~TweenModule() {
    if (gLastFound.module == this) gLastFound = {};
}

TweenModule* TweenModule::Current() {
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    if (world != gLastFound.world) {
        TweenModule* module = world->GetModule<TweenModule>();
        if (!module) return nullptr;
        gLastFound = {world, module};
    }
    return gLastFound.module;
}

TweenHandle TweenModule::Start(Tween::FloatGetter&& aGetter, Tween::FloatSetter&& aSetter, float aTo, float aDuration) {
    if (const char* refusal = Refusal(aGetter && aSetter, aTo)) {
        Report(refusal);
        return {};
    }
    return Store(std::move(aGetter), std::move(aSetter), Vector3(aTo, 0.0f, 0.0f), aDuration);
}

TweenHandle TweenModule::Start(Tween::VectorGetter&& aGetter, Tween::VectorSetter&& aSetter, Vector3 aTo, float aDuration) {
    if (const char* refusal = Refusal(aGetter && aSetter, aTo)) {
        Report(refusal);
        return {};
    }
    return Store(std::move(aGetter), std::move(aSetter), aTo, aDuration);
}

template <class TGetter, class TSetter>
TweenHandle TweenModule::Store(TGetter&& aGetter, TSetter&& aSetter, Vector3 aGoal, float aDuration) {
    std::uint32_t index;
    if (_freeRecords.empty()) {
        index = static_cast<std::uint32_t>(_records.size());
        // Room for an ordinary target's text now, so naming a target later allocates nothing.
        _records.emplace_back().targetText.reserve(kTargetTextRoom);
    } else {
        index = _freeRecords.back();
        _freeRecords.pop_back();
    }
    Record& record = _records[index];
    record.getter.template emplace<std::decay_t<TGetter>>(std::forward<TGetter>(aGetter));
    // During an update _slots is being walked; a tween started then waits in _startedDuringUpdate.
    std::vector<Slot>& slots = _updating ? _startedDuringUpdate : _slots;
    record.startedDuringUpdate = _updating;
    record.slot = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back(std::forward<TSetter>(aSetter), _defaultEase, aGoal, NonNegative(aDuration), index);
    return TweenHandle(*this, index, record.generation);
}

void TweenModule::SetDelay(Slot& aSlot, float aSeconds) {
    if (aSlot.state == State::Waiting) aSlot.delay = NonNegative(aSeconds);
}

void TweenModule::SetOnComplete(Slot& aSlot, Tween::Callback aCallback) {
    _records[aSlot.record].onComplete = std::move(aCallback);
}

void TweenModule::SetTarget(Slot& aSlot, Object& aTarget) {
    aSlot.hasTarget = true;
    Record& record = _records[aSlot.record];
    record.target = &aTarget;
    // Components carry no name of their own: their object's names them. Written into the record's
    // text, which keeps its capacity from the tweens that used the record before.
    std::string& text = record.targetText;
    text.clear();
    auto* component = dynamic_cast<Component*>(&aTarget);
    if (component && component->IsAttached()) {
        text += component->GetGameObject().Name();
        text += " (";
        text += component->TypeName();
        text += ')';
    } else {
        aTarget.AppendTo(text);
    }
}

void TweenModule::Kill(Slot& aSlot) {
    if (!aSlot.IsActive()) return;
    aSlot.state = State::Killed;
    _anyEnded = true;
    _records[aSlot.record].onComplete = nullptr;
}

// Inline, as the two below: the body of the update's loop.
inline void TweenModule::Write(const Slot& aSlot, float aEasedProgress) {
    if (const auto* setFloat = std::get_if<Tween::FloatSetter>(&aSlot.setter))
        (*setFloat)(aSlot.start.x + (aSlot.goal.x - aSlot.start.x) * aEasedProgress);
    else
        (*std::get_if<Tween::VectorSetter>(&aSlot.setter))(aSlot.start + (aSlot.goal - aSlot.start) * aEasedProgress);
}

inline void TweenModule::Run(Slot& aSlot, float aStep) {
    aSlot.elapsed += aStep;
    if (aSlot.elapsed + kTimeTolerance < aSlot.duration) [[likely]] {
        Write(aSlot, aSlot.ease(aSlot.elapsed / aSlot.duration));
        return;
    }
    Write(aSlot, aSlot.ease(1.0f));
    if (aSlot.IsActive()) Complete(aSlot);  // the setter may have killed it
}

void TweenModule::Update(float aDeltaTime) {
    const float step = NonNegative(aDeltaTime);
    _updating = true;
    for (Slot& slot : _slots) {
        if (slot.state == State::Running && !slot.hasTarget) Run(slot, step);
        else RunChecked(slot, step);
    }
    if (_anyEnded) ReleaseEnded();
    for (Slot& slot : _startedDuringUpdate) {
        _anyEnded = _anyEnded || !slot.IsActive();  // killed already: released at the next update
        Record& record = _records[slot.record];
        record.startedDuringUpdate = false;
        record.slot = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back(std::move(slot));
    }
    _startedDuringUpdate.clear();
    _updating = false;
}

void TweenModule::OnTweens() { Update(_world.GetTime().DeltaTime()); }

void TweenModule::RunChecked(Slot& aSlot, float aStep) {
    if (!aSlot.IsActive()) return;
    if (aSlot.hasTarget && !_records[aSlot.record].target) {
        Log::Warning("Tween killed: its target " + _records[aSlot.record].targetText + " was destroyed");
        Kill(aSlot);
        return;
    }
    if (aSlot.state == State::Waiting) {
        aSlot.delayElapsed += aStep;
        if (aSlot.delayElapsed + kTimeTolerance < aSlot.delay) return;
        // The part of this step after the delay already counts as running time.
        aStep = std::max(aSlot.delayElapsed - aSlot.delay, 0.0f);
        aSlot.state = State::Running;
        ReadStart(aSlot);
        if (!aSlot.IsActive()) return;  // the getter killed it
    }
    Run(aSlot, aStep);
}

void TweenModule::ReadStart(Slot& aSlot) {
    // Needed once: taken out of the record before the call, which may start tweens (and so grow
    // the records), and dropped with it.
    const Getter getter = std::exchange(_records[aSlot.record].getter, Getter());
    if (const auto* getFloat = std::get_if<Tween::FloatGetter>(&getter)) aSlot.start.x = (*getFloat)();
    else aSlot.start = (*std::get_if<Tween::VectorGetter>(&getter))();
}

void TweenModule::Complete(Slot& aSlot) {
    aSlot.state = State::Completed;
    _anyEnded = true;
    // Taken out before it runs, so the tween holds nothing of the caller's afterwards (and the call
    // may start tweens, growing the records).
    const Tween::Callback callback = std::exchange(_records[aSlot.record].onComplete, Tween::Callback());
    if (callback) callback();
}

void TweenModule::ReleaseEnded() {
    _anyEnded = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i].IsActive()) {
            Release(_slots[i].record);
            continue;
        }
        if (kept != i) _slots[kept] = std::move(_slots[i]);
        _records[_slots[kept].record].slot = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(kept), _slots.end());
}

void TweenModule::Release(std::uint32_t aRecord) {
    Record& record = _records[aRecord];
    ++record.generation;  // every handle of the ended tween now finds nothing
    record.getter = Getter();
    record.onComplete = nullptr;
    record.target.Reset();
    record.targetText.clear();
    _freeRecords.push_back(aRecord);
}

} // namespace Engine
