// Fuzz target for the scene and template reader: any bytes must either build a scene or be
// refused with errors, leaving no object behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "game/shell/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    static const bool registered = [] {
        Velqor::RegisterGameTypes();
        return true;
    }();
    (void)registered;

    nlohmann::json document;
    std::string text(reinterpret_cast<const char*>(aData), aSize);
    if (!Engine::SceneFile::ParseJson(text, "fuzz.json", document).empty()) return 0;

    Engine::World world;
    world.MakeCurrent();
    world.Settings().AddTag("Ground");
    // Template paths resolve into an empty folder: every instance is a missing resource.
    world.AddModule<Engine::Resources>(world, std::filesystem::temp_directory_path() / "velqor-fuzz-empty");
    Engine::Scene& scene = world.CreateScene("Fuzz", false);
    std::size_t before = world.ObjectCount();
    std::vector<std::string> errors = Engine::SceneFile::Build(world, scene, document, "fuzz.json");
    if (!errors.empty() && world.ObjectCount() != before) std::abort();  // a refused file left objects
    if (errors.empty()) world.ActivateScene(scene);
    world.Frame(1.0 / 60.0);
    return 0;
}
