/*
 * Builds a UI tree from scene JSON and checks that the widget fields, the anchors and the UI
 * camera arrive, then copies the tree and checks an anchor of the copy. The scene is built first
 * and activated afterwards, and the sizes are read without running a frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/EngineComponents.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UISprite.h"

using namespace Engine;

namespace {

TEST(UiSceneFileTest, WidgetsAndAnchorsLoadFromAScene) {
    // Registered before the build, which looks the component types up by the names in the JSON.
    RegisterEngineComponents();
    World world;
    world.MakeCurrent();
    world.SetScreenSize(414, 896);
    world.AddModule<UIModule>();
    const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
        {"name": "Root", "components": [{"type": "UIRoot", "activeHeight": 1792}, {"type": "UIPanel", "depth": 2}],
         "children": [
            {"name": "View", "components": [{"type": "UISprite", "spriteName": "Panel", "spriteType": "Sliced",
               "color": [1, 1, 1, 1.1], "depth": -3,
               "leftAnchor": {"target": "@Root", "relative": 0, "absolute": -10},
               "bottomAnchor": {"target": "@Root", "relative": 0, "absolute": -10},
               "rightAnchor": {"target": "@Root", "relative": 1, "absolute": 10},
               "topAnchor": {"target": "@Root", "relative": 1, "absolute": 10}},
              {"type": "UICollider"}, {"type": "UIButton", "tweenTarget": null}]},
            {"name": "Camera", "components": [{"type": "UICamera"}]}]}]})");
    Scene& scene = world.CreateScene("Test", false);
    std::vector<std::string> errors = SceneFile::Build(world, scene, document, "test.json");
    ASSERT_TRUE(errors.empty()) << errors.front();
    world.ActivateScene(scene);

    auto* view = world.Find("View")->GetComponent<UISprite>();
    ASSERT_NE(view, nullptr);
    // The root is 828 by 1792 units on this screen, and the margins of 10 on each side add 20.
    EXPECT_EQ(view->Width(), 848);
    EXPECT_EQ(view->Height(), 1812);
    EXPECT_EQ(view->Type(), UISpriteType::Sliced);
    EXPECT_EQ(view->Depth(), -3);
    // Alpha is the fourth color number and is kept above 1.
    EXPECT_FLOAT_EQ(view->Alpha(), 1.1f);
    EXPECT_EQ(view->Anchor(UISide::Left).absolute, -10);
    ASSERT_NE(world.GetModule<UIModule>()->EventCamera(), nullptr);

    GameObject* copy = Instantiate(world, *world.Find("Root"));
    // Searched from the copy, because the world now holds two objects named View.
    auto* copiedView = copy->GetTransform().Find("View")->GetGameObject().GetComponent<UISprite>();
    EXPECT_EQ(copiedView->Anchor(UISide::Top).target.Get(), copy) << "anchors point into the copy";
}

} // namespace
