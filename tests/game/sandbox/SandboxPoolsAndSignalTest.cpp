// The sandbox's use of pools and state machines, on its own data files: crates dropped from the
// preset's pools behind a progress line and returned once off the road, and the signal light
// cycling through its states.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/fsm/ZelFsmAgent.h"
#include "framework/pools/ZelPool.h"
#include "framework/pools/ZelPoolLoader.h"
#include "framework/pools/ZelPoolable.h"
#include "game/sandbox/SandboxCrateSpawner.h"
#include "game/shell/GameTypes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Gives each test a current world with the game's types registered and a resource root in the
// source tree, so the presets load from the real assets.
class SandboxPoolsAndSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Velqor::RegisterGameTypes();
        Engine::Log::SetConsoleEnabled(false);
        world.MakeCurrent();
        world.AddModule<Engine::Resources>(world, std::string(VELQOR_SOURCE_DIR) + "/assets/resources");
    }
    void TearDown() override {
        // The pools are static and would carry over into the next test. They are emptied here
        // while the world, a fixture member, still exists.
        Zelkit::Pools::ZelPool::Reset();
        Engine::Log::SetConsoleEnabled(true);
    }
    Engine::World world;
};

TEST_F(SandboxPoolsAndSignalTest, CratesComeFromThePresetsPoolsAndGoBackOffTheRoad) {
    auto* label = world.CreateGameObject("Label").AddComponent<Engine::UILabel>();
    auto* fill = world.CreateGameObject("Fill").AddComponent<Engine::UISprite>();
    Engine::GameObject& spawnerObject = world.CreateGameObject("Crate Spawner");
    // The object stays inactive while its components are filled in, so activation finds the pools,
    // names and interval already set.
    spawnerObject.SetActive(false);
    auto* loader = spawnerObject.AddComponent<Zelkit::Pools::ZelPoolLoader>();
    loader->pools = {{"Pools/SandboxCrates", Engine::Resources::Load<Zelkit::Pools::ZelPoolPreset>("Pools/SandboxCrates")}};
    // One pool per step makes the progress visible: four pools load over four frames, and the bar
    // moves by a quarter each time.
    loader->countPerStep = 1;
    loader->loadOnStart = true;
    auto* spawner = spawnerObject.AddComponent<Velqor::SandboxCrateSpawner>();
    spawner->poolNames = {"CrateRed", "CrateBlue"};
    spawner->interval = 0.1f;
    spawner->progressLabel = label;
    spawner->progressFill = fill;
    spawnerObject.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    spawnerObject.SetActive(true);

    world.Frame(kFrame);  // starts the loader
    world.Frame(kFrame);
    EXPECT_EQ(label->Text(), "Pools: 1/4 loaded");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
    // Frame 2 loaded the first of the four pools; these three frames load the rest, taking the bar
    // from 0.25 to 1.0.
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    ASSERT_EQ(Zelkit::Pools::ZelPool::GetPoolNames().size(), 4u);

    world.Frame(kFrame);  // the first drop
    Engine::GameObject* crate = nullptr;
    // The container and its copies share a parent, so the copies are found among that parent's
    // children. Waiting copies are inactive, which leaves the dropped crate as the active one.
    for (Engine::Transform* copy : Zelkit::Pools::ZelPool::GetContainer("CrateRed")->Parent()->Children())
        if (copy->GetGameObject().ActiveSelf()) crate = &copy->GetGameObject();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetTransform().Position(), (Engine::Vector3{0.0f, 5.0f, 0.0f}));
    EXPECT_EQ(label->Text(), "Pools ready: 1 crates on the road, 1 dropped, 0 returned");

    crate->GetTransform().SetPosition({0.0f, -20.0f, 0.0f});  // fell off
    // One frame is 1/60 s, well under the 0.1 s interval, so no second drop is due and the dropped
    // count stays at 1 while the returned count rises.
    world.Frame(kFrame);
    EXPECT_FALSE(crate->ActiveSelf()) << "back in its pool";
    EXPECT_EQ(Zelkit::Pools::ZelPool::GetContainer("CrateRed")->AvailableCount(), 3);
    EXPECT_EQ(label->Text(), "Pools ready: 0 crates on the road, 1 dropped, 1 returned");
}

TEST_F(SandboxPoolsAndSignalTest, SignalLightCyclesThroughItsPresetStates) {
    Engine::GameObject& object = world.CreateGameObject("Signal Light");
    object.SetActive(false);
    auto* agent = object.AddComponent<Zelkit::Fsm::ZelFsmAgent>();
    agent->finiteStateMachinePreset = {"Fsm/SandboxSignal", Engine::Resources::Load<Zelkit::Fsm::ZelFsmPreset>("Fsm/SandboxSignal")};
    object.SetActive(true);
    ASSERT_EQ(agent->StateCount(), 3);
    // Joins the names of all active states, so a comparison with one name also proves that the
    // others are off: two lit at once would give "RedGreen".
    const auto lit = [&] {
        std::string names;
        for (int i = 0; i < agent->StateCount(); ++i)
            if (agent->State(i)->GetGameObject().ActiveSelf()) names += agent->State(i)->GetGameObject().Name();
        return names;
    };
    EXPECT_EQ(lit(), "Red");
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number loses none: 1.3 s gives 78 frames.
    const auto run = [&](double aSeconds) {
        for (int i = 0; i < static_cast<int>(aSeconds * 60.0 + 0.5); ++i) world.Frame(kFrame);
    };
    // The checks fall 1.3, 2.8 and 3.4 seconds after the start, each inside a different state, and
    // the last shows the cycle back at index 0.
    run(1.3);
    EXPECT_EQ(lit(), "Green");
    run(1.5);
    EXPECT_EQ(lit(), "Amber");
    run(0.6);
    EXPECT_EQ(lit(), "Red");
    EXPECT_EQ(agent->CurrentStateIndex(), 0);
}

} // namespace
