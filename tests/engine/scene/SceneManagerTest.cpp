/*
 * Drives scene loads and unloads frame by frame in a real World and checks what may be seen after
 * each step. A test writes JSON scene files into its own temporary folder, asks the SceneManager
 * for an operation, then steps the world until there is something to check. The hook counts live
 * in statics shared by the tests, so the fixture zeroes them before each one. The operation handle
 * reports progress, completion and errors, and stays readable after its world has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The counts are static because instances are built from scene files by type name, so a test holds
// no pointer to them.
class Counter : public Behaviour {
public:
    static inline int created = 0;
    static inline int started = 0;
    static inline int destroyed = 0;
    void OnCreate() override { ++created; }
    void OnStart() override { ++started; }
    void OnDestroy() override { ++destroyed; }
};

class SceneManagerTest : public ::testing::Test {
protected:
    // Counter is registered so that a scene file can name it as a component type. The folder
    // carries the test's name, so tests running side by side do not delete each other's files, and
    // wiping it first removes what an interrupted run left behind.
    void SetUp() override {
        ComponentRegistry::Instance().Register<Counter>();
        Counter::created = Counter::started = Counter::destroyed = 0;
        folder = fs::path(::testing::TempDir()) /
                 ("scenes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        world.MakeCurrent();
        scenes = &world.AddModule<SceneManager>(world, folder);
    }
    // Runs before the fixture's members are destroyed, so the world and its manager still exist
    // when the files go.
    void TearDown() override { fs::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // load can read it.
    void Write(const std::string& aName, const std::string& aText) { std::ofstream(folder / (aName + ".json")) << aText; }
    // A scene of aCount objects, each with a counter.
    void WriteLevel(const std::string& aName, int aCount) {
        std::string text = R"({"objects": [)";
        // The comma goes before each object but the first; a count of 2 gives objects O0 and O1
        // with one comma between them.
        for (int i = 0; i < aCount; ++i)
            text += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "components": [{"type": "Counter"}]})";
        Write(aName, text + "]}");
    }
    void Frame() { world.Frame(1.0 / 60.0); }

    World world;
    fs::path folder;
    SceneManager* scenes = nullptr;
};

TEST_F(SceneManagerTest, LoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    WriteLevel("Level", 1000);
    // 1000 objects at 50 a frame need at least 20 frames, above the 10 demanded below and well
    // under the loop's cap of 100.
    scenes->SetBackgroundLoadingPriority(ThreadPriority::Low);  // 50 objects a frame
    auto op = scenes->LoadSceneAsync("Level");
    op->SetAllowSceneActivation(false);
    float last = op->Progress();
    int frames = 0;
    // The cap turns a load that makes no progress into a failed check instead of a hang.
    while (op->Progress() < 0.9f && frames < 100) {
        Frame();
        ++frames;
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
        EXPECT_EQ(Counter::created, 0);  // no hooks while it builds
        EXPECT_EQ(world.Find("O0"), nullptr);
    }
    EXPECT_GT(frames, 10);  // spread over many frames, not one
    // A load that was merely slow would move on during these frames; a held one must stay where it
    // is.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Counter::created, 0);

    op->SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(Counter::created, 1000);  // every creation hook at activation ...
    EXPECT_EQ(Counter::started, 0);     // ... before any first-frame hook
    Frame();
    EXPECT_EQ(Counter::started, 1000);
    EXPECT_TRUE(world.Find("O999"));
    auto names = scenes->LoadedSceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Level"), names.end());
}

TEST_F(SceneManagerTest, UnloadRemovesEveryObjectOfTheSceneAlsoThoseAddedAtRunTime) {
    WriteLevel("Level", 3);
    auto load = scenes->LoadSceneAsync("Level");
    while (!load->IsDone()) Frame();
    GameObject* spawned = &world.CreateGameObject("Spawned", &world.Find("O1")->GetTransform());
    // Tests false once its object is destroyed, which the raw pointer could not show.
    ObjectRef<GameObject> spawnedRef(spawned);
    // Taken after the spawn, so it includes the three scene objects and Spawned; hence the 4
    // below, while only 3 counters are destroyed because Spawned has none.
    std::size_t objects = world.ObjectCount();

    auto unload = scenes->UnloadSceneAsync("Level");
    ASSERT_TRUE(unload);
    unload->SetAllowSceneActivation(false);  // an unload completes whatever the flag says
    while (!unload->IsDone()) Frame();
    EXPECT_EQ(Counter::destroyed, 3);
    EXPECT_FALSE(spawnedRef);
    EXPECT_EQ(world.ObjectCount(), objects - 4);
    EXPECT_EQ(scenes->GetSceneByName("Level"), nullptr);
    EXPECT_EQ(scenes->UnloadSceneAsync("Level"), nullptr);
}

TEST_F(SceneManagerTest, UnloadSpreadsOverFramesDeepestFirstWithRealProgress) {
    std::string children;
    for (int i = 0; i < 400; ++i)
        children += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "components": [{"type": "Counter"}]})";
    // Stage and its 400 children carry one counter each, so the number of destroy hooks equals the
    // number of objects removed.
    Write("Level", R"({"objects": [{"name": "Stage", "components": [{"type": "Counter"}], "children": [)" + children + "]}]}");
    auto load = scenes->LoadSceneAsync("Level");
    while (!load->IsDone()) Frame();
    std::size_t before = world.ObjectCount();

    // Lowered only once the load is done, so it slows the unload alone.
    scenes->SetBackgroundLoadingPriority(ThreadPriority::Low);  // 50 objects a frame
    auto unload = scenes->UnloadSceneAsync("Level");
    int frames = 0;
    int lastDestroyed = 0;
    while (!unload->IsDone() && frames < 100) {
        Frame();
        ++frames;
        int destroyed = Counter::destroyed;
        EXPECT_LE(destroyed - lastDestroyed, 50) << "frame " << frames;
        EXPECT_GT(destroyed, lastDestroyed) << "frame " << frames;
        lastDestroyed = destroyed;
        EXPECT_EQ(world.ObjectCount(), before - static_cast<std::size_t>(destroyed));
        if (!unload->IsDone()) {
            // With 50 objects gone after a full first frame, this expects 50 / 401, about 0.125.
            EXPECT_NEAR(unload->Progress(), destroyed / 401.0f, 1e-4f);
            EXPECT_TRUE(world.Find("Stage")) << "the root goes after its children";
        }
    }
    // Eight full frames remove the 400 children and the ninth takes Stage alone.
    EXPECT_EQ(frames, 9);  // 401 objects, 50 a frame
    EXPECT_FLOAT_EQ(unload->Progress(), 1.0f);
    EXPECT_EQ(Counter::destroyed, 401);
    EXPECT_EQ(scenes->GetSceneByName("Level"), nullptr);
}

TEST_F(SceneManagerTest, BrokenSceneLeavesNothingAndSaysWhatIsWrong) {
    // A is valid and stands before the faulty B, so this shows that one bad field rejects the
    // whole scene, not just the objects after it.
    Write("Broken", R"({"objects": [{"name": "A", "components": [{"type": "Counter"}]},
                                    {"name": "B", "components": [{"type": "Counter", "speed": 3}]}]})");
    Write("Garbled", R"({"objects": [)");
    struct Case {
        const char* scene;
        const char* says;
    };
    for (Case c : {Case{"Broken", "Broken.json: B: Counter.speed: unknown field"}, Case{"Garbled", "Garbled.json: (file): invalid JSON"},
                   Case{"Nowhere", "there is no scene named \"Nowhere\""}, Case{"../Broken", "is not a scene name"}}) {
        std::size_t before = world.ObjectCount();
        auto op = scenes->LoadSceneAsync(c.scene);
        for (int i = 0; i < 10 && !op->IsDone(); ++i) Frame();
        // These two stop the test on failure, so the first error is not read from an operation
        // that has none.
        ASSERT_TRUE(op->IsDone()) << c.scene;
        ASSERT_TRUE(op->Failed()) << c.scene;
        EXPECT_NE(op->Errors()[0].find(c.says), std::string::npos) << op->Errors()[0];
        EXPECT_EQ(world.ObjectCount(), before);
        EXPECT_EQ(world.FindScene(c.scene), nullptr);
        EXPECT_EQ(Counter::created, 0);
    }
}

TEST_F(SceneManagerTest, OperationHeldPastItsWorldEndsWithTheWorld) {
    WriteLevel("Level", 300);
    // The world ends while the file is parsed on the worker (one frame) or while objects are built.
    for (int frames : {1, 4}) {
        auto other = std::make_unique<World>();
        other->MakeCurrent();
        SceneManager& manager = other->AddModule<SceneManager>(*other, folder);
        // 300 objects at 50 a frame need at least six frames, so neither one nor four can bring
        // the load to 0.9.
        manager.SetBackgroundLoadingPriority(ThreadPriority::Low);
        auto running = manager.LoadSceneAsync("Level");
        auto queued = manager.LoadSceneAsync("Level");
        for (int i = 0; i < frames; ++i) other->Frame(1.0 / 60.0);
        ASSERT_LT(running->Progress(), 0.9f);
        // Both handles outlive the manager here: one load is under way and the other still waits
        // behind it.
        other.reset();
        // The ended world had been made current, so the fixture's world has to take its place
        // again.
        world.MakeCurrent();
        for (const auto& op : {running, queued}) {
            EXPECT_TRUE(op->IsDone()) << frames;
            ASSERT_TRUE(op->Failed()) << frames;
            EXPECT_NE(op->Errors()[0].find("ended before scene \"Level\" was loaded"), std::string::npos) << op->Errors()[0];
        }
        // The loop's list held copies that are gone by now, so these calls drop the test's last
        // handles.
        running.reset();  // must not reach into the ended world
        queued.reset();
    }
    EXPECT_EQ(Counter::created, 0);
}

TEST_F(SceneManagerTest, OperationsRunInTheOrderAsked) {
    WriteLevel("First", 2);
    WriteLevel("Second", 2);
    auto first = scenes->LoadSceneAsync("First");
    auto second = scenes->LoadSceneAsync("Second");
    // The hold is set on the first load only; the second is held up purely by its place in line.
    first->SetAllowSceneActivation(false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(first->IsDone());
    EXPECT_FLOAT_EQ(second->Progress(), 0.0f);  // waits behind the held load
    first->SetAllowSceneActivation(true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
}

} // namespace
