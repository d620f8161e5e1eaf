#pragma once
// The reward coin burst: a pool of coins made up front (growing when a burst asks for more), a
// burst from one UI point to another, one event per coin taking off and per coin arriving, and a
// one-shot callback once the last coin of the burst has arrived.
#include <functional>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "framework/core/Event.h"
#include "framework/core/ISystem.h"
#include "framework/core/ZelNode.h"
#include "framework/core/ZelNodeList.h"
#include "framework/inject/Members.h"
#include "game/shell/Game.h"
#include "game/ui/FlyingCoins/FlyingCoin.h"
#include "game/ui/FlyingCoins/FlyingCoinsView.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class FlyingCoinsController : public IController,
                              public Zelkit::Core::ISystem,
                              public Zelkit::Core::IExecuteSystem {
public:
    using FlyingCoinDelegate = std::function<void()>;
    using CoinNode = Zelkit::Core::ZelNode<FlyingCoin>;
    static constexpr const char* kViewPath = "UI/FlyingCoinsView/FlyingCoinsView";

    Zelkit::Event<> EventCoinSpawn;
    Zelkit::Event<> EventCoinCollect;

    Engine::ObjectRef<Velqor::Game> Game;

    static void Bind(Zelkit::Inject::Members<FlyingCoinsController>& aMembers);

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Execute() override;
    void Show() override {}
    void Hide() override {}

    // Starts a burst of aAmount coins between two positions of the UI root's space. Coins that
    // cannot be made (no coin template) are reported and left out of the count.
    FlyingCoinsController& SpawnCoins(int aAmount, Engine::Vector3 aSpawnPos, Engine::Vector3 aTargetPos);
    // The same from a world point (converted with the main camera).
    FlyingCoinsController& SpawnCoinsWorld(int aAmount, Engine::Vector3 aSpawnPos, Engine::Vector3 aTargetPos);
    // Runs once when the current burst has no coin left in flight (for an empty burst, on the next
    // frame), replacing any callback set before.
    FlyingCoinsController& OnComplete(FlyingCoinDelegate aCallback);
    Engine::Vector3 ConvertToUICoordinates(Engine::Vector3 aWorldPosition);

    FlyingCoinsView* View() const { return _view.Get(); }
    int PoolSize() const { return static_cast<int>(_coinsPool.size()); }
    int SpawnCount() const { return _spawnCount; }

private:
    FlyingCoin* GetCoin();
    FlyingCoin* MakeCoin(const CoinItem& aItem);
    Engine::Transform* CoinsParent() const;
    Engine::Camera* WorldCamera();

    Engine::ObjectRef<FlyingCoinsView> _view;
    std::vector<Engine::ObjectRef<FlyingCoin>> _coinsPool;
    std::shared_ptr<Zelkit::Core::ZelNodeList<CoinNode>> _coinNodes;
    FlyingCoinDelegate _completeCallback;
    int _spawnCount = 0;
    bool _burstRunning = false;
    Engine::ObjectRef<Engine::Camera> _worldCamera;
};

} // namespace Velqor
