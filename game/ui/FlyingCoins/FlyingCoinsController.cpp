/*
 * Runs a coin burst from a pool. AddedToEngine creates the view and fills the pool, SpawnCoins
 * launches free coins and adds their entities to the engine, and Execute walks the matching nodes,
 * advances the coins, raises the events and returns finished coins. _spawnCount carries the number
 * still to arrive from SpawnCoins to Execute, which runs the callback when it reaches zero.
 */
#include "game/ui/FlyingCoins/FlyingCoinsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/core/ZelEngine.h"
#include "framework/core/ZelEntity.h"
#include "framework/logging/Z.h"
#include "game/ui/widgets/UiCoordinates.h"
#include "game/ui/screens/OneShot.h"
#include "game/ui/screens/ScreenView.h"
#include "game/ui/widgets/InjectOrReport.h"

namespace Velqor {

using Zelkit::Core::Z;
using Zelkit::Core::ZelEngine;
using Zelkit::Core::ZelEntity;

void FlyingCoinsController::Bind(Zelkit::Inject::Members<FlyingCoinsController>& aMembers) {
    aMembers.Field(&FlyingCoinsController::Game);
}

void FlyingCoinsController::AddedToEngine() {
    // Injection comes first because the view's parent is read from Game just below.
    InjectOrReport(*this, "FlyingCoinsController");
    _coinNodes = ZelEngine::GetNodes<CoinNode>();
    _worldCamera = Engine::Camera::Main();
    _view = CreateScreenView<FlyingCoinsView>(kViewPath, Game ? Game->UiRoot() : nullptr, {.stretch = true, .hide = false});
    FlyingCoinsView* view = _view.Get();
    // Without a view the pool stays empty, and GetCoin then returns null.
    if (!view) return;
    for (const CoinItem& item : view->coins)
        for (int i = 0; i < item.quantity; ++i)
            if (FlyingCoin* coin = MakeCoin(item)) _coinsPool.emplace_back(coin);
}

void FlyingCoinsController::RemovedFromEngine() {
    // The coins are destroyed before the view that parents them, and a pending callback is dropped
    // without being run.
    _coinNodes.reset();
    for (const Engine::ObjectRef<FlyingCoin>& coin : _coinsPool)
        if (coin) Engine::Destroy(&coin->GetGameObject());
    _coinsPool.clear();
    _completeCallback = nullptr;
    _burstRunning = false;
    DestroyScreenView(_view);
    _worldCamera.Reset();
    Game.Reset();
}

Engine::Transform* FlyingCoinsController::CoinsParent() const {
    FlyingCoinsView* view = _view.Get();
    if (!view) return nullptr;
    return view->coinsContainerRef ? &view->coinsContainerRef->GetTransform() : &view->GetTransform();
}

FlyingCoin* FlyingCoinsController::MakeCoin(const CoinItem& aItem) {
    Engine::GameObject* created = aItem.prefab ? Engine::Instantiate(*aItem.prefab, CoinsParent(), false) : nullptr;
    FlyingCoin* coin = created ? created->GetComponent<FlyingCoin>() : nullptr;
    // Both components are required: the controller drives the FlyingCoin, and SpawnCoins
    // dereferences the ZelEntity without a check. An object lacking either is destroyed at once
    // instead of staying under the view.
    if (!coin || !created->GetComponent<ZelEntity>()) {
        Z::Assert(true, "FlyingCoinsView: the coin template `" + aItem.prefab.Path() +
                            "` makes no object with a FlyingCoin and a ZelEntity.", "UI");
        if (created) Engine::Destroy(created);
        return nullptr;
    }
    coin->GetGameObject().SetActive(false);
    return coin;
}

// Takes the first free coin in pool order. When all are busy, the pool grows by one coin from the
// first template in the view, whatever the mix of the other templates: a burst of 8 on a pool of 5
// free coins adds 3.
FlyingCoin* FlyingCoinsController::GetCoin() {
    for (const Engine::ObjectRef<FlyingCoin>& coin : _coinsPool)
        if (coin && coin->IsFree()) return coin.Get();
    FlyingCoinsView* view = _view.Get();
    if (!view || view->coins.empty()) return nullptr;
    FlyingCoin* coin = MakeCoin(view->coins.front());
    if (coin) _coinsPool.emplace_back(coin);
    return coin;
}

FlyingCoinsController& FlyingCoinsController::SpawnCoins(int aAmount, Engine::Vector3 aSpawnPos, Engine::Vector3 aTargetPos) {
    int spawned = 0;
    for (int i = 0; i < aAmount; ++i) {
        FlyingCoin* coin = GetCoin();
        if (!coin) {
            Z::Assert(true, "FlyingCoinsController: no coin can be made; the burst has " + std::to_string(spawned) +
                                " of " + std::to_string(aAmount) + " coins.", "UI");
            break;
        }
        // Spawn marks the coin as busy, so the next GetCoin in this loop picks another one.
        coin->Spawn(aSpawnPos, aTargetPos);
        ZelEngine::AddEntity(*coin->GetGameObject().GetComponent<ZelEntity>());
        ++spawned;
    }
    // Counts the coins launched, not aAmount: if 3 of 5 could be made, the third arrival ends the
    // burst.
    _spawnCount = spawned;
    _burstRunning = true;
    return *this;
}

FlyingCoinsController& FlyingCoinsController::SpawnCoinsWorld(int aAmount, Engine::Vector3 aSpawnPos,
                                                              Engine::Vector3 aTargetPos) {
    // The start is converted from world space, while aTargetPos must already be a UI position.
    return SpawnCoins(aAmount, ConvertToUICoordinates(aSpawnPos), aTargetPos);
}

FlyingCoinsController& FlyingCoinsController::OnComplete(FlyingCoinDelegate aCallback) {
    // The callback runs from Execute and not from SpawnCoins, so it can be chained after the call
    // that starts the burst.
    _completeCallback = std::move(aCallback);
    return *this;
}

Engine::Camera* FlyingCoinsController::WorldCamera() {
    if (!_worldCamera) _worldCamera = Engine::Camera::Main();
    return _worldCamera.Get();
}

Engine::Vector3 FlyingCoinsController::ConvertToUICoordinates(Engine::Vector3 aWorldPosition) {
    Engine::Camera* camera = WorldCamera();
    Engine::UIRoot* root = Game ? Game->UiRoot() : nullptr;
    // With no camera or UI root the result is the zero vector, so a burst from a world point
    // starts at the UI origin.
    if (!camera || !root) return {};
    return WorldToUiPosition(*camera, aWorldPosition, root->ActiveHeight(), Engine::Input::ScreenSize());
}

void FlyingCoinsController::Execute() {
    if (!_coinNodes) return;
    const float dt = Engine::Time::Current().DeltaTime();
    // Goes backwards so that removing the current node does not shift the ones still to be
    // visited.
    for (int i = _coinNodes->Count() - 1; i >= 0; --i) {
        if (i >= _coinNodes->Count()) continue;  // a handler ended coins of this list
        // The shared pointer keeps the node alive while handlers run and its entity is removed.
        const std::shared_ptr<CoinNode> node = _coinNodes->Item(i);
        FlyingCoin* coin = node->Component1();
        if (!coin) continue;
        coin->UpdateLogic(dt);
        // The previous state is set to Spawn here, so later frames of the same move do not raise
        // the event again.
        if (coin->CurrentState() == FlyingCoin::State::Spawn && coin->PrevState() != FlyingCoin::State::Spawn) {
            coin->SetPrevState(FlyingCoin::State::Spawn);
            EventCoinSpawn.Invoke();
        }
        if (coin->CurrentState() != FlyingCoin::State::Finish) continue;
        coin->Free();
        if (ZelEntity* entity = node->Entity()) ZelEngine::RemoveEntity(*entity);
        EventCoinCollect.Invoke();
        --_spawnCount;
    }
    // A burst ends when its last coin arrived, or on the frame after an empty one started.
    if (_burstRunning && _spawnCount <= 0) {
        // Cleared before the callback, so a burst started inside it keeps its own running flag.
        _burstRunning = false;
        RunOnce(_completeCallback);
    }
}

} // namespace Velqor
