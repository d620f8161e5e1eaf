/*
 * Runs path, follower and road components inside a World and checks how they work together. The
 * fixture creates tracks and riders in construction scopes and steps the world at a fixed rate,
 * while a log sink gathers the errors that the components report. Rebuilding a PathComponent
 * drives the rest: a listening follower finds its distance again, and a road on the same object
 * makes a new mesh. The last test loads the same components from JSON and checks which values the
 * reader refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/path/RoadMeshCreator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"

namespace {

using namespace Engine;

// Sixty steps make one second, so a follower's speed is also the distance it covers in Steps(60).
constexpr float kStep = 1.0f / 60.0f;

void ExpectNear(Vector3 aActual, Vector3 aExpected, float aTolerance) {
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

// Errors the engine log receives while the test runs, with the object each names.
class ErrorLog {
public:
    // Owns a copy of the message, so it can be read after the log call has returned. The context
    // pointer is compared for identity and not followed.
    struct Entry {
        std::string text;
        const Object* context;
    };
    // The sink captures this, so the object has to stay at one address until its destructor has
    // removed the sink.
    ErrorLog() {
        Log::SetConsoleEnabled(false);
        _sink = Log::AddSink([this](const LogEntry& aEntry) {
            if (aEntry.severity == LogSeverity::Error) entries.push_back({std::string(aEntry.text), aEntry.context});
        });
    }
    // Removes the sink first, because it writes into entries, and then gives the console back to
    // whatever runs next.
    ~ErrorLog() {
        Log::RemoveSink(_sink);
        Log::SetConsoleEnabled(true);
    }
    std::vector<Entry> entries;

private:
    int _sink;
};

// A follower that counts rebuilds of its path on top of the base reaction.
class CountingFollower : public PathFollower {
public:
    // Raised after the base reaction, so a test that sees the count go up can also rely on the new
    // distance.
    int changes = 0;

protected:
    void OnPathChanged() override {
        PathFollower::OnPathChanged();
        ++changes;
    }
};

class PathComponentsTest : public ::testing::Test {
protected:
    // A straight track along +z, aLength long, starting at the position of its object.
    PathComponent& MakeTrack(Vector3 aPosition, float aLength, bool aWithRoad = false) {
        // The fields are filled in while the scope is open, so the components first build from the
        // finished values: callers read the length of the track without calling Rebuild.
        World::ConstructionScope scope(world);
        GameObject& object = world.CreateGameObject("Track");
        object.GetTransform().SetPosition(aPosition);
        auto* path = object.AddComponent<PathComponent>();
        path->anchors = {{{0, 0, 0}}, {{0, 0, aLength}}};
        if (aWithRoad) {
            object.AddComponent<MeshRenderer>();
            auto* road = object.AddComponent<RoadMeshCreator>();
            road->roadWidth = 6.0f;
            road->thickness = 1.0f;
        }
        return *path;
    }

    // Creates a rider on aPath; a test that wants to count path changes passes CountingFollower as
    // the type.
    template <class Follower = PathFollower>
    Follower& MakeFollower(PathComponent& aPath, float aStartPercent, float aSpeed,
                           EndOfPathInstruction aRule = EndOfPathInstruction::Stop) {
        World::ConstructionScope scope(world);
        auto* follower = world.CreateGameObject("Rider").AddComponent<Follower>();
        follower->pathCreator = &aPath;
        follower->speed = aSpeed;
        follower->endOfPathInstruction = aRule;
        // Must come after pathCreator is set: the percentage is turned into a distance with the
        // length of the path, and without a path the distance becomes 0. On a 100 unit track, 20
        // percent gives 20.
        follower->SetStartPositionPercent(aStartPercent);
        return *follower;
    }

    void Steps(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame(kStep);
    }

    // Declared before world, so it is constructed first and destroyed last, and errors logged
    // while the world is built or torn down still find the sink.
    ErrorLog errors;
    World world;
};

// The anchors are local to the object: the end at local z 20 on an object at z 5 must come out at
// world z 25.
TEST_F(PathComponentsTest, PathIsBuiltInWorldSpaceFromLocalAnchors) {
    PathComponent& path = MakeTrack({10, 2, 5}, 20.0f);
    EXPECT_NEAR(path.Length(), 20.0f, 1e-4f);
    ExpectNear(path.Path().GetPointAtDistance(0.0f, EndOfPathInstruction::Stop), {10, 2, 5}, 1e-5f);
    ExpectNear(path.Path().GetPointAtDistance(20.0f, EndOfPathInstruction::Stop), {10, 2, 25}, 1e-4f);
    EXPECT_EQ(path.Bezier().SegmentCount(), 1);
    EXPECT_TRUE(errors.entries.empty());
}

// Starts from a valid track and then spoils its fields, so the single expected error comes from
// Rebuild and not from creation.
TEST_F(PathComponentsTest, UnusableFieldsAreReportedAndGiveAPathWithoutLength) {
    struct Case {
        std::vector<PathAnchor> anchors;
        float spacing;
        const char* mentions;
    };
    const Case cases[] = {
        {{}, 0.1f, "'anchors' has 0"},
        {{{{1, 1, 1}}}, 0.1f, "'anchors' has 1"},
        {{{{0, 0, 0}}, {{0, 0, 10}}}, 0.0f, "'spacing'"},
        {{{{0, 0, 0}}, {{0, 0, 10}}}, -1.0f, "'spacing'"},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture and is shared by the cases, so the errors of the previous
        // case have to go before the count is checked.
        errors.entries.clear();
        PathComponent& path = MakeTrack({3, 0, 0}, 1.0f);
        path.anchors = c.anchors;
        path.spacing = c.spacing;
        path.Rebuild();
        ASSERT_EQ(errors.entries.size(), 1u) << c.mentions;
        EXPECT_NE(errors.entries[0].text.find(c.mentions), std::string::npos) << errors.entries[0].text;
        EXPECT_EQ(errors.entries[0].context, &path);
        EXPECT_EQ(path.Length(), 0.0f);
        // The path falls back to the object's position, not to an anchor: the lone anchor at local
        // (1, 1, 1) would be (4, 1, 1) in the world, yet (3, 0, 0) is expected.
        ExpectNear(path.Path().GetPointAtDistance(5.0f, EndOfPathInstruction::Loop), {3, 0, 0}, 0.0f);
    }
}

TEST_F(PathComponentsTest, FollowerStartsAtItsPercentageAndAdvancesEachPhysicsStep) {
    PathComponent& path = MakeTrack({0, 0, 0}, 100.0f);
    PathFollower& follower = MakeFollower(path, 20.0f, 6.0f);
    EXPECT_NEAR(follower.distanceTravelled, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(follower.StartPositionPercent(), 20.0f);

    follower.distanceTravelled = 55.0f;  // the first frame starts it again from the percentage
    Steps(1);
    // One step at speed 6 adds 0.1 to the 20 units of the start percentage; had the 55 survived,
    // this would read 55.1.
    EXPECT_NEAR(follower.distanceTravelled, 20.0f + 6.0f * kStep, 1e-3f);
    Steps(59);
    // Sixty steps in total are one second, so 6 units past the start.
    EXPECT_NEAR(follower.distanceTravelled, 26.0f, 1e-3f);
    ExpectNear(follower.GetTransform().Position(), {0, 0, 26}, 1e-3f);
}

TEST_F(PathComponentsTest, FollowerStandsUprightFacingAlongTheCurve) {
    PathComponent* path = nullptr;
    {
        World::ConstructionScope scope(world);
        path = world.CreateGameObject("Curve").AddComponent<PathComponent>();
        path->anchors = {{{0, 0, 0}}, {{20, 0, 20}}, {{0, 0, 40}}};
    }
    // Speed 0 keeps the rider at 30 percent of the curve, so the step poses it without moving it
    // on.
    PathFollower& follower = MakeFollower(*path, 30.0f, 0.0f);
    Steps(1);
    float d = follower.distanceTravelled;
    Vector3 along = path->Path().GetDirectionAtDistance(d, EndOfPathInstruction::Stop);
    Quaternion rotation = follower.GetTransform().Rotation();
    // Both axes are needed: facing along the curve alone would leave the roll about that direction
    // open.
    ExpectNear(rotation * Vector3::Up(), Vector3::Up(), 1e-3f);
    ExpectNear(rotation * Vector3::Forward(), along, 1e-3f);
    ExpectNear(follower.GetTransform().Position(), path->Path().GetPointAtDistance(d, EndOfPathInstruction::Stop), 1e-4f);
}

// The travelled distance keeps growing past the end of the track, and the rule applies when it is
// turned into a position. At 12 of 10 units, Loop wraps to 12 - 10 = 2, Reverse comes back to 10 -
// 2 = 8 and Stop stays at 10.
TEST_F(PathComponentsTest, FollowerAppliesItsEndOfPathRule) {
    struct Case {
        EndOfPathInstruction rule;
        float expectedZ;  // after 12 units on a 10 unit track
    };
    const Case cases[] = {
        {EndOfPathInstruction::Loop, 2.0f}, {EndOfPathInstruction::Reverse, 8.0f}, {EndOfPathInstruction::Stop, 10.0f}};
    for (const Case& c : cases) {
        PathComponent& path = MakeTrack({0, 0, 0}, 10.0f);
        // Speed 12 for sixty steps gives the 12 units that the expected values are based on.
        PathFollower& follower = MakeFollower(path, 0.0f, 12.0f, c.rule);
        Steps(60);
        EXPECT_NEAR(follower.distanceTravelled, 12.0f, 1e-3f);
        EXPECT_NEAR(follower.GetTransform().Position().z, c.expectedZ, 1e-3f) << static_cast<int>(c.rule);
    }
}

// A percentage needs a length to refer to. Without a path, the earlier distance of 4 is replaced
// by 0 instead of being kept.
TEST_F(PathComponentsTest, StartPercentWithoutAPathGivesNoDistance) {
    PathFollower& follower = *world.CreateGameObject("Lonely").AddComponent<PathFollower>();
    follower.distanceTravelled = 4.0f;
    follower.SetStartPositionPercent(50.0f);
    EXPECT_EQ(follower.distanceTravelled, 0.0f);
    Steps(3);  // no path: the follower stays where it is
    ExpectNear(follower.GetTransform().Position(), {0, 0, 0}, 0.0f);
}

// The follower keeps its place in the world, not its distance. From (0, 0, 40) the closest point
// of the new track is (3, 0, 40), and with the start at z -15 that is 40 + 15 = 55 units along.
TEST_F(PathComponentsTest, RebuiltPathMovesTheFollowerToTheClosestDistance) {
    PathComponent& path = MakeTrack({0, 0, 0}, 100.0f);
    auto& follower = MakeFollower<CountingFollower>(path, 40.0f, 0.0f);
    Steps(1);
    ExpectNear(follower.GetTransform().Position(), {0, 0, 40}, 1e-3f);

    // The track now starts 15 units further back: the rider is 55 units along it.
    path.anchors = {{{3, 0, -15}}, {{3, 0, 100}}};
    path.Rebuild();
    // Checked before another step runs: the reaction happens inside Rebuild.
    EXPECT_EQ(follower.changes, 1);
    EXPECT_NEAR(follower.distanceTravelled, 55.0f, 1e-3f);
    Steps(1);
    ExpectNear(follower.GetTransform().Position(), {3, 0, 40}, 1e-3f);
}

// A follower moves its subscription when pathCreator is changed directly. The assignment is a
// plain field write, so a step is run before the listener counts are checked.
TEST_F(PathComponentsTest, FollowerListensToThePathItIsGivenLater) {
    PathComponent& first = MakeTrack({0, 0, 0}, 50.0f);
    PathComponent& second = MakeTrack({10, 0, 0}, 50.0f);
    auto& follower = MakeFollower<CountingFollower>(first, 10.0f, 0.0f);
    Steps(1);
    follower.pathCreator = &second;
    Steps(1);
    EXPECT_EQ(first.EventPathChanged.Count(), 0u);
    first.Rebuild();
    second.Rebuild();
    // Rebuilding first no longer reaches the follower, rebuilding second does, and the switch
    // itself is not counted as a change.
    EXPECT_EQ(follower.changes, 1);
}

TEST_F(PathComponentsTest, DestroyedFollowerStopsListening) {
    PathComponent& path = MakeTrack({0, 0, 0}, 50.0f);
    PathFollower& follower = MakeFollower(path, 10.0f, 1.0f);
    Steps(1);
    EXPECT_EQ(path.EventPathChanged.Count(), 1u);
    world.Destroy(&follower.GetGameObject());
    // The world gets one more step before the count is read, so the test does not require Destroy
    // to unsubscribe at once.
    Steps(1);
    EXPECT_EQ(path.EventPathChanged.Count(), 0u);
    path.Rebuild();  // must not reach the destroyed follower
}

// The mesh is stored relative to the object. With the track at (5, 1, 0) and a width of 6, the
// first edge runs from x -3 to 3, not from 2 to 8.
TEST_F(PathComponentsTest, RoadMeshFollowsThePathInTheObjectsSpace) {
    PathComponent& path = MakeTrack({5, 1, 0}, 10.0f, true);
    auto* road = path.GetGameObject().GetComponent<RoadMeshCreator>();
    ASSERT_NE(road, nullptr);
    EXPECT_FLOAT_EQ(road->RoadWidth(), 6.0f);
    // Sharing ownership keeps this first mesh alive, so it can still be compared after the rebuild
    // below has replaced it.
    std::shared_ptr<const MeshData> mesh = road->Mesh();
    // Each interval between two path vertices has four faces of two triangles.
    EXPECT_EQ(mesh->TriangleCount(), static_cast<std::size_t>((path.Path().VertexCount() - 1) * 8));
    // The first ring's top edge lies across the local origin, the road's half width either side.
    ExpectNear(mesh->positions[0], {-3, 0, 0}, 1e-4f);
    ExpectNear(mesh->positions[1], {3, 0, 0}, 1e-4f);
    // Compares the pointers: the renderer has to show the road's own mesh object, not an equal
    // copy.
    EXPECT_EQ(path.GetGameObject().GetComponent<MeshRenderer>()->Mesh(), mesh);

    path.anchors = {{{0, 0, 0}}, {{0, 0, 20}}};
    // Rebuilding the path is enough; the road needs no call of its own. Twice the length at the
    // same spacing gives more intervals and so more triangles.
    path.Rebuild();
    EXPECT_EQ(road->Mesh()->TriangleCount(), static_cast<std::size_t>((path.Path().VertexCount() - 1) * 8));
    EXPECT_GT(road->Mesh()->TriangleCount(), mesh->TriangleCount());
    // The renderer must have been handed the new mesh too, or it would go on showing the 10 unit
    // road.
    EXPECT_EQ(path.GetGameObject().GetComponent<MeshRenderer>()->Mesh(), road->Mesh());
}

// A road without a path beside it, or with sizes that give no solid, logs one error and carries on
// with an empty mesh.
TEST_F(PathComponentsTest, RoadReportsWhatItCannotBuild) {
    {
        World::ConstructionScope scope(world);
        world.CreateGameObject("NoPath").AddComponent<RoadMeshCreator>();
    }
    ASSERT_EQ(errors.entries.size(), 1u);
    EXPECT_NE(errors.entries[0].text.find("PathComponent"), std::string::npos);

    const std::pair<float, float> sizes[] = {{0.0f, 1.0f}, {-4.0f, 1.0f}, {4.0f, -1.0f}};
    for (auto [width, thickness] : sizes) {
        errors.entries.clear();
        // Declared outside the scope, because the checks run after the scope has closed.
        RoadMeshCreator* road = nullptr;
        {
            World::ConstructionScope scope(world);
            GameObject& object = world.CreateGameObject("Track");
            object.AddComponent<PathComponent>()->anchors = {{{0, 0, 0}}, {{0, 0, 10}}};
            road = object.AddComponent<RoadMeshCreator>();
            road->roadWidth = width;
            road->thickness = thickness;
        }
        ASSERT_EQ(errors.entries.size(), 1u) << width << " x " << thickness;
        EXPECT_EQ(errors.entries[0].context, road);
        // Mesh() can be dereferenced even after a failed build: it holds an empty mesh, not null.
        EXPECT_TRUE(road->Mesh()->Empty());
    }
}

// The reader finds component types by name, so they are registered before the first Build; the
// tests that add components in code do without this.
TEST_F(PathComponentsTest, ComponentsLoadFromASceneFile) {
    ComponentRegistry::Instance().Register<PathComponent>();
    ComponentRegistry::Instance().Register<RoadMeshCreator>();
    ComponentRegistry::Instance().Register<PathFollower>();
    Scene& scene = world.CreateScene("Level", false);
    auto problems = SceneFile::Build(world, scene, nlohmann::json::parse(R"({"objects": [
        {"name": "Track", "components": [
            {"type": "PathComponent", "closed": false, "controlMode": "Automatic", "spacing": 0.2,
             "anchors": [{"position": [0, 0, 0]}, {"position": [0, 0, 30], "normalAngle": 0}]},
            {"type": "RoadMeshCreator", "roadWidth": 12, "thickness": 0.25}]},
        {"name": "Rider", "components": [
            {"type": "PathFollower", "pathCreator": "@Track#PathComponent", "endOfPathInstruction": "Reverse",
             "speed": 3, "startPositionPercent": 50}]}
    ]})"), "level.json");
    // front() is evaluated just when the assertion fails, so it is not called on an empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    world.ActivateScene(scene);
    auto* follower = world.Find("Rider")->GetComponent<PathFollower>();
    auto* road = world.Find("Track")->GetComponent<RoadMeshCreator>();
    EXPECT_EQ(follower->endOfPathInstruction, EndOfPathInstruction::Reverse);
    EXPECT_FLOAT_EQ(follower->StartPositionPercent(), 50.0f);
    EXPECT_FLOAT_EQ(road->RoadWidth(), 12.0f);
    // 30 units at a spacing of 0.2 make 150 intervals, hence 151 vertices. This also shows that
    // the "@Track#PathComponent" reference was resolved.
    EXPECT_EQ(follower->pathCreator->Path().VertexCount(), 151);
    Steps(1);
    // 50 percent of 30 is 15, and one step at speed 3 adds 0.05.
    EXPECT_NEAR(follower->distanceTravelled, 15.0f + 3.0f * kStep, 1e-3f);

    Scene& broken = world.CreateScene("Broken", false);
    problems = SceneFile::Build(world, broken, nlohmann::json::parse(R"({"objects": [
        {"name": "Rider", "components": [{"type": "PathFollower", "endOfPathInstruction": "Bounce"}]}
    ]})"), "broken.json");
    // The message has to name the field and list the accepted values, so that the scene's author
    // can correct "Bounce" without looking at the code.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("endOfPathInstruction"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("Loop, Reverse, Stop"), std::string::npos) << problems[0];

    // A road the components cannot build is refused by the reader, not left to fail at run time.
    Scene& unusable = world.CreateScene("Unusable", false);
    // Taken before the refused build, to show that it leaves no half-made objects in the world.
    std::size_t before = world.ObjectCount();
    problems = SceneFile::Build(world, unusable, nlohmann::json::parse(R"({"objects": [
        {"name": "Track", "components": [{"type": "PathComponent", "spacing": 0, "anchors": [{"position": [0, 0, 0]}]},
                                         {"type": "RoadMeshCreator"}]}
    ]})"), "unusable.json");
    // One anchor and a spacing of 0 are separate problems, and both are reported in one pass. Each
    // starts with file, object, component and field.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("unusable.json: Track: PathComponent.anchors: "), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("unusable.json: Track: PathComponent.spacing: "), std::string::npos) << problems[1];
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(errors.entries.empty()) << "the check reports through the reader, nothing runs";
}

} // namespace
