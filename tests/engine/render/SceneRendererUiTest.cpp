// The widget layer in the frame SceneRenderer draws (and so in screenshots): uploaded, collected
// and drawn over the 3D pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UiResources.h"
#include "tests/engine/render/HeadlessGlTest.h"

namespace Engine {
namespace {

// Each test gets a world holding one widget, a red disc whose atlas is written to a temporary
// folder during set-up.
class SceneRendererUiTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        // A return in the base set-up only leaves that function, so its outcome has to be asked
        // for here.
        if (IsSkipped() || HasFatalFailure()) return;
        // The process id keeps test processes running side by side out of each other's folder.
        _folder = std::filesystem::temp_directory_path() / ("scene_renderer_ui_" + std::to_string(getpid()));
        std::filesystem::create_directories(_folder);
        std::ofstream(_folder / "Atlas.json")
            << R"({"sprites": [{"name": "Disc", "shape": "circle", "size": [64, 64], "color": [1, 0, 0]}]})";
        _world.MakeCurrent();
        _world.AddModule<UIModule>();
        // An empty result is taken as a successful load; the atlas file must be written by then.
        ASSERT_TRUE(_world.AddModule<UiResources>().Load((_folder / "Atlas.json").string()).empty());
        GameObject& root = _world.CreateGameObject("UI Root");
        root.AddComponent<UIRoot>();
        // 1,000 of the root's 1,792 units: most of the 128-pixel-high frame's width.
        auto* disc = _world.CreateGameObject("Disc", &root.GetTransform()).AddComponent<UISprite>();
        // Has to match the name in the JSON above.
        disc->SetSpriteName("Disc");
        // Comes to 1000 * 128 / 1792, about 71 pixels across, so the disc covers the frame's
        // centre but not its corner.
        disc->SetDimensions(1000, 1000);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path _folder;
    World _world;
};

TEST_F(SceneRendererUiTest, TheWidgetLayerIsDrawnOverTheSceneAndReadBackWithIt) {
    SceneRenderer renderer(Renderer::Create(), UiRenderer::Create());
    // Collecting fills the widget layer that Draw then paints, so it comes first.
    renderer.Collect(_world, kSize);
    EXPECT_FALSE(renderer.UiLayer().Empty());
    renderer.Draw();
    PixelImage image = Screenshot::ReadFramebuffer(kSize);
    Color32 centre = image.At(kSize.width / 2, kSize.height / 2);
    // Compared without tolerance: the disc is opaque, so nothing of the scene may show through.
    EXPECT_EQ(centre, (Color32{255, 0, 0, 255})) << "the disc";
    Color32 corner = image.At(0, 0);
    EXPECT_NE(corner.r, 255) << "the sky, outside the disc";
    EXPECT_GT(corner.b, 100);
    const SpriteAtlas* atlas = _world.GetModule<UiResources>()->Atlas();
    // Zero stands for a texture not yet uploaded.
    EXPECT_NE(atlas->Texture(), 0) << "uploaded on the first collection";
}

TEST_F(SceneRendererUiTest, WithoutAWidgetRendererOnlyTheSceneIsDrawn) {
    SceneRenderer renderer(Renderer::Create());
    renderer.Collect(_world, kSize);
    // The world still holds the disc, so the empty layer is due to the absent widget renderer
    // alone.
    EXPECT_TRUE(renderer.UiLayer().Empty());
    renderer.Draw();
    // Full red here would mean that the disc had been drawn.
    EXPECT_NE(Screenshot::ReadFramebuffer(kSize).At(kSize.width / 2, kSize.height / 2).r, 255);
}

} // namespace
} // namespace Engine
