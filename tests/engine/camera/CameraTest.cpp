/*
 * Checks how the main camera is chosen and how a camera maps between world, viewport and clip
 * space. Viewport points run from 0 to 1 across the picture, starting at the bottom left, with the
 * depth along the view in world units as z. No frame is run here: changes to tags, poses, activity
 * and lens must show in the very next call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

using namespace Engine;

namespace {

// Sets up one tagged camera on a 400 by 800 screen, so the aspect is 0.5. Tests that set no pose
// expect it to look along +z from the origin.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetScreenSize(400, 800);
        GameObject& object = world.CreateGameObject("Main Camera");
        object.SetTag("MainCamera");
        camera = object.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
    }

    World world;
    Camera* camera = nullptr;
};

void ExpectNear(Vector3 aActual, Vector3 aExpected, float aTolerance, const char* aWhat) {
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance) << aWhat;
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance) << aWhat;
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance) << aWhat;
}

// Both conditions must hold; when no camera meets them, the result is null rather than some other
// camera.
TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& other = world.CreateGameObject("Other");
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr) << "an untagged camera is not the main one";
}

// Among usable tagged cameras the order of object creation decides, not the order of enabling. The
// steps rule out the first camera by component, tag and object activity in turn, and each time the
// second takes over.
TEST_F(CameraTest, MainIsTheFirstTaggedCameraByCreationAndFollowsTagsAndActivity) {
    GameObject& second = world.CreateGameObject("Second Camera");
    second.SetTag("MainCamera");
    auto* later = second.AddComponent<Camera>();
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), later);
    camera->SetEnabled(true);  // enabled last, but its object came first
    EXPECT_EQ(Camera::Main(), camera);
    camera->GetGameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), later) << "a tag changed at run time counts at once";
    camera->GetGameObject().SetTag("MainCamera");
    camera->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), later);
    world.DestroyImmediate(second);
    EXPECT_EQ(Camera::Main(), nullptr);
    camera->GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(CameraTest, WorldToViewportAheadBehindAndAtTheEdges) {
    // Half of the 60 degree view: tan(30) * 10 is about 5.77 up and, at aspect 0.5, about 2.89
    // across.
    const float halfHeight = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;  // at depth 10
    const float halfWidth = halfHeight * 0.5f;                            // aspect 400 / 800
    struct Case {
        const char* what;
        Vector3 world;
        Vector3 viewport;
    };
    // Each viewport coordinate is 0.5 + 0.5 * offset / half extent at that depth. At depth -10 the
    // half extent turns negative, so the offset that reached 1 on the right now lands at 0.
    const Case cases[] = {
        {"ahead, centred", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, halfHeight, 10}, {0.5f, 1.0f, 10}},
        {"bottom edge", {0, -halfHeight, 10}, {0.5f, 0.0f, 10}},
        {"right edge", {halfWidth, 0, 10}, {1.0f, 0.5f, 10}},
        {"bottom-left corner", {-halfWidth, -halfHeight, 10}, {0.0f, 0.0f, 10}},
        {"outside on the right", {2 * halfWidth, 0, 10}, {1.5f, 0.5f, 10}},
        // Behind the camera the depth is negative and the picture comes out mirrored.
        {"behind, centred", {0, 0, -10}, {0.5f, 0.5f, -10}},
        {"behind, to the right", {halfWidth, 0, -10}, {0.0f, 0.5f, -10}},
    };
    for (const Case& c : cases) ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport, 1e-4f, c.what);
}

// Goes 7 units ahead, then one unit up or right along the camera's own axes, which must shift the
// point on one viewport axis alone.
TEST_F(CameraTest, ViewportFollowsTheCamerasPose) {
    Transform& t = camera->GetTransform();
    t.SetPosition({0, 6, -12});
    t.SetEulerAngles({20, 30, 0});
    ExpectNear(camera->WorldToViewportPoint(t.Position() + t.Forward() * 7.0f), {0.5f, 0.5f, 7.0f}, 1e-4f, "forward");
    Vector3 up = camera->WorldToViewportPoint(t.Position() + t.Forward() * 7.0f + t.Up());
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(up.x, 0.5f, 1e-4f);
    Vector3 right = camera->WorldToViewportPoint(t.Position() + t.Forward() * 7.0f + t.Right());
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-4f);
}

TEST_F(CameraTest, ViewportToWorldRoundTrip) {
    Transform& t = camera->GetTransform();
    t.SetPosition({3, 2, -5});
    t.SetEulerAngles({10, -40, 5});
    camera->fieldOfView = 45.0f;
    // The last point lies outside the picture, so neither direction may clamp to the 0 to 1 range.
    const Vector3 points[] = {{0.5f, 0.5f, 1.0f}, {0, 0, 0.3f}, {1, 1, 50}, {0.25f, 0.8f, 7.5f}, {-0.5f, 1.5f, 12}};
    for (Vector3 viewport : points) {
        Vector3 world = camera->ViewportToWorldPoint(viewport);
        ExpectNear(camera->WorldToViewportPoint(world), viewport, 1e-3f, "viewport -> world -> viewport");
    }
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 4.0f}), t.Position() + t.Forward() * 4.0f, 1e-4f,
               "the centre lies along the view");
}

TEST_F(CameraTest, ProjectionUsesFieldOfViewAndClipPlanes) {
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 100.0f;
    Matrix4x4 projection = camera->ProjectionMatrix();
    // Points on the near and far planes land on the ends of the depth range.
    Vector3 nearPoint = projection.MultiplyPointProjective({0, 0, 0.5f});
    Vector3 farPoint = projection.MultiplyPointProjective({0, 0, 100.0f});
    // Clip depth runs from -1 at the near plane to 1 at the far one, for points given with +z
    // ahead.
    EXPECT_NEAR(nearPoint.z, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z, 1.0f, 1e-4f);
    camera->fieldOfView = 90.0f;
    // tan(45) is 1, so a height of 10 at depth 10 is exactly the top edge.
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f) << "a 90 degree view is 45 degrees up";
}

} // namespace
