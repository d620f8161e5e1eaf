// Particle effects drawn offscreen and read back: a UI effect in the widget layer, a 3D effect as
// billboards after the opaque meshes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiResources.h"
#include "tests/engine/render/HeadlessGlTest.h"

namespace Engine {
namespace {

// Channels within a few levels of each other (alpha ignored: the frame is opaque).
testing::AssertionResult Near(Color32 aActual, Color aExpected, int aTolerance = 4) {
    Color32 expected = Color32::From(aExpected);
    if (std::abs(aActual.r - expected.r) <= aTolerance && std::abs(aActual.g - expected.g) <= aTolerance &&
        std::abs(aActual.b - expected.b) <= aTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << int(aActual.r) << ", " << int(aActual.g) << ", "
                                       << int(aActual.b) << ") expected (" << int(expected.r) << ", "
                                       << int(expected.g) << ", " << int(expected.b) << ")";
}

ParticleSystem& AddStillEffect(World& aWorld, const char* aName, Transform* aParent, float aSize, Color aColor) {
    GameObject& object = aWorld.CreateGameObject(aName, aParent);
    object.SetActive(false);
    auto* effect = object.AddComponent<ParticleSystem>();
    effect->emissionRate = 0.0f;
    effect->burstCount = 1;
    effect->speedMin = effect->speedMax = 0.0f;
    effect->startSize = effect->endSize = aSize;
    effect->startColor = effect->endColor = aColor;
    effect->spriteName = "Disc";
    object.SetActive(true);
    return *effect;
}

class ParticleRenderTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        _folder = std::filesystem::temp_directory_path() / ("particle_render_" + std::to_string(getpid()));
        std::filesystem::create_directories(_folder);
        std::ofstream(_folder / "Atlas.json") << R"({"sprites": [{"name": "Disc", "shape": "circle", "size": [64, 64]}]})";
        _world.MakeCurrent();
        _world.SetScreenSize(kSize.width, kSize.height);
        _world.AddModule<UIModule>();
        ASSERT_TRUE(_world.AddModule<UiResources>().Load((_folder / "Atlas.json").string()).empty());
        GameObject& camera = _world.CreateGameObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        _root = &_world.CreateGameObject("UI Root");
        _root->AddComponent<UIRoot>();
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path _folder;
    World _world;
    GameObject* _root = nullptr;
};

TEST_F(ParticleRenderTest, AUiEffectAndA3dEffectAreBothDrawn) {
    // In the 3D scene: 5 units ahead, a unit wide (about 22 of the frame's 128 rows).
    ParticleSystem& sparkle = AddStillEffect(_world, "Sparkle", nullptr, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    sparkle.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    // In the widget layer: 350 units (25 pixels) wide, up and left of the centre by 28 pixels each way.
    ParticleSystem& glow = AddStillEffect(_world, "Glow", &_root->GetTransform(), 350.0f, {0.0f, 0.0f, 1.0f, 1.0f});
    glow.GetTransform().SetLocalPosition({-392.0f, 392.0f, 0.0f});

    SceneRenderer renderer(Renderer::Create(), UiRenderer::Create());
    renderer.Collect(_world, kSize);
    EXPECT_EQ(renderer.Frame().particles.size(), 1u);
    EXPECT_EQ(renderer.UiLayer().Vertices().size(), 4u);
    renderer.Draw();
    PixelImage image = Screenshot::ReadFramebuffer(kSize);
    EXPECT_TRUE(Near(image.At(48, 64), {1.0f, 0.0f, 0.0f})) << "the 3D particle at the centre";
    EXPECT_TRUE(Near(image.At(20, 36), {0.0f, 0.0f, 1.0f})) << "the UI particle, up and left";
    Color32 sky = image.At(48, 100);
    EXPECT_GT(sky.b, 100) << "the sky around them";
    EXPECT_LT(sky.r, 250);
    Color32 rim = image.At(48, 64 - 10);
    EXPECT_GT(rim.b, 40) << "a billboard is a soft disc: its rim lets the sky through";
}

// The renderer alone, with a camera at the origin looking along +z and a grey box 3 units ahead.
class ParticleBillboardTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        _renderer = Renderer::Create();
        ASSERT_NE(_renderer, nullptr);
        _box = GpuMesh::Upload(Primitives::Box(), "box");
        _frame.viewport = kSize;
        _frame.projection = Matrix4x4::Perspective(60.0f, float(kSize.width) / float(kSize.height), 0.1f, 100.0f);
        _frame.ambient = {1.0f, 1.0f, 1.0f};
        _frame.sun.color = {0.0f, 0.0f, 0.0f};
        _frame.instances = {{&_box, Matrix4x4::TRS({0.0f, 0.0f, 3.0f}, Quaternion::Identity(), Vector3::One()), kGrey}};
    }
    PixelImage Render() {
        _renderer->Draw(_frame);
        return Screenshot::ReadFramebuffer(kSize);
    }

    static constexpr Color kGrey{0.5f, 0.5f, 0.5f};
    std::unique_ptr<Renderer> _renderer;
    GpuMesh _box;
    RenderFrame _frame;
};

TEST_F(ParticleBillboardTest, ParticlesBlendOverMeshesInFrontAndHideBehindThem) {
    _frame.particles = {
        {{-0.15f, 0.0f, 2.0f}, 0.3f, {1.0f, 0.0f, 0.0f, 1.0f}},   // in front of the box, left of centre
        {{0.3f, 0.0f, 2.0f}, 0.3f, {1.0f, 0.0f, 0.0f, 0.5f}},     // in front, half transparent
        {{0.0f, 0.25f, 5.0f}, 0.3f, {0.0f, 0.0f, 1.0f, 1.0f}},    // behind the box
    };
    PixelImage image = Render();
    // Column of a point at x, z: 48 + x / (z tan 30 * 0.75) * 48; row 64 - y / (z tan 30) * 64.
    EXPECT_TRUE(Near(image.At(40, 64), {1.0f, 0.0f, 0.0f})) << "over the box";
    EXPECT_TRUE(Near(image.At(65, 64), {0.75f, 0.25f, 0.25f}, 6)) << "blended with the box";
    EXPECT_TRUE(Near(image.At(48, 59), kGrey)) << "hidden by the box";
}

TEST_F(ParticleBillboardTest, ParticlesWriteNoDepth) {
    _frame.instances.clear();
    // The near one is drawn first; the far one, drawn after it, still shows through.
    _frame.particles = {{{0.0f, 0.0f, 2.0f}, 0.5f, {1.0f, 0.0f, 0.0f, 1.0f}},
                        {{0.0f, 0.0f, 4.0f}, 1.0f, {0.0f, 0.0f, 1.0f, 0.5f}}};
    PixelImage image = Render();
    EXPECT_TRUE(Near(image.At(48, 64), {0.5f, 0.0f, 0.5f}, 6));
}

} // namespace
} // namespace Engine
