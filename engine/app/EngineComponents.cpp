/*
 * Fills the shared component registry with the engine's component types and gives an asset checker
 * its checks for animator controllers and the sprite atlas. Both functions are flat lists of calls
 * and keep no state of their own. Each check runs the loader for its format on the file, drops the
 * loaded result and hands back the messages the loader collected.
 */
#include "engine/app/EngineComponents.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/SmoothFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/path/RoadMeshCreator.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetLint.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace Engine {

// Registration is explicit, one call per type, so a new engine component needs its own line here
// as well as its include above.
void RegisterEngineComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Camera>();
    registry.Register<SmoothFollow>();
    registry.Register<VirtualCamera>();
    registry.Register<CameraBrain>();
    registry.Register<Animator>();
    registry.Register<MeshRenderer>();
    registry.Register<DirectionalLight>();
    registry.Register<Environment>();
    registry.Register<PathComponent>();
    registry.Register<RoadMeshCreator>();
    registry.Register<PathFollower>();
    registry.Register<Rigidbody>();
    registry.Register<Collider>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<Joint>();
    registry.Register<BallJoint>();
    registry.Register<HingeJoint>();
    registry.Register<UIRoot>();
    registry.Register<UICamera>();
    registry.Register<UIPanel>();
    registry.Register<UIWidget>();
    registry.Register<UISprite>();
    registry.Register<UILabel>();
    registry.Register<UICollider>();
    registry.Register<UIButton>();
    registry.Register<ParticleSystem>();
}

void AddEngineAssetCheckers(AssetLint& aLint) {
    aLint.AddChecker("Animators/", [](const std::filesystem::path& aFile) {
        // The loader reports through this list and its return value is ignored, so a file counts
        // as good exactly when the list comes back empty.
        std::vector<std::string> errors;
        AnimatorController::Load(aFile, errors);
        return errors;
    });
    // This key names a single file, where the one above names a folder.
    aLint.AddChecker("UI/Atlas.json", [](const std::filesystem::path& aFile) {
        std::vector<std::string> errors;
        // Build is given the path as a string, hence the conversion.
        SpriteAtlas::Build(aFile.string(), errors);
        return errors;
    });
}

} // namespace Engine
