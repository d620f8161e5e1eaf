/*
 * Runs StateManager in a bare engine world and checks three things: a state change reaches the
 * static OnGameStateChange event, it makes the matching virtual camera live, and time requests
 * ramp or restore the global time scale. The fixture builds the cameras, then CameraManager, then
 * the manager, and records what the event announces in heard. Tests step one frame first, because
 * that is when the manager subscribes and announces Start. The event is static and outlasts a
 * world, so it has to be cleared at the end of a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/cameras/CameraManager.h"
#include "framework/utils/IdText.h"
#include "game/states/StateManager.h"

namespace {

using GameStates = StateManager::GameStates;

class StateManagerTest : public ::testing::Test {
protected:
    StateManagerTest() {
        world.MakeCurrent();
        for (const char* name : {"fpsCam", "startCam", "gameCam", "finishCam", "gameOverCam"}) {
            Engine::GameObject& camera = world.CreateGameObject(name);
            camera.SetTag("VCam");
            // With every camera level at priority 0, the setup gives none of them a head start in
            // the camera tests.
            camera.AddComponent<Engine::VirtualCamera>()->SetPriority(0);
        }
        world.CreateGameObject("Cameras").AddComponent<CameraManager>();
        Engine::GameObject& game = world.CreateGameObject("Game");
        manager = world.CreateGameObject("StateManager", &game.GetTransform()).AddComponent<StateManager>();
        StateManager::OnGameStateChange.Add([this](GameStates aState) { heard.push_back(aState); });
    }
    // The listener holds this, so leaving it in the event would let a later announcement write
    // into a destroyed heard. The destructor body runs before the members go, so the manager's own
    // listener is dropped while the world still exists.
    ~StateManagerTest() override { StateManager::OnGameStateChange.Clear(); }

    void Frames(int aCount, double aSeconds = 1.0 / 60.0) {
        for (int i = 0; i < aCount; ++i) world.Frame(aSeconds);
    }
    const char* LiveName() const {
        Engine::VirtualCamera* live = CameraManager::Instance()->liveCam.Get();
        // With no live camera the name is empty, so a comparison fails readably and nothing is
        // dereferenced.
        return live ? live->GetGameObject().Name().c_str() : "";
    }
    float Scale() const { return Engine::Time::Current().TimeScale(); }

    Engine::World world;
    StateManager* manager = nullptr;
    std::vector<GameStates> heard;
};

TEST_F(StateManagerTest, FirstFrameSubscribesAndAnnouncesStartWithTheStartCamera) {
    EXPECT_EQ(CameraManager::Instance()->liveCam->GetGameObject().Name(), "fpsCam");  // on creation
    Frames(1);
    EXPECT_EQ(manager->GameState(), GameStates::Start);
    EXPECT_EQ(heard, std::vector<GameStates>{GameStates::Start});
    EXPECT_STREQ(LiveName(), "startCam");
    EXPECT_EQ(StateManager::OnGameStateChange.Count(), 2u);  // the test's and the manager's
}

TEST_F(StateManagerTest, EachStateMakesItsCameraLiveAndPausedChangesNothing) {
    Frames(1);
    struct Case {
        GameStates state;
        const char* camera;
    };
    // Order matters here: Paused follows Finish, so finishCam staying live shows that pausing
    // picks no camera although the state itself changes.
    for (Case c : {Case{GameStates::Run, "gameCam"}, Case{GameStates::Finish, "finishCam"},
                   Case{GameStates::Paused, "finishCam"}, Case{GameStates::GameOver, "gameOverCam"},
                   Case{GameStates::Start, "startCam"}}) {
        manager->SetGameState(c.state);
        EXPECT_STREQ(LiveName(), c.camera) << Zelkit::Utils::IdText(c.state);
        EXPECT_EQ(manager->GameState(), c.state);
    }
}

TEST_F(StateManagerTest, AssigningTheSameStateAnnouncesItAgain) {
    Frames(1);
    manager->SetGameState(GameStates::Run);
    manager->SetGameState(GameStates::Run);
    EXPECT_EQ(heard, (std::vector<GameStates>{GameStates::Start, GameStates::Run, GameStates::Run}));
}

TEST_F(StateManagerTest, DestroyedManagerLeavesTheStaticEvent) {
    Frames(1);
    Engine::Destroy(&manager->GetGameObject());
    // The count is read after a further frame, by which time the destroyed manager must have
    // unsubscribed: 2 listeners become 1, the fixture's own.
    Frames(1);
    EXPECT_EQ(StateManager::OnGameStateChange.Count(), 1u);
    StateManager::OnGameStateChange.Invoke(GameStates::Run);  // would reach freed memory otherwise
    EXPECT_EQ(heard.back(), GameStates::Run);
}

TEST_F(StateManagerTest, RampRunsOnRealTimeAndIgnoresASecondRequest) {
    Frames(1);
    manager->SetTime(0.5f, 1.0f);
    EXPECT_TRUE(manager->SlowTimeInAction());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);  // the first step runs at once at elapsed 0
    manager->SetTime(0.2f, 1.0f);    // ignored while the ramp runs
    Frames(30, 1.0 / 60.0);          // half a second of real time
    // Halfway from 1.0 to 0.5 is 0.75. Had the second request won, the scale would be near 0.6,
    // and a ramp on scaled time would lag at about 0.78; both fall outside the tolerance.
    EXPECT_NEAR(Scale(), 0.75f, 0.02f);
    // 70 frames are about 1.17 s, past the one-second ramp, so the scale must sit exactly on its
    // target.
    Frames(40, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FALSE(manager->SlowTimeInAction());
    // A target of 1 applies at once, whatever duration is passed.
    manager->SetTime(1.0f, 5.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(StateManagerTest, ZeroDurationSetsTheScaleAtOnceAndLeavesNoRamp) {
    Frames(1);
    manager->SetTime(0.1f, 0.0f);
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    EXPECT_FALSE(manager->SlowTimeInAction());
}

TEST_F(StateManagerTest, SetTimeOneStopsARunningRamp) {
    Frames(1);
    manager->SetTime(0.3f, 2.0f);
    Frames(10);
    manager->SetTime(1.0f, 0.0f);
    EXPECT_FALSE(manager->SlowTimeInAction());
    // A ramp still alive would pull the scale below 1 again during these frames.
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(StateManagerTest, TimeFeedbackRestoresNormalSpeedAfterPointTwoScaledSeconds) {
    Frames(1);
    manager->TimeFeedback();
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    Frames(60);  // one real second = 0.1 scaled seconds
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    // 130 frames at a scale of 0.1 make about 0.217 scaled seconds, just over the limit.
    Frames(70);  // past 0.2 scaled seconds
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST(StateManagerWithoutCamerasTest, StatesStillChangeWithoutACameraManager) {
    Engine::World world;
    world.MakeCurrent();
    auto* manager = world.CreateGameObject("StateManager").AddComponent<StateManager>();
    world.Frame(1.0 / 60.0);
    manager->SetGameState(StateManager::GameStates::Run);
    EXPECT_EQ(manager->GameState(), StateManager::GameStates::Run);
    // There is no fixture to do this, and a listener left behind would upset the listener counts
    // of other tests.
    StateManager::OnGameStateChange.Clear();
}

} // namespace
