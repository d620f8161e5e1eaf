/*
 * Checks the floating labels of FlyingLabelsController, which come from a fixed pool sorted by
 * kind. A spawn near a visible label changes that label's value; otherwise it takes a free one, or
 * logs a warning if there is none. A shown label rises, then fades, and passes through two flags
 * on the way: IsFree turns true when the fade begins, IsVisible turns false when it ends. The pool
 * belongs to the controller and is destroyed with it.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "game/ui/FlyingLabels/FlyingLabelsController.h"
#include "engine/core/Log.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;
using ValueMode = FlyingLabelsController::ValueMode;

namespace {

class FlyingLabelsTest : public Testing::ScreenTestWorld {
protected:
    FlyingLabelsTest() {
        // Labels are spawned at world points, so a tagged main camera is in place before the
        // controller is created.
        Engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Engine::Camera>();
        labels = menu->Create<FlyingLabelsController>();
        Frames(1);
    }
    int Visible(const std::string& aKind) {
        int count = 0;
        // A pool entry tests false once its label is destroyed, so it is checked before its
        // members are read.
        for (const auto& label : labels->Pool())
            if (label && label->IsVisible && label->kind == aKind) ++count;
        return count;
    }
    // Goes by pool order, not by age, and gives null when nothing is shown.
    FlyingLabel* FirstVisible() {
        for (const auto& label : labels->Pool())
            if (label && label->IsVisible) return label.Get();
        return nullptr;
    }

    std::shared_ptr<FlyingLabelsController> labels;
};

TEST_F(FlyingLabelsTest, ThePoolHoldsTheTemplatesKindsAndQuantities) {
    int coins = 0, others = 0;
    // The conditional yields one of the two counters itself, so += 1 raises whichever was picked.
    for (const auto& label : labels->Pool()) (label->kind == "Coin" ? coins : others) += 1;
    EXPECT_EQ(coins, 6);
    EXPECT_EQ(others, 4);
}

// labelsShown and firstValue describe the state after the second spawn; firstValue belongs to the
// first visible label in the pool.
struct NearCase {
    const char* what;
    Engine::Vector3 second;
    ValueMode mode;
    int labelsShown;
    int firstValue;
};

class FlyingLabelsNearTest : public FlyingLabelsTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(FlyingLabelsNearTest, ANearbyVisibleLabelTakesTheNewValue) {
    const NearCase c = GetParam();
    labels->SpawnLabel(1, {0, 0, 10}, LabelKind::Coin, ValueMode::Add);
    labels->SpawnLabel(1, c.second, LabelKind::Coin, c.mode);
    EXPECT_EQ(Visible("Coin"), c.labelsShown) << c.what;
    // Both spawns carry the value 1, so adding gives 2, while replacing or a separate label leaves
    // 1.
    EXPECT_EQ(FirstVisible()->Value(), c.firstValue) << c.what;
}

// A point 30 units deeper still joins the first label, while one 2 units along x gets a label of
// its own.
INSTANTIATE_TEST_SUITE_P(Spawns, FlyingLabelsNearTest,
                         ::testing::Values(NearCase{"same spot adds", {0.2f, 0.2f, 10}, ValueMode::Add, 1, 2},
                                           NearCase{"far in depth still joins", {0.0f, 0.0f, 40}, ValueMode::Add, 1, 2},
                                           NearCase{"replace", {0.2f, 0.0f, 10}, ValueMode::Replace, 1, 1},
                                           NearCase{"far in x is its own", {2.0f, 0.0f, 10}, ValueMode::Add, 2, 1}));

TEST_F(FlyingLabelsTest, ThreeQuickPickupsReadThreeWithThePrefix) {
    for (int i = 0; i < 3; ++i) labels->SpawnLabel(1, {0, 0, 10}, LabelKind::Coin, ValueMode::Add);
    EXPECT_EQ(FirstVisible()->Caption(), "+3");
}

TEST_F(FlyingLabelsTest, AFullPoolWarnsWithTheKindAndShowsNothing) {
    // Steps of 3 units along x keep the six labels from joining, so each takes its own place in
    // the pool.
    for (int i = 0; i < 6; ++i) labels->SpawnLabel(1, {i * 3.0f, 0, 10}, LabelKind::Coin, ValueMode::Add);
    std::vector<std::string> warnings;
    const int sink = Engine::Log::AddSink([&](const Engine::LogEntry& aEntry) {
        if (aEntry.severity == Engine::LogSeverity::Warning) warnings.emplace_back(aEntry.text);
    });
    // x = 50 is far from the last label at 15, so joining is ruled out and a seventh label would
    // be needed.
    labels->SpawnLabel(1, {50, 0, 10}, LabelKind::Coin, ValueMode::Add);
    // The sink refers to the local warnings, so it is removed before the assertion below, which
    // may leave the test early.
    Engine::Log::RemoveSink(sink);
    EXPECT_EQ(Visible("Coin"), 6);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Can't spawn label `Coin`"), std::string::npos);
}

TEST_F(FlyingLabelsTest, ALabelRisesLivesFadesAndIsReusableAfterTheFade) {
    labels->SpawnLabel("Hi", {0, 0, 10}, "Default");
    FlyingLabel* label = FirstVisible();
    ASSERT_NE(label, nullptr);
    const float startY = label->GetTransform().LocalPosition().y;
    Seconds(0.5f);
    // flyingSpeed is the climb per second, so half a second covers half of it.
    EXPECT_NEAR(label->GetTransform().LocalPosition().y - startY, 0.5f * label->flyingSpeed, 3.0f);
    EXPECT_FALSE(label->IsFree);
    // 1.1 s in total: the label's life is over but its fade is not.
    Seconds(0.6f);
    EXPECT_TRUE(label->IsFree) << "fading after its life";
    EXPECT_TRUE(label->IsVisible);
    Seconds(1.1f);
    EXPECT_FALSE(label->IsVisible);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
}

TEST_F(FlyingLabelsTest, RemovingTheControllerDestroysThePool) {
    // The references are copied because the controller's own list is empty afterwards and could no
    // longer show that the labels were destroyed.
    std::vector<Engine::ObjectRef<FlyingLabel>> pool = labels->Pool();
    menu->DestroyController<FlyingLabelsController>();
    Frames(1);
    for (const auto& label : pool) EXPECT_FALSE(label);
    EXPECT_TRUE(labels->Pool().empty());
}

} // namespace
