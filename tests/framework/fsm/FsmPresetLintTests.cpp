// The asset checker's rule for state-machine presets: what the agent would assert about when it
// builds one, reported by file and field.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "framework/fsm/FsmComponents.h"
#include "framework/fsm/FsmPresetLint.h"
#include "framework/fsm/ZelFsmState.h"

namespace ZelkitTests {
namespace {

// Adds nothing to ZelFsmState; it exists so that the "State" template has a registered component
// on its root that counts as a state.
class LintedState : public Zelkit::Fsm::ZelFsmState {};

TEST(FsmPresetLintTest, BrokenStatesAndTransitionsAreReportedByFileAndField) {
    Zelkit::Fsm::RegisterFsmTypes();
    Engine::ComponentRegistry::Instance().Register<LintedState>();
    // The process id keeps test processes that run side by side from deleting each other's assets.
    const std::filesystem::path assets = std::filesystem::temp_directory_path() / ("zelkit-fsm-lint-" + std::to_string(getpid()));
    const std::filesystem::path resources = assets / "resources";
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(resources / "Fsm");
    const auto write = [&](const std::string& aPath, const std::string& aText) { std::ofstream(resources / (aPath + ".json")) << aText; };
    write("State", R"({"objects": [{"name": "State", "components": [{"type": "LintedState"}]}]})");
    // This template loads but carries no component, so a state that uses it has a prefab and still
    // no state behaviour.
    write("Plain", R"({"objects": [{"name": "Plain"}]})");
    // No expected line names this preset, so the exact comparison below also proves that a valid
    // preset yields no report.
    write("Fsm/Good", R"({"type": "ZelFsmPreset", "states": [{"name": "A", "prefab": "State", "isDefault": true}],
        "transitions": [{"fromStateIndex": 0, "toStateIndex": 0}]})");
    // The indices -1 and 3 lie just outside each end of the valid range 0 to 2. The first
    // transition leads to the broken state 2 and is still not reported, because its index is in
    // range.
    write("Fsm/Bad", R"({"type": "ZelFsmPreset", "states": [
        {"name": "A", "prefab": "State", "isDefault": true}, {"name": "B"}, {"name": "C", "prefab": "Plain", "isDefault": true}],
        "transitions": [{"fromStateIndex": 0, "toStateIndex": 2}, {"fromStateIndex": -1, "toStateIndex": 3}]})");

    Engine::World world;
    world.MakeCurrent();
    Engine::Resources& loaded = world.AddModule<Engine::Resources>(world, resources);
    const std::string file = (resources / "Fsm" / "Bad.json").string() + ": (file): ";
    // Comparing whole vectors fixes the order too: states come before transitions, and within
    // state 2 the prefab is reported before isDefault.
    EXPECT_EQ(Zelkit::Fsm::LintFsmPresets(loaded, assets),
              (std::vector<std::string>{file + "states[1].prefab: no template: the state would be left out",
                                        file + "states[2].prefab: \"Plain\" has no ZelFsmState on its root",
                                        file + "states[2].isDefault: a second default state (only the first is entered)",
                                        file + "transitions[1].fromStateIndex: -1 is not one of the 3 states",
                                        file + "transitions[1].toStateIndex: 3 is not one of the 3 states"}));
    std::filesystem::remove_all(assets);
}

} // namespace
} // namespace ZelkitTests
