#pragma once
// A world with a scratch resources folder for pool tests: templates and presets are written as
// data files and loaded as the game loads them; every pool is forgotten after each test.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "framework/pools/PoolComponents.h"
#include "framework/pools/ZelPool.h"
#include "tests/framework/logging/LogCapture.h"

namespace ZelkitTests {

// Something a pooled copy carries besides its poolable.
class CrateMark : public Engine::Component {};

class PoolTest : public LogCapture {
protected:
    void SetUp() override {
        LogCapture::SetUp();
        Zelkit::Pools::RegisterPoolTypes();
        Engine::ComponentRegistry::Instance().Register<CrateMark>();
        assets = std::filesystem::temp_directory_path() /
                 ("zelkit-pools-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = assets / "resources";
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(folder);
        world.MakeCurrent();
        world.AddModule<Engine::Resources>(world, folder);
        WriteTemplate("Crate", R"([{"type": "ZelPoolable"}, {"type": "CrateMark"}])");
        WriteTemplate("Bare", "[]");
    }
    void TearDown() override {
        Zelkit::Pools::ZelPool::Reset();
        std::filesystem::remove_all(assets);
        LogCapture::TearDown();
    }

    void Write(const std::string& aPath, const std::string& aText) {
        const std::filesystem::path file = folder / (aPath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << aText;
    }
    // A template whose root is named aName and carries aComponents (a JSON array).
    void WriteTemplate(const std::string& aName, const std::string& aComponents) {
        Write(aName, R"({"objects": [{"name": ")" + aName + R"(", "components": )" + aComponents + "}]}");
    }

    static Zelkit::Pools::ZelPoolPreset::Item Row(const std::string& aTemplate, int aInitialSize, bool aIsGrow = false,
                                                  bool aIsLimitCapacity = false, int aMaxCapacity = 0) {
        Zelkit::Pools::ZelPoolPreset::Item item;
        item.prefab = Engine::AssetRef<Engine::Template>(aTemplate, Engine::Resources::Load(aTemplate));
        item.initialSize = aInitialSize;
        item.isGrow = aIsGrow;
        item.isLimitCapacity = aIsLimitCapacity;
        item.maxCapacity = aMaxCapacity;
        return item;
    }

    bool Logged(const std::string& aText) const { return CountLogged(aText) > 0; }
    int CountLogged(const std::string& aText) const {
        int count = 0;
        for (const CapturedEntry& entry : entries)
            if (entry.text.find(aText) != std::string::npos) ++count;
        return count;
    }

    std::filesystem::path assets;  // holds the resources folder
    std::filesystem::path folder;  // the resources folder
    Engine::World world;
};

} // namespace ZelkitTests
