// Fuzz target for the scene and template reader: any bytes must either build a scene or be
// refused with errors, leaving no object behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "game/shell/GameTypes.h"

namespace {

// A resources folder of this process holding one template, "Rider", so that instances and their
// overrides (of components, children and references into them) are read too.
const std::filesystem::path& ResourcesFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "velqor-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::path made(pattern);
        std::ofstream(made / "Rider.json") << R"({"objects": [{"name": "Rider",
            "components": [{"type": "SandboxCameraSwitch", "cameras": ["@Rider/Cam#VirtualCamera"]}],
            "children": [{"name": "Cam", "components": [{"type": "VirtualCamera"}]}, {"name": "Board"}]}]})";
        return made;
    }();
    return folder;
}

void RemoveResourcesFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ResourcesFolder(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    static const bool registered = [] {
        Velqor::RegisterGameTypes();
        ResourcesFolder();
        std::atexit(RemoveResourcesFolder);  // registered after the folder's path exists, so it runs first
        return true;
    }();
    (void)registered;

    nlohmann::json document;
    std::string text(reinterpret_cast<const char*>(aData), aSize);
    if (!Engine::SceneFile::ParseJson(text, "fuzz.json", document).empty()) return 0;

    Engine::World world;
    world.MakeCurrent();
    world.Settings().AddTag("Ground");
    Engine::Resources& resources = world.AddModule<Engine::Resources>(world, ResourcesFolder());
    // Loaded templates stay cached (outside every scene); load it first so the count below is the scene's alone.
    std::vector<std::string> templateErrors;
    if (!resources.LoadTemplate("Rider", templateErrors)) std::abort();
    Engine::Scene& scene = world.CreateScene("Fuzz", false);
    std::size_t before = world.ObjectCount();
    std::vector<std::string> errors = Engine::SceneFile::Build(world, scene, document, "fuzz.json");
    if (!errors.empty() && world.ObjectCount() != before) std::abort();  // a refused file left objects
    if (errors.empty()) world.ActivateScene(scene);
    world.Frame(1.0 / 60.0);
    return 0;
}
