/*
 * Scene texts are turned into objects in a world, and the results or the error messages are
 * checked. A build reads the objects and fields, then resolves the references between them; any
 * error refuses the whole file. Activation is a separate step that follows a successful build, and
 * that is when creation hooks run. The later tests cover reading files, parsing text and the
 * nesting limit.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"

using namespace Engine;

namespace {

enum class Mode { Calm, Wild };

} // namespace

// Maps the enum to the names used in JSON. A specialization has to be declared in a namespace
// enclosing the template, so the unnamed namespace is closed before it and reopened after it. The
// "expected one of Calm, Wild" message lists the names in this order.
template <>
struct Engine::EnumNames<Mode> {
    static constexpr std::array<std::pair<Mode, std::string_view>, 2> entries{{{Mode::Calm, "Calm"}, {Mode::Wild, "Wild"}}};
};

namespace {

// A list element with a default weight, used to see whether a field left out of the JSON keeps it.
struct Item {
    std::string label;
    int weight = 1;
    static void Fields(FieldList<Item>& f) { f.Add("label", &Item::label).Add("weight", &Item::weight); }
};

// Covers a number, an enum, vector, color, list, object reference and component reference in one
// component.
class Probe : public Behaviour {
public:
    float speed = 5.0f;
    Mode mode = Mode::Calm;
    Vector3 offset;
    Color tint = Color::White();
    std::vector<Item> items;
    ObjectRef<Transform> pivot;
    ObjectRef<Probe> peer;
    int createdWhileLoaded = 0;
    // Counts only the calls made while the scene is loaded, so a hook that ran during the build
    // would leave the counter at 0.
    void OnCreate() override { createdWhileLoaded += GetGameObject().GetScene()->IsLoaded() ? 1 : 0; }
    static void Fields(FieldList<Probe>& f) {
        f.Add("speed", &Probe::speed)
            .Add("mode", &Probe::mode)
            .Add("offset", &Probe::offset)
            .Add("tint", &Probe::tint)
            .Add("items", &Probe::items)
            .Add("pivot", &Probe::pivot)
            .Add("peer", &Probe::peer);
    }
};

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Instance().Register<Probe>();
        // Tags must be known to the world before a scene uses them; an unknown one is an error, as
        // a later case shows.
        world.Settings().AddTag("Player");
    }
    std::vector<std::string> Build(const char* aText) {
        Scene& scene = world.CreateScene("Test", false);
        auto errors = SceneFile::Build(world, scene, nlohmann::json::parse(aText), "test.json");
        // A failed build leaves the scene inactive and does not unload it here. An unchanged
        // object count therefore shows that Build itself removed what it had made.
        if (errors.empty()) world.ActivateScene(scene);
        return errors;
    }
    World world;
};

TEST_F(SceneFileTest, BuildsObjectsFieldsAndReferences) {
    // Rider refers to Other, which comes later in the text, so references can only be resolved
    // once all objects exist. The "#Probe" suffix selects a component instead of the object's
    // transform.
    auto errors = Build(R"({"objects": [
        {"name": "Rider", "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
         "components": [{"type": "Probe", "speed": 7, "mode": "Wild", "offset": [0, 1, 0], "tint": "#ff8000",
                         "items": [{"label": "a", "weight": 3}, {"label": "b"}],
                         "pivot": "@Rider/Movement/Pivot", "peer": "@Other#Probe"}],
         "children": [{"name": "Movement", "children": [{"name": "Pivot", "active": false}]}]},
        {"name": "Other", "components": [{"type": "Probe", "enabled": false}]}
    ]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    GameObject* rider = world.Find("Rider");
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->Tag(), "Player");
    EXPECT_EQ(rider->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    auto* probe = rider->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->speed, 7.0f);
    EXPECT_EQ(probe->mode, Mode::Wild);
    // The middle pair of "#ff8000" is 80 in hexadecimal, which is 128 out of 255.
    EXPECT_NEAR(probe->tint.g, 128.0f / 255.0f, 1e-6f);
    ASSERT_EQ(probe->items.size(), 2u);
    EXPECT_EQ(probe->items[0].weight, 3);
    EXPECT_EQ(probe->items[1].weight, 1) << "an unset field keeps its default";
    // Pivot is inactive and the peer is disabled, yet both can still be referenced.
    ASSERT_TRUE(probe->pivot);
    EXPECT_EQ(probe->pivot->GetGameObject().Name(), "Pivot");
    EXPECT_FALSE(probe->pivot->GetGameObject().ActiveSelf());
    ASSERT_TRUE(probe->peer);
    EXPECT_FALSE(probe->peer->Enabled());
    EXPECT_EQ(probe->createdWhileLoaded, 1) << "creation hooks run at activation, with the scene findable";
}

TEST_F(SceneFileTest, BrokenFilesAreRefusedWholeNamingFilePathAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only the start of the first error is compared, so an expected text may stop early, as "is
    // not a" does. In the last case both name and tag are wrong, which fixes that the name is
    // reported first.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: A: components[0]: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "speed": "fast"}]}]}]})",
         "test.json: A/B: Probe.speed: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
         "test.json: A: Probe.sped: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "pivot": "@A/Missing"}]}]})",
         "test.json: A: Probe.pivot: reference @A/Missing: no object at A/Missing"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mode": "Loud"}]}]})",
         "test.json: A: Probe.mode: expected one of Calm, Wild"},
        {R"({"objects": [{"name": "A", "tag": "Nobody"}]})", "test.json: A: tag: unknown tag \"Nobody\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "items": [{"label": 4}]}]}]})",
         "test.json: A: Probe.items[0].label: expected a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "@A#Transform"}]}]})",
         "test.json: A: Probe.peer: reference @A#Transform: is not a"},
        {R"({"things": []})", "test.json: (file): things: unknown key"},
        // An object without a usable name is reported at its place in the file.
        {R"({"objects": [{"name": "A"}, {"name": 5}]})", "test.json: objects[1]: name: every object needs a non-empty name"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": ["x"]}]}]})",
         "test.json: A/children[1]: name: every object needs a non-empty name"},
        {R"({"objects": [{"name": "A"}, 3]})", "test.json: objects[1]: an object entry is not a JSON object"},
        {R"({"objects": [{"name": 5, "tag": "Nobody"}]})", "test.json: objects[0]: name: every object needs"},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so a leftover is pinned on the text that caused it.
        std::size_t before = world.ObjectCount();
        auto errors = Build(c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
        EXPECT_EQ(world.ObjectCount(), before) << "nothing of a broken file is left: " << c.text;
    }
}

TEST_F(SceneFileTest, LoadReportsUnreadableFilesAndLeavesNoScene) {
    // Load is given a path and a scene name; the error must quote the path, and no scene of that
    // name may remain.
    auto errors = SceneFile::Load(world, "/nonexistent/scene.json", "Missing");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/scene.json"), std::string::npos);
    EXPECT_EQ(world.FindScene("Missing"), nullptr);
}

} // namespace

TEST(SceneFileJson, MalformedTextIsAnErrorNotACrash) {
    // The number 1e400 is valid JSON syntax but too large for a double, and it must come back as
    // an ordinary error like the others.
    for (const char* text : {R"({"objects": [)", R"({"objects": [{"name": "A", "x": 1e400}]})", "\xff\xfe", ""}) {
        nlohmann::json document;
        auto errors = SceneFile::ParseJson(text, "broken.json", document);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_EQ(errors[0].rfind("broken.json: (file): invalid JSON", 0), 0u) << errors[0];
    }
}

TEST(SceneFileDepth, TreesNestedTooDeeplyAreRefusedWhole) {
    World world;
    // Wraps a leaf in aDepth - 1 levels, so the result is exactly aDepth objects deep: nested(3)
    // is Level, Level, Leaf.
    auto nested = [](int aDepth) {
        nlohmann::json object = {{"name", "Leaf"}};
        // The explicit array call keeps the child wrapped in a one-element list, since a bare
        // braced list could be read in another way.
        for (int i = 1; i < aDepth; ++i) object = {{"name", "Level"}, {"children", nlohmann::json::array({object})}};
        return nlohmann::json{{"objects", nlohmann::json::array({object})}};
    };
    Scene& fine = world.CreateScene("Fine", false);
    // Exactly 256 levels is still allowed, and the next build, one level deeper, is refused.
    EXPECT_TRUE(SceneFile::Build(world, fine, nested(256), "fine.json").empty());
    Scene& deep = world.CreateScene("Deep", false);
    // Counted after the first build, because its 256 objects stay in the world and belong to the
    // baseline.
    std::size_t before = world.ObjectCount();
    auto errors = SceneFile::Build(world, deep, nested(257), "deep.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "deep.json: (file): objects: objects nest deeper than 256 levels");
    EXPECT_EQ(world.ObjectCount(), before);
}
