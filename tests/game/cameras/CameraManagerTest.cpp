/*
 * Checks how CameraManager picks the live camera among those tagged "VCam". The manager collects
 * cameras once, when it is created, so the tests add cameras first and the manager last. SetLive
 * then selects by object name, giving 10 to matching cameras and 0 to the others, and liveCam
 * remembers the choice for SetFinishTargetCam.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/cameras/CameraManager.h"

namespace {

class CameraManagerTest : public ::testing::Test {
protected:
    CameraManagerTest() { world.MakeCurrent(); }
    Engine::VirtualCamera* AddCamera(const std::string& aName) {
        Engine::GameObject& object = world.CreateGameObject(aName);
        object.SetTag("VCam");
        auto* camera = object.AddComponent<Engine::VirtualCamera>();
        // Starting from 0 makes a later priority of 10 attributable to the manager or to the test
        // itself.
        camera->SetPriority(0);
        return camera;
    }
    CameraManager& AddManager() { return *world.CreateGameObject("Cameras").AddComponent<CameraManager>(); }

    Engine::World world;
};

TEST_F(CameraManagerTest, CreationCollectsTaggedCamerasAndMakesFpsCamLive) {
    Engine::VirtualCamera* fps = AddCamera("fpsCam");
    Engine::VirtualCamera* game = AddCamera("gameCam");
    // This camera has no tag and must not be collected, which is why two cameras are expected
    // below.
    world.CreateGameObject("Untagged").AddComponent<Engine::VirtualCamera>();
    CameraManager& manager = AddManager();
    EXPECT_EQ(manager.Cameras().size(), 2u);
    EXPECT_EQ(manager.liveCam.Get(), fps);
    EXPECT_EQ(fps->Priority(), 10);
    EXPECT_EQ(game->Priority(), 0);
}

TEST_F(CameraManagerTest, SetLiveGivesTenToTheNamedAndZeroToTheRest) {
    Engine::VirtualCamera* start = AddCamera("startCam");
    Engine::VirtualCamera* game = AddCamera("gameCam");
    start->SetPriority(10);
    CameraManager& manager = AddManager();
    manager.SetLive("gameCam");
    EXPECT_EQ(start->Priority(), 0);
    EXPECT_EQ(game->Priority(), 10);
    EXPECT_EQ(manager.liveCam.Get(), game);
}

TEST_F(CameraManagerTest, SharedNameRaisesBothAndTheLaterOneIsLive) {
    Engine::VirtualCamera* first = AddCamera("gameCam");
    Engine::VirtualCamera* second = AddCamera("gameCam");
    CameraManager& manager = AddManager();
    manager.SetLive("gameCam");
    EXPECT_EQ(first->Priority(), 10);
    EXPECT_EQ(second->Priority(), 10);
    // Both matches are raised, but liveCam holds a single camera, so the later match replaces the
    // earlier one.
    EXPECT_EQ(manager.liveCam.Get(), second);
}

TEST_F(CameraManagerTest, EmptyNameChangesNothingAndUnknownNameLowersAllKeepingLiveCam) {
    Engine::VirtualCamera* fps = AddCamera("fpsCam");
    CameraManager& manager = AddManager();
    manager.SetLive("");
    EXPECT_EQ(fps->Priority(), 10);
    // An unknown name still runs the lowering step, unlike the empty name above. No camera
    // matches, so liveCam keeps pointing at fpsCam although its priority is now 0.
    manager.SetLive("noSuchCam");
    EXPECT_EQ(fps->Priority(), 0);
    EXPECT_EQ(manager.liveCam.Get(), fps);
}

TEST_F(CameraManagerTest, TaggedObjectWithoutCameraAndDestroyedCamerasAreSkipped) {
    world.CreateGameObject("gameCam").SetTag("VCam");  // no VirtualCamera on it
    Engine::VirtualCamera* other = AddCamera("finishCam");
    Engine::VirtualCamera* doomed = AddCamera("startCam");
    CameraManager& manager = AddManager();
    // Only finishCam and startCam count; the tagged object without a camera component adds no
    // entry.
    EXPECT_EQ(manager.Cameras().size(), 2u);
    Engine::Destroy(&doomed->GetGameObject());
    // A frame passes after the destruction, and SetLive must then still reach the remaining
    // camera.
    world.Frame(1.0 / 60.0);
    manager.SetLive("finishCam");
    EXPECT_EQ(other->Priority(), 10);
}

TEST_F(CameraManagerTest, FinishTargetAimsTheLiveCameraAndIsSafeWithoutOne) {
    CameraManager& empty = AddManager();
    Engine::GameObject& target = world.CreateGameObject("Target");
    empty.SetFinishTargetCam(&target.GetTransform());  // reported, nothing else
    Engine::VirtualCamera* fps = AddCamera("fpsCam");
    empty.SetLive("fpsCam");
    empty.SetFinishTargetCam(&target.GetTransform());
    EXPECT_EQ(empty.liveCam.Get(), nullptr);  // collected at creation only: the new camera is not seen
    // A second manager, created after fpsCam, collects it and makes it live, so the target reaches
    // its follow and lookAt.
    CameraManager& manager = AddManager();
    manager.SetFinishTargetCam(&target.GetTransform());
    EXPECT_EQ(fps->follow.Get(), &target.GetTransform());
    EXPECT_EQ(fps->lookAt.Get(), &target.GetTransform());
}

} // namespace
