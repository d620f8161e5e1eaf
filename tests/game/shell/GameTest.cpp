/*
 * Checks that the running game drives the framework's systems: one Execute per world frame and one
 * ExecuteFixed per physics step. A counting system is added to the static engine, which is reset
 * before and after so that no system leaks between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/core/ZelEngine.h"
#include "game/shell/Game.h"
#include "game/shell/GameTypes.h"

using namespace Velqor;

namespace {

class CountingSystem : public Zelkit::Core::ISystem, public Zelkit::Core::IExecuteSystem, public Zelkit::Core::IExecuteFixedSystem {
public:
    int executes = 0;
    int fixedExecutes = 0;
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override { ++executes; }
    void ExecuteFixed() override { ++fixedExecutes; }
};

TEST(GameTest, EveryFrameRunsOneExecuteAndEveryPhysicsStepOneExecuteFixed) {
    RegisterGameTypes();
    Zelkit::Core::ZelEngine::Reset();
    Engine::World world;
    world.MakeCurrent();
    auto& object = world.CreateGameObject("Game");
    object.AddComponent<LevelLoader>();
    object.AddComponent<LevelManager>();
    Game* game = object.AddComponent<Game>();
    EXPECT_EQ(game->LevelManager(), object.GetComponent<LevelManager>());  // filled by Configure

    auto system = Zelkit::Core::ZelEngine::Add<CountingSystem>(0);
    // Frame lengths giving 0, 1 and 3 physics steps of 1/60 s.
    struct Case {
        double delta;
        int steps;
    };
    world.Frame(1.0 / 60.0);  // first frame: the game starts
    int frames = 0;
    int steps = 0;
    // The start-up frame has already run the system, so the counts begin again from zero here.
    system->executes = system->fixedExecutes = 0;
    // Unused time carries over: 0.004 s is too short for a step, but with the second length it
    // comes to 1/60 s plus 1e-6, which gives one. The small excess keeps rounding from losing that
    // step.
    for (Case c : {Case{0.004, 0}, Case{1.0 / 60.0 - 0.004 + 1e-6, 1}, Case{3.0 / 60.0, 3}, Case{0.001, 0}}) {
        world.Frame(c.delta);
        ++frames;
        steps += c.steps;
        EXPECT_EQ(system->executes, frames);
        EXPECT_EQ(system->fixedExecutes, steps) << "after a frame of " << c.delta << " s";
    }
    Zelkit::Core::ZelEngine::Reset();
}

} // namespace
