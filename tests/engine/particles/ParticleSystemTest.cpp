/*
 * Plays an effect by stepping a World through frames of known length, then counts and inspects its
 * live particles. Settings are made while the object is inactive, because activation is the point
 * where they are checked and the burst is emitted; deactivation clears the particles. The tests
 * follow emission, ageing, the pool limit, motion and appearance, and a seeded run shows that the
 * randomness can be repeated. The last two load effects from scene JSON and check when they play
 * and when their pool is sized.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/app/EngineComponents.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UIRoot.h"
#include "tests/engine/render/LogCapture.h"

using namespace Engine;

namespace {

// An effect on its own object, set up while the object is inactive; frames of a fixed length.
class ParticleSystemTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the object is switched off after the effect
    // has been added to it. Each test sets its own fields and then activates the object.
    ParticleSystemTest() {
        world.MakeCurrent();
        object.SetActive(false);
        effect.emissionRate = 0.0f;
        // Ten seconds outlasts the frames run by tests that keep this value, so there the live
        // count equals the number emitted.
        effect.lifetimeMin = effect.lifetimeMax = 10.0f;
    }

    // At the default 0.1 s, a rate of 10 per second comes to one particle a frame, which keeps the
    // expected counts easy to work out.
    void Frames(int aCount, double aSeconds = 0.1) {
        for (int i = 0; i < aCount; ++i) world.Frame(aSeconds);
    }
    int Count() const { return static_cast<int>(effect.Particles().size()); }

    World world;
    GameObject& object = world.CreateGameObject("Effect");
    ParticleSystem& effect = *object.AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, EmitsOnlyWhileItsObjectIsActive) {
    effect.emissionRate = 10.0f;
    Frames(5);
    EXPECT_EQ(Count(), 0) << "an inactive effect emits nothing";
    EXPECT_FALSE(effect.IsEmitting());

    object.SetActive(true);
    EXPECT_TRUE(effect.IsEmitting());
    Frames(5);
    EXPECT_EQ(Count(), 5);

    object.SetActive(false);
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_EQ(Count(), 0) << "a deactivated effect leaves nothing on screen";
    Frames(5);
    EXPECT_EQ(Count(), 0) << "and emits nothing while inactive";

    object.SetActive(true);
    // Three frames give exactly 3, so the five particles from the first activation have not come
    // back.
    Frames(3);
    EXPECT_EQ(Count(), 3) << "a re-activated effect emits again, from nothing";
}

TEST_F(ParticleSystemTest, AParentsActivationStartsAndStopsItToo) {
    GameObject& parent = world.CreateGameObject("Popup");
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    effect.burstCount = 4;
    object.SetActive(true);
    // No frame has run yet: the burst comes from the activation itself, not from the first update.
    EXPECT_EQ(Count(), 4);
    // The object's own active flag isn't touched here; the effect has to react to the state it
    // inherits from its parent.
    parent.SetActive(false);
    EXPECT_EQ(Count(), 0);
    parent.SetActive(true);
    EXPECT_EQ(Count(), 4) << "the burst comes again with each activation";
}

TEST_F(ParticleSystemTest, BurstOnStartIsCappedByThePool) {
    struct Case {
        int burst;
        int maxParticles;
        int expected;
    };
    // The expected count is the smaller of burst and maximum: 50 against 10 gives 10, and a
    // maximum of 0 gives none.
    for (Case c : {Case{0, 10, 0}, Case{5, 10, 5}, Case{50, 10, 10}, Case{3, 0, 0}}) {
        effect.burstCount = c.burst;
        effect.maxParticles = c.maxParticles;
        object.SetActive(true);
        EXPECT_EQ(Count(), c.expected) << "burst " << c.burst << ", max " << c.maxParticles;
        // Deactivating empties the effect, so that the next case starts from zero and gets its own
        // burst.
        object.SetActive(false);
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    effect.burstCount = 3;
    // Set between two frame ends: the particles are 0.4 s old after four frames and 0.5 s after
    // five, so rounding of the time steps can't decide the result.
    effect.lifetimeMin = effect.lifetimeMax = 0.45f;
    object.SetActive(true);
    Frames(4);
    EXPECT_EQ(Count(), 3);
    Frames(1);
    EXPECT_EQ(Count(), 0);
}

TEST_F(ParticleSystemTest, ThePoolIsNeverExceededNorGrown) {
    // The first 0.1 s frame alone calls for 100 particles against room for 20.
    effect.emissionRate = 1000.0f;
    effect.maxParticles = 20;
    effect.lifetimeMin = 0.05f;
    effect.lifetimeMax = 0.3f;
    object.SetActive(true);
    Frames(1);
    // Taken once the pool is full. An equal capacity later shows that dying and newly emitted
    // particles reuse the same room.
    const std::size_t capacity = effect.Particles().capacity();
    EXPECT_EQ(Count(), 20);
    for (int i = 0; i < 50; ++i) {
        // Mixing long and short frames makes many particles die at once in some frames and few in
        // others, with the emission refilling the pool each time.
        world.Frame(i % 3 == 0 ? 0.25 : 0.02);
        ASSERT_LE(Count(), 20);
    }
    EXPECT_EQ(effect.Particles().capacity(), capacity) << "no allocation while it plays";
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(effect.Particles().capacity(), capacity) << "nor when it plays again";
}

TEST_F(ParticleSystemTest, ANonLoopingEffectEmitsForItsDurationThenStops) {
    effect.looping = false;
    effect.duration = 0.5f;
    effect.emissionRate = 10.0f;
    // Frames that end exactly on, and that run past, the end of the duration.
    for (double step : {0.1, 0.3, 0.25}) {
        object.SetActive(true);
        // Each step length gives 0.5 s * 10 = 5 particles. Steps of 0.25 land on the end exactly;
        // with steps of 0.3 the second frame runs to 0.6, and just its first 0.2 s may emit.
        Frames(8, step);
        EXPECT_EQ(Count(), 5) << "frames of " << step << " s";
        EXPECT_FALSE(effect.IsEmitting());
        object.SetActive(false);
    }
}

TEST_F(ParticleSystemTest, ALoopingEffectKeepsEmitting) {
    effect.duration = 0.5f;
    effect.emissionRate = 10.0f;
    object.SetActive(true);
    Frames(20);
    // 20 frames are 2 s, four times the duration, and emission never pauses: 2 * 10 = 20.
    EXPECT_EQ(Count(), 20);
    EXPECT_TRUE(effect.IsEmitting());
}

TEST_F(ParticleSystemTest, StopLetsTheLiveParticlesLiveOut) {
    effect.emissionRate = 10.0f;
    // After the stop and two frames, the time is 0.5 s and the oldest particle is still under
    // 0.55. Four frames later it is 0.9 s, and even the youngest, emitted by 0.3 s, has outlived
    // it.
    effect.lifetimeMin = effect.lifetimeMax = 0.55f;
    object.SetActive(true);
    Frames(3);
    effect.Stop();
    Frames(2);
    EXPECT_EQ(Count(), 3);
    Frames(4);
    EXPECT_EQ(Count(), 0);
}

// Positions after a few frames of an effect that spreads every way at random speeds.
std::vector<Vector3> RunSeeded(std::uint64_t aSeed) {
    // A fresh world for each run, so the seed is the thing that differs between runs.
    World world;
    world.MakeCurrent();
    // Seeded before the activation below, because the burst already draws random directions,
    // speeds and lifetimes.
    Random::Seed(aSeed);
    GameObject& object = world.CreateGameObject("Effect");
    object.SetActive(false);
    auto* effect = object.AddComponent<ParticleSystem>();
    effect->emissionRate = 30.0f;
    effect->burstCount = 5;
    effect->spreadAngle = 180.0f;
    effect->speedMin = 1.0f;
    effect->speedMax = 3.0f;
    effect->lifetimeMin = 0.2f;
    effect->lifetimeMax = 2.0f;
    object.SetActive(true);
    // A third of a second, longer than the shortest lifetime of 0.2 s, so particles can die during
    // the run and the comparison covers removal as well as emission.
    for (int i = 0; i < 20; ++i) world.Frame(1.0 / 60.0);
    std::vector<Vector3> positions;
    for (const Particle& p : effect->Particles()) positions.push_back(p.position);
    return positions;
}

TEST(ParticleSystemSeedTest, TheSameSeedRepeatsTheEffect) {
    std::vector<Vector3> first = RunSeeded(42);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(RunSeeded(42), first);
    // A different seed must change the result; otherwise an effect that ignored Random would pass
    // the line above.
    EXPECT_NE(RunSeeded(43), first);
}

TEST_F(ParticleSystemTest, StartsWithinTheSpreadAtItsSpeeds) {
    effect.burstCount = 200;
    // Raised along with the burst, so that the pool can't cap the sample.
    effect.maxParticles = 200;
    effect.spreadAngle = 30.0f;
    effect.speedMin = 2.0f;
    effect.speedMax = 4.0f;
    object.SetActive(true);
    float widest = 0.0f;
    for (const Particle& p : effect.Particles()) {
        float speed = p.velocity.Magnitude();
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        // The y share of the velocity is the cosine of its angle from the object's up axis. The
        // clamp keeps a ratio rounded just past 1 from making acos return NaN. The spread is
        // measured from the axis, so 30 degrees allows a cone 60 degrees wide.
        float angle = std::acos(std::clamp(p.velocity.y / speed, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        EXPECT_LE(angle, 30.0f + 1e-3f);
        widest = std::max(widest, angle);
        EXPECT_NE(p.velocity.z, 0.0f) << "a cone in 3D, not a fan";
    }
    EXPECT_GT(widest, 20.0f) << "the cone is used, not only its axis";
}

TEST_F(ParticleSystemTest, GravityPullsTowardsTheWorldsDownInTheObjectsSpace) {
    effect.burstCount = 1;
    effect.speedMin = effect.speedMax = 2.0f;
    effect.gravityModifier = 0.5f;
    // Turned a quarter about z: the world's down lies along the object's x axis.
    object.GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    object.SetActive(true);
    Frames(1, 0.2);
    const Particle& p = effect.Particles().at(0);
    // Half gravity over one 0.2 s frame. The absolute value leaves the sign to the world-space
    // check below.
    EXPECT_NEAR(std::fabs(p.velocity.x), 0.5f * ParticleSystem::kGravity * 0.2f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, 2.0f, 1e-4f) << "its own up is level";
    // 2 units a second for 0.2 s. Gravity doesn't show on this axis, as the turn has put it along
    // x.
    EXPECT_NEAR(p.position.y, 0.4f, 1e-4f) << "moved with the frame's velocity";
    // Taking off the starting velocity (0, 2, 0) leaves what gravity added. Velocities are kept in
    // the object's space, so the rest is turned into world space before testing which way it
    // points.
    Vector3 fall = object.GetTransform().TransformDirection(p.velocity - Vector3{0.0f, 2.0f, 0.0f});
    EXPECT_LT(fall.y, -0.9f) << "down in the world";
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheParticlesAge) {
    effect.burstCount = 1;
    effect.lifetimeMin = effect.lifetimeMax = 1.0f;
    effect.startSize = 10.0f;
    effect.endSize = 30.0f;
    effect.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    effect.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    object.SetActive(true);
    // A quarter of the 1 s lifetime: the size is 10 + 20 * 0.25 = 15, red and alpha fall to 0.75
    // and blue rises to 0.25.
    Frames(1, 0.25);
    const Particle& p = effect.Particles().at(0);
    EXPECT_FLOAT_EQ(effect.SizeOf(p), 15.0f);
    Color c = effect.ColorOf(p);
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
}

TEST_F(ParticleSystemTest, UnderAUiRootItSpreadsInTheScreensPlane) {
    GameObject& root = world.CreateGameObject("UI Root");
    root.AddComponent<UIRoot>();
    object.GetTransform().SetParent(&root.GetTransform(), false);
    effect.burstCount = 50;
    effect.spreadAngle = 180.0f;
    object.SetActive(true);
    EXPECT_TRUE(effect.IsUiEffect());
    bool below = false;
    for (const Particle& p : effect.Particles()) {
        // Exactly zero, unlike the 3D cone, because a UI effect chooses its directions in the
        // plane of the screen.
        EXPECT_EQ(p.velocity.z, 0.0f);
        below = below || p.velocity.y < 0.0f;
    }
    EXPECT_TRUE(below) << "180 degrees reaches every way";
}

TEST_F(ParticleSystemTest, SettingsThatCannotWorkAreReportedAndReplaced) {
    LogCapture log;
    effect.emissionRate = -5.0f;
    effect.lifetimeMin = 0.0f;
    effect.maxParticles = -1;
    // A looping effect isn't ended by its duration, so looping is turned off to put the zero
    // duration below to use.
    effect.looping = false;
    effect.duration = 0.0f;
    object.SetActive(true);
    // One error for each bad setting: the rate and the maximum become 0, the lifetime minimum and
    // the duration become 1.
    ASSERT_EQ(log.Errors().size(), 4u);
    EXPECT_EQ(log.Errors()[0], "ParticleSystem: emissionRate -5 refused; it must be 0 or more, using 0");
    EXPECT_EQ(effect.emissionRate, 0.0f);
    EXPECT_EQ(effect.maxParticles, 0);
    EXPECT_EQ(effect.lifetimeMin, 1.0f);
    EXPECT_EQ(effect.duration, 1.0f);
    object.SetActive(false);
    // The fields now hold the replacements, so a second activation finds nothing to report.
    object.SetActive(true);
    EXPECT_EQ(log.Errors().size(), 4u) << "reported once";
}

TEST(ParticleSystemSceneTest, FieldsLoadFromASceneFile) {
    // The component types must be registered before Build can turn the type name in the JSON into
    // a component.
    RegisterEngineComponents();
    World world;
    world.MakeCurrent();
    const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
        {"name": "Sparkle", "components": [{"type": "ParticleSystem", "emissionRate": 12, "burstCount": 3,
           "lifetimeMin": 0.5, "lifetimeMax": 0.8, "spreadAngle": 45, "startColor": [1, 0.5, 0, 1],
           "looping": false, "duration": 2, "spriteName": "Glow", "depth": 4, "maxParticles": 64}]}]})");
    Scene& scene = world.CreateScene("Test", false);
    std::vector<std::string> errors = SceneFile::Build(world, scene, document, "test.json");
    ASSERT_TRUE(errors.empty()) << errors.front();
    world.ActivateScene(scene);
    auto* effect = world.Find("Sparkle")->GetComponent<ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->emissionRate, 12.0f);
    EXPECT_EQ(effect->spriteName, "Glow");
    EXPECT_EQ(effect->depth, 4);
    EXPECT_FALSE(effect->looping);
    EXPECT_EQ(effect->startColor, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    // No frame has run, so the rate of 12 has added nothing yet and the 3 particles are the burst.
    EXPECT_EQ(effect->Particles().size(), 3u) << "a scene's active effect plays when the scene activates";
}

// An effect whose object starts inactive gets its pool when its fields are read (from the scene
// file, or copied by Instantiate), so its first play during a game allocates nothing.
TEST(ParticleSystemSceneTest, AnInactiveEffectsPoolIsSizedWhenItsFieldsAreRead) {
    RegisterEngineComponents();
    World world;
    world.MakeCurrent();
    const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
        {"name": "Trail", "active": false, "components": [{"type": "ParticleSystem", "burstCount": 5, "maxParticles": 40}]}]})");
    Scene& scene = world.CreateScene("Test", false);
    std::vector<std::string> errors = SceneFile::Build(world, scene, document, "test.json");
    ASSERT_TRUE(errors.empty()) << errors.front();
    world.ActivateScene(scene);
    ASSERT_EQ(scene.RootObjects().size(), 1u);
    GameObject& trail = *scene.RootObjects().front();
    // Copied while the original is still inactive, so neither effect has played when the
    // capacities are checked.
    GameObject& copy = *Instantiate(trail);
    for (GameObject* object : {&trail, &copy}) {
        auto& effect = *object->GetComponent<ParticleSystem>();
        EXPECT_GE(effect.Particles().capacity(), 40u) << object->Name();
        // The address is kept because capacity alone wouldn't reveal a pool that was thrown away
        // and allocated again at the same size.
        const Particle* storage = effect.Particles().data();
        object->SetActive(true);
        EXPECT_EQ(effect.Particles().size(), 5u) << object->Name();
        EXPECT_EQ(effect.Particles().data(), storage) << object->Name() << ": the first play kept the pool";
    }
}

} // namespace
