/*
 * Plays scripted C presses into a switch between two cameras and checks after each stretch of
 * frames which one holds priority 10 while the other holds 0.
 */
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/sandbox/SandboxCameraSwitch.h"

using namespace Engine;

namespace {

TEST(SandboxCameraSwitchTest, KeyMakesTheNextCameraLive) {
    World world;
    auto& input = world.AddModule<InputModule>().SetSource(std::make_unique<ScriptedInputSource>());
    // The press set for 3 must have acted by the end of the third Frame call below and the one set
    // for 5 by the end of the fifth. The release at 4 separates them.
    input.KeyDown(3, Key::C);
    input.KeyUp(4, Key::C);
    input.KeyDown(5, Key::C);

    auto* a = world.CreateGameObject("gameCam").AddComponent<VirtualCamera>();
    auto* b = world.CreateGameObject("startCam").AddComponent<VirtualCamera>();
    auto* cameraSwitch = world.CreateGameObject("Switch").AddComponent<Velqor::SandboxCameraSwitch>();
    cameraSwitch->cameras = {a, b};

    world.Frame(1.0 / 60.0);
    EXPECT_EQ(a->Priority(), 10) << "the first camera starts live";
    EXPECT_EQ(b->Priority(), 0);
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(a->Priority(), 0);
    EXPECT_EQ(b->Priority(), 10);
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(a->Priority(), 10) << "and round again";
    EXPECT_EQ(b->Priority(), 0);
}

} // namespace
