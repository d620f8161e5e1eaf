/*
 * Drives a world frame by frame and checks which virtual camera the brain makes live and what pose
 * and lens the screen camera then gets. Virtual cameras compete by priority, and a change of
 * winner starts a blend from the current shot unless the blend time is 0. Tests change priorities,
 * targets or settings between frames, then run frames to see the effect. The frame that notices a
 * switch still shows the old shot, so blend progress counts from the frame after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/EngineComponents.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"

using namespace Engine;

namespace {

// Sixty of these steps make up the one-second blend, so each frame after a switch adds 1/60 of the
// way.
constexpr double kFrame = 1.0 / 60.0;

void ExpectNear(Vector3 aActual, Vector3 aExpected, float aTolerance, const std::string& aWhat = "") {
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance) << aWhat;
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance) << aWhat;
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance) << aWhat;
}

// Gives each test a fresh world with a tagged screen camera and a brain set to a one-second linear
// blend, which lets a test predict the position from a frame count.
class CameraBrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& object = world.CreateGameObject("Main Camera");
        object.SetTag("MainCamera");
        // None of the virtual cameras below stands here, so finding the screen camera at this
        // position means that the brain has not moved it.
        object.GetTransform().SetPosition({0, 50, 0});
        camera = object.AddComponent<Camera>();
        brain = object.AddComponent<CameraBrain>();
        brain->blendTime = 1.0f;
        brain->blendEase = CameraBlendEase::Linear;
    }

    // A fixed camera at aPosition looking along aYaw degrees.
    VirtualCamera* AddCamera(const std::string& aName, int aPriority, Vector3 aPosition, float aYaw = 0.0f,
                             float aFieldOfView = 60.0f) {
        GameObject& object = world.CreateGameObject(aName);
        object.GetTransform().SetPosition(aPosition);
        object.GetTransform().SetEulerAngles({0, aYaw, 0});
        // Hides the fixture's member of the same name, so the settings below go to the virtual
        // camera.
        auto* camera = object.AddComponent<VirtualCamera>();
        camera->SetPriority(aPriority);
        camera->fieldOfView = aFieldOfView;
        return camera;
    }

    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame(kFrame);
    }
    Vector3 Position() const { return camera->GetTransform().Position(); }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, TakesTheHighestPriority) {
    VirtualCamera* a = AddCamera("A", 10, {0, 0, 0});
    VirtualCamera* b = AddCamera("B", 5, {10, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), a);
    ExpectNear(Position(), {0, 0, 0}, 1e-5f, "the first live camera is cut to");
    EXPECT_FALSE(brain->IsBlending());

    b->SetPriority(20);
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    // Sixty frames cover the blend; one more absorbs rounding in the summed frame times.
    Frames(61);
    ExpectNear(Position(), {10, 0, 0}, 1e-5f);
}

TEST_F(CameraBrainTest, AmongEqualsTheOneMadeLiveLastWins) {
    VirtualCamera* a = AddCamera("A", 10, {0, 0, 0});
    VirtualCamera* b = AddCamera("B", 10, {10, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), b) << "enabled last";

    // Lowering and raising again between two frames is enough to make A the newest, although its
    // priority ends where it began.
    a->SetPriority(0);
    a->SetPriority(10);
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), a) << "its priority was raised last";

    b->SetPriority(10);
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), a) << "setting the same priority again raises nothing";

    b->SetEnabled(false);
    b->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), b) << "enabled again, it is the newest";
}

TEST_F(CameraBrainTest, BlendsPositionRotationAndLensOverTheBlendTime) {
    AddCamera("A", 10, {0, 0, 0}, 0.0f, 40.0f);
    VirtualCamera* b = AddCamera("B", 0, {10, 0, 0}, 90.0f, 80.0f);
    Frames(1);
    b->SetPriority(20);
    Frames(1);  // the switch: still A's shot
    ExpectNear(Position(), {0, 0, 0}, 1e-5f);
    // At 30/60 of the way x is 5, the field of view is 60 (between 40 and 80) and the yaw is 45
    // (between 0 and 90).
    Frames(30);
    ExpectNear(Position(), {5, 0, 0}, 1e-3f, "half-way through a one-second linear blend");
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-2f);
    EXPECT_NEAR(camera->GetTransform().EulerAngles().y, 45.0f, 0.1f);
    Frames(28);
    EXPECT_TRUE(brain->IsBlending()) << "58 frames in";
    Frames(3);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Position(), {10, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
}

// Both cameras aim at the subject from different places. Moving the position in a line while
// turning the rotation independently would let the subject drift off centre, so the blend has to
// keep the aim on it throughout.
TEST_F(CameraBrainTest, BlendKeepsASubjectBothShotsFrameInThePicture) {
    GameObject& subject = world.CreateGameObject("Subject");
    subject.GetTransform().SetPosition({0, 1, 20});
    VirtualCamera* behind = AddCamera("Behind", 10, {0, 3, 10});
    VirtualCamera* side = AddCamera("Side", 0, {8, 2, 20});
    for (VirtualCamera* c : {behind, side}) {
        c->lookAt = &subject.GetTransform();
        c->lookAtOffset = {};
    }
    Frames(1);
    side->SetPriority(20);
    for (int frame = 0; frame < 60; frame += 10) {
        // The first ten frames include the switch, so the checks fall at 9/60, 19/60 and so on up
        // to 59/60, all inside the blend.
        Frames(10);
        Vector3 onScreen = camera->WorldToViewportPoint(subject.GetTransform().Position());
        EXPECT_NEAR(onScreen.x, 0.5f, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(onScreen.y, 0.5f, 1e-3f) << "frame " << frame;
    }
}

TEST_F(CameraBrainTest, EaseShapesTheBlend) {
    brain->blendEase = CameraBlendEase::EaseInOut;
    AddCamera("A", 10, {0, 0, 0});
    VirtualCamera* b = AddCamera("B", 0, {10, 0, 0});
    Frames(1);
    b->SetPriority(20);
    // One frame goes to the switch and fifteen to the blend: 15/60 is 0.25.
    Frames(16);  // a quarter of the way
    EXPECT_NEAR(Position().x, 10.0f * EaseBlend(CameraBlendEase::EaseInOut, 0.25f), 1e-3f);
    EXPECT_LT(Position().x, 2.5f) << "an ease-in-out starts slower than linear";

    struct Case {
        CameraBlendEase ease;
        float t;
        float share;
    };
    // The EaseIn value fits t squared (0.5 gives 0.25) and EaseOut mirrors it (0.5 gives 0.75).
    // The last case passes a t beyond 1 and expects the share to stop at 1.
    const Case cases[] = {{CameraBlendEase::Linear, 0.3f, 0.3f},   {CameraBlendEase::EaseIn, 0.5f, 0.25f},
                          {CameraBlendEase::EaseOut, 0.5f, 0.75f}, {CameraBlendEase::EaseInOut, 0.5f, 0.5f},
                          {CameraBlendEase::EaseInOut, 1.0f, 1.0f}, {CameraBlendEase::EaseIn, 1.5f, 1.0f}};
    for (const Case& c : cases) EXPECT_NEAR(EaseBlend(c.ease, c.t), c.share, 1e-6f) << static_cast<int>(c.ease) << " " << c.t;
}

TEST_F(CameraBrainTest, CameraBlendTimeOverridesTheBrains) {
    AddCamera("A", 10, {0, 0, 0});
    VirtualCamera* b = AddCamera("B", 0, {10, 0, 0});
    b->blendTime = 0.0f;
    Frames(1);
    b->SetPriority(20);
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Position(), {10, 0, 0}, 1e-5f, "a blend time of 0 cuts");
}

TEST_F(CameraBrainTest, KeepsTheShotWhenNoPriorityIsPositive) {
    VirtualCamera* a = AddCamera("A", 0, {0, 0, 0});
    Frames(2);
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    ExpectNear(Position(), {0, 50, 0}, 1e-5f, "no camera asks for the screen: the authored pose stays");

    GameObject& target = world.CreateGameObject("Target");
    a->follow = &target.GetTransform();
    a->followOffset = {0, 2, -5};
    a->followDamping = 0.0f;
    a->SetPriority(10);
    VirtualCamera* b = AddCamera("B", 5, {100, 0, 0});
    Frames(1);
    ASSERT_EQ(brain->LiveCamera(), a);

    a->SetPriority(0);
    b->SetPriority(0);
    // The target moves after both priorities drop to 0, so reaching z 25 (30 - 5) proves that the
    // live camera is still evaluated rather than frozen.
    target.GetTransform().SetPosition({0, 0, 30});
    Frames(3);
    EXPECT_EQ(brain->LiveCamera(), a) << "the live camera stays live";
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Position(), {0, 2, 25}, 1e-4f, "and its shot goes on following");
}

TEST_F(CameraBrainTest, DestroyedLiveCameraHandsOverFromTheCurrentShot) {
    VirtualCamera* a = AddCamera("A", 10, {0, 0, 0});
    AddCamera("B", 5, {10, 0, 0});
    Frames(1);
    Destroy(&a->GetGameObject());
    Frames(1);  // A goes at the end of this frame
    Frames(1);
    ASSERT_NE(brain->LiveCamera(), nullptr);
    EXPECT_EQ(brain->LiveCamera()->GetGameObject().Name(), "B");
    // One frame of blending moves 10/60, about 0.17, so the tolerance of 0.2 forgives a blend that
    // starts one frame earlier or later.
    Frames(30);
    ExpectNear(Position(), {5, 0, 0}, 0.2f, "blends from where the camera was");
    Frames(40);
    ExpectNear(Position(), {10, 0, 0}, 1e-5f);
}

// Moves its object in the per-frame pass, before the brain looks.
class Mover : public Behaviour {
public:
    Vector3 step;
    void OnUpdate() override { GetTransform().Translate(step); }
};

TEST_F(CameraBrainTest, FollowsWithOffsetInTheTargetsHeadingAndDamping) {
    GameObject& target = world.CreateGameObject("Target");
    target.GetTransform().SetEulerAngles({30, 90, 0});  // facing +x, pitched down
    VirtualCamera* a = AddCamera("A", 10, {50, 50, 50});
    a->follow = &target.GetTransform();
    a->lookAt = &target.GetTransform();
    // A yaw of 90 turns the offset's -7 on z into -7 on x, giving {-7, 3, 0}; applying the 30
    // degree pitch as well would change the height.
    a->followOffset = {0, 3, -7};
    a->lookAtOffset = {0, 1, 0};
    a->followDamping = 4.0f;
    Frames(1);
    ExpectNear(Position(), {-7, 3, 0}, 1e-4f, "behind along the heading, pitch left out; the first update lands");
    Vector3 aim = (Vector3(0, 1, 0) - Position()).Normalized();
    ExpectNear(camera->GetTransform().Forward(), aim, 1e-4f, "aims at the look-at point");

    auto* mover = target.AddComponent<Mover>();
    // The expected result below has the target move along world z although it is yawed by 90
    // degrees, so the step is taken in world axes.
    mover->step = {0, 0, 6};
    Frames(1);
    // Damping 4 per second covers 1 - e^(-4/60) of the way in one frame.
    const float share = 1.0f - std::exp(-4.0f / 60.0f);
    // The share is about 0.064, so the camera covers about 0.39 of the 6 units.
    ExpectNear(Position(), {-7, 3, 6 * share}, 1e-3f, "the target moved this frame, before the brain ran");

    a->followSpace = FollowSpace::World;
    a->followDamping = 0.0f;
    // With the step cleared the target rests at z 6, so the offset of -7 puts the camera at z -1.
    mover->step = {};
    Frames(1);
    ExpectNear(Position(), {0, 3, -1}, 1e-4f, "world offset ignores the target's rotation");
}

TEST(CameraSceneTest, VirtualCamerasAndBrainReadFromSceneFiles) {
    RegisterEngineComponents();
    World world;
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera"}, {"type": "CameraBrain", "blendTime": 0.5, "blendEase": "EaseOut"}]},
      {"name": "Rider", "transform": {"position": [0, 0, 10]}},
      {"name": "gameCam", "components": [{"type": "VirtualCamera", "priority": 3, "follow": "@Rider", "lookAt": "@Rider",
        "followOffset": [0, 2, -6], "followSpace": "World", "followDamping": 0, "fieldOfView": 50, "blendTime": 2}]}
    ]})");
    Scene& target = world.CreateScene("Test", false);
    auto errors = SceneFile::Build(world, target, scene, "Test.scene");
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    world.ActivateScene(target);
    world.Frame(kFrame);

    auto* brain = world.Find("Main Camera")->GetComponent<CameraBrain>();
    auto* cam = world.Find("gameCam")->GetComponent<VirtualCamera>();
    EXPECT_FLOAT_EQ(brain->blendTime, 0.5f);
    EXPECT_EQ(brain->blendEase, CameraBlendEase::EaseOut);
    EXPECT_EQ(cam->Priority(), 3);
    EXPECT_EQ(cam->followSpace, FollowSpace::World);
    EXPECT_FLOAT_EQ(cam->blendTime, 2.0f);
    EXPECT_EQ(brain->LiveCamera(), cam);
    // Rider's z of 10 plus the offset of -6 gives 4. The first live camera is cut to, so one frame
    // is enough despite its blend time of 2.
    ExpectNear(Camera::Main()->GetTransform().Position(), {0, 2, 4}, 1e-4f);
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, 50.0f);
}

} // namespace
