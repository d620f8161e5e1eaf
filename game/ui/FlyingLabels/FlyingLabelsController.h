#pragma once
// Floating texts at the screen position of world points: a fixed pool of labels per kind made when
// the controller starts; a label still visible near the same spot takes the new value (adding to
// its number, or replacing it) instead of a second label appearing.
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "framework/core/ISystem.h"
#include "framework/core/ZelNode.h"
#include "framework/core/ZelNodeList.h"
#include "framework/inject/Members.h"
#include "framework/utils/IdText.h"
#include "game/shell/Game.h"
#include "game/ui/FlyingLabels/FlyingLabel.h"
#include "game/ui/FlyingLabels/FlyingLabelsView.h"
#include "game/ui/FlyingLabels/LabelKind.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class FlyingLabelsController : public IController,
                               public Zelkit::Core::ISystem,
                               public Zelkit::Core::IExecuteSystem {
public:
    enum class ValueMode { Add = 0, Replace = 1 };
    using LabelNode = Zelkit::Core::ZelNode<FlyingLabel>;
    static constexpr const char* kViewPath = "UI/FlyingLabelsView/FlyingLabelsView";
    // Labels closer than this (in world x and y) to a new spawn take its value.
    static constexpr float kNearDistance = 0.75f;

    Engine::ObjectRef<Velqor::Game> Game;

    static void Bind(Zelkit::Inject::Members<FlyingLabelsController>& aMembers);

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Execute() override;
    void Show() override {}
    void Hide() override {}

    void SpawnLabel(const std::string& aValue, Engine::Vector3 aWorldPosition, const std::string& aKind);
    void SpawnLabel(int aValue, Engine::Vector3 aWorldPosition, const std::string& aKind, ValueMode aValueMode);
    template <class T>
    void SpawnLabel(const std::string& aValue, Engine::Vector3 aWorldPosition, T aKind) {
        SpawnLabel(aValue, aWorldPosition, Zelkit::Utils::IdText(aKind));
    }
    template <class T>
    void SpawnLabel(int aValue, Engine::Vector3 aWorldPosition, T aKind, ValueMode aValueMode) {
        SpawnLabel(aValue, aWorldPosition, Zelkit::Utils::IdText(aKind), aValueMode);
    }

    FlyingLabelsView* View() const { return _view.Get(); }
    const std::vector<Engine::ObjectRef<FlyingLabel>>& Pool() const { return _labelsPool; }

private:
    FlyingLabel* FindNear(const std::string& aKind, float aDistance, Engine::Vector3 aPosition) const;
    FlyingLabel* GetLabel(const std::string& aKind) const;
    FlyingLabel* Find(const std::string& aKind);
    void Spawn(FlyingLabel& aLabel, Engine::Vector3 aPosition);
    Engine::Camera* WorldCamera();

    Engine::ObjectRef<FlyingLabelsView> _view;
    std::vector<Engine::ObjectRef<FlyingLabel>> _labelsPool;
    std::shared_ptr<Zelkit::Core::ZelNodeList<LabelNode>> _labelNodes;
    Engine::ObjectRef<Engine::Camera> _worldCamera;
};

} // namespace Velqor
