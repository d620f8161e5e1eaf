#include "engine/tween/TweenModule.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

TweenModule* TweenModule::Current() {
    World* world = World::TryCurrent();
    return world ? world->GetModule<TweenModule>() : nullptr;
}

void TweenModule::Add(TweenHandle aTween) {
    if (!aTween || !aTween->IsActive() || aTween->_scheduled) return;
    aTween->_scheduled = true;
    _added.push_back(std::move(aTween));
}

void TweenModule::Update(float aDeltaTime) {
    _tweens.insert(_tweens.end(), std::make_move_iterator(_added.begin()), std::make_move_iterator(_added.end()));
    _added.clear();
    // Callbacks may add tweens (to _added) but never touch _tweens, so indices stay valid.
    bool anyEnded = false;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        Tween& tween = *_tweens[i];
        tween.Advance(aDeltaTime);
        anyEnded = anyEnded || !tween.IsActive();
    }
    if (anyEnded) std::erase_if(_tweens, [](const TweenHandle& t) { return !t->IsActive(); });
}

void TweenModule::OnTweens() { Update(_world.GetTime().DeltaTime()); }

} // namespace Engine
