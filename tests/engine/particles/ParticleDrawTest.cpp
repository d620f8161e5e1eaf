// Where an effect's particles go: the widget layer's draw list under a UI root, the 3D frame's
// particle quads elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UiDrawCollector.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiResources.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The id given to the first atlas page uploaded; the tests look for it in the batches.
constexpr UiTextureId kAtlasTexture = 7;

// A 414 x 896 pixel screen under a root 1792 units tall (a unit is half a pixel), with an atlas
// of one sprite, "Dot".
class ParticleDrawTest : public ::testing::Test {
protected:
    ParticleDrawTest() {
        world.MakeCurrent();
        world.SetScreenSize(414, 896);
        // Named after the running test, so that tests don't share or delete each other's atlas.
        folder = fs::path(::testing::TempDir()) /
                 ("particle-draw-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(folder / "Atlas.json") << R"({"sprites": [{"name": "Dot", "shape": "circle", "size": [16, 16]}]})";
        auto& resources = world.AddModule<UiResources>();
        // Load returns its errors, so empty means success. EXPECT is used because the ASSERT
        // macros return from the function, which a constructor can't do.
        EXPECT_TRUE(resources.Load((folder / "Atlas.json").string()).empty());
        int uploads = 0;
        // The first page gets 7 and a later one would get 8, so a batch drawn from another page
        // would show up as a different texture.
        resources.UploadTextures([&](const UiTexturePage&) { return ++uploads == 1 ? kAtlasTexture : kAtlasTexture + 1; });
    }
    ~ParticleDrawTest() override {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        fs::remove_all(folder, ignored);
    }

    // An effect that starts with aCount still particles of aSize, set up while inactive.
    ParticleSystem& AddEffect(const char* aName, Transform* aParent, int aCount, float aSize = 40.0f) {
        GameObject& object = world.CreateGameObject(aName, aParent);
        // Inactive while the fields are set: the burst is emitted on activation, so it must
        // already see the count, size and speed below.
        object.SetActive(false);
        auto* effect = object.AddComponent<ParticleSystem>();
        // With no steady emission and zero speed, the burst alone decides how many quads there
        // are, and they stay at the object's origin.
        effect->emissionRate = 0.0f;
        effect->burstCount = aCount;
        effect->speedMin = effect->speedMax = 0.0f;
        effect->startSize = effect->endSize = aSize;
        effect->endColor = effect->startColor;
        effect->spriteName = "Dot";
        object.SetActive(true);
        return *effect;
    }
    UISprite& AddSprite(const char* aName, int aDepth, Color aColor) {
        auto* sprite = world.CreateGameObject(aName, &rootObject.GetTransform()).AddComponent<UISprite>();
        sprite->SetSpriteName("Dot");
        sprite->SetDimensions(10, 10);
        sprite->SetDepth(aDepth);
        sprite->SetColor(aColor);
        return *sprite;
    }
    // Rebuilds the list from the world's current state, so a test can change a depth or hide an
    // object and collect again. The returned reference is to the shared list, which the next call
    // overwrites.
    const UiDrawList& Collect() {
        collector.Collect(world, {414, 896}, list);
        return list;
    }
    // Each quad takes four consecutive vertices, so quad n starts at vertex 4 * n.
    std::size_t QuadCount() const { return list.Vertices().size() / 4; }
    Vector2 Corner(std::size_t aQuad, int aCorner) const { return list.Vertices()[aQuad * 4 + aCorner].position; }
    Color32 QuadColor(std::size_t aQuad) const { return list.Vertices()[aQuad * 4].color; }

    fs::path folder;
    // Members are built in declaration order, so the world has to stay above the module and
    // objects made from it.
    World world;
    UIModule& ui = world.AddModule<UIModule>();
    GameObject& rootObject = world.CreateGameObject("UI Root");
    UIRoot& root = *rootObject.AddComponent<UIRoot>();
    UiDrawCollector collector;
    UiDrawList list;
};

TEST_F(ParticleDrawTest, AUiEffectIsDrawnAtItsDepthAmongTheWidgets) {
    AddSprite("Back", 0, {0.1f, 0.0f, 0.0f});
    AddSprite("Front", 2, {0.3f, 0.0f, 0.0f});
    ParticleSystem& glow = AddEffect("Glow", &rootObject.GetTransform(), 2);
    glow.depth = 1;
    // The red channel works as a tag: 0.1 is the back sprite, 0.2 the glow and 0.3 the front
    // sprite, so the quads' reds show the drawing order.
    glow.startColor = glow.endColor = {0.2f, 0.0f, 0.0f, 1.0f};
    Collect();
    ASSERT_EQ(QuadCount(), 4u);
    const std::uint8_t expected[] = {Color32::ToByte(0.1f), Color32::ToByte(0.2f), Color32::ToByte(0.2f),
                                     Color32::ToByte(0.3f)};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(QuadColor(i).r, expected[i]) << "quad " << i;
    EXPECT_EQ(list.Batches().size(), 1u) << "the sprites and the particles share the atlas";
    EXPECT_EQ(list.Batches()[0].texture, kAtlasTexture);

    glow.depth = 3;
    Collect();
    EXPECT_EQ(QuadColor(3).r, Color32::ToByte(0.2f)) << "in front once its depth is the highest";
}

TEST_F(ParticleDrawTest, ParticlesArePlacedInUiUnitsFromTheirObject) {
    ParticleSystem& effect = AddEffect("Pop", &rootObject.GetTransform(), 1, 40.0f);
    effect.GetTransform().SetLocalPosition({100.0f, -20.0f, 0.0f});
    Collect();
    ASSERT_EQ(QuadCount(), 1u);
    // Centre (207 + 50, 448 - 10) pixels, 20 pixels wide.
    EXPECT_EQ(Corner(0, 0), Vector2(247.0f, 428.0f));
    // Corners 0 and 2 are opposite: the centre (257, 438) less and plus half the 20 pixel width on
    // both axes.
    EXPECT_EQ(Corner(0, 2), Vector2(267.0f, 448.0f));
}

TEST_F(ParticleDrawTest, AUiEffectTakesTheAlphaOfThePanelAboveIt) {
    GameObject& popup = world.CreateGameObject("Popup", &rootObject.GetTransform());
    popup.AddComponent<UIPanel>()->SetAlpha(0.5f);
    ParticleSystem& effect = AddEffect("Glow", &popup.GetTransform(), 1);
    effect.startColor = effect.endColor = {1.0f, 1.0f, 1.0f, 0.8f};
    Collect();
    ASSERT_EQ(QuadCount(), 1u);
    // The particle's own 0.8 times the panel's 0.5.
    EXPECT_EQ(QuadColor(0).a, Color32::ToByte(0.4f));

    popup.SetActive(false);
    Collect();
    EXPECT_EQ(QuadCount(), 0u) << "a hidden popup hides its glow";
}

TEST_F(ParticleDrawTest, EachEffectIsDrawnByOneLayerOnly) {
    AddEffect("UI Glow", &rootObject.GetTransform(), 3);
    // This object has no UIRoot above it, which is what sends its effect to the 3D frame.
    GameObject& holder = world.CreateGameObject("Gate");
    holder.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    // The scale of 2 turns the particle size 0.5 into the 1.0 expected below.
    holder.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    ParticleSystem& sparkle = AddEffect("Sparkle", &holder.GetTransform(), 2, 0.5f);
    sparkle.startColor = sparkle.endColor = {1.0f, 0.5f, 0.0f, 1.0f};

    Collect();
    EXPECT_EQ(QuadCount(), 3u) << "the widget layer has only the UI effect";

    // No renderer is needed here, since the test collects a frame but never draws it.
    SceneRenderer scene(nullptr);
    scene.Collect(world, {414, 896});
    const std::vector<ParticleQuad>& quads = scene.Frame().particles;
    ASSERT_EQ(quads.size(), 2u) << "the 3D frame has only the other";
    EXPECT_EQ(quads[0].position, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(quads[0].size, 1.0f) << "scaled with its object";
    EXPECT_EQ(quads[0].color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));

    sparkle.GetGameObject().SetActive(false);
    scene.Collect(world, {414, 896});
    EXPECT_TRUE(scene.Frame().particles.empty()) << "a deactivated effect draws nothing";
}

} // namespace
