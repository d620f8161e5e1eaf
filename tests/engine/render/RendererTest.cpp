#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "engine/geometry/Primitives.h"
#include "engine/math/Mathf.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/HeadlessGlTest.h"

namespace Engine {
namespace {

constexpr float kFieldOfView = 60.0f;
constexpr Color kRed{1.0f, 0.0f, 0.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f};
constexpr Color kSkyTop{0.1f, 0.2f, 0.9f};
constexpr Color kHorizon{0.9f, 0.85f, 0.5f};
constexpr Color kFogColor{0.2f, 0.8f, 0.3f};

// Channels within aTolerance levels of each other (alpha ignored: the frame is opaque).
testing::AssertionResult Near(Color32 aActual, Color aExpected, int aTolerance = 3) {
    Color32 expected = Color32::From(aExpected);
    if (std::abs(aActual.r - expected.r) <= aTolerance && std::abs(aActual.g - expected.g) <= aTolerance &&
        std::abs(aActual.b - expected.b) <= aTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << int(aActual.r) << ", " << int(aActual.g) << ", "
                                       << int(aActual.b) << ") expected (" << int(expected.r) << ", "
                                       << int(expected.g) << ", " << int(expected.b) << ")";
}

// A camera at the origin looking along +z (its world transform is the identity, and so is the
// view), a sun shining the way the camera looks, and a unit box 3 units ahead.
class RendererTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        _renderer = Renderer::Create();
        ASSERT_NE(_renderer, nullptr);
        _box = GpuMesh::Upload(Primitives::Box(), "box");
        ASSERT_FALSE(_box.Empty());
        _frame.viewport = _window->DrawableSize();
        ASSERT_EQ(_frame.viewport, kSize);
        _frame.view = Matrix4x4::Identity();
        _frame.projection = Matrix4x4::Perspective(kFieldOfView, float(kSize.width) / float(kSize.height), 0.1f, 100.0f);
        _frame.sky = {kSkyTop, kHorizon};
        _frame.ambient = {0.4f, 0.4f, 0.4f};
        _frame.sun = {{0.0f, 0.0f, 1.0f}, {0.6f, 0.6f, 0.6f}};
        _frame.instances = {BoxAt({0.0f, 0.0f, 3.0f}, kRed)};
    }

    MeshInstance BoxAt(Vector3 aPosition, Color aColor, Vector3 aScale = Vector3::One()) const {
        return {&_box, Matrix4x4::TRS(aPosition, Quaternion::Identity(), aScale), aColor};
    }

    PixelImage Render() {
        _renderer->Draw(_frame);
        return Screenshot::ReadFramebuffer(_frame.viewport);
    }

    // The sky's colour for the view ray through the centre of pixel (x, y), y from the top.
    static Color SkyAt(int aX, int aY) {
        float tangent = std::tan(kFieldOfView * 0.5f * Mathf::Deg2Rad);
        float aspect = float(kSize.width) / float(kSize.height);
        float ndcX = (aX + 0.5f) / kSize.width * 2.0f - 1.0f;
        float ndcY = 1.0f - (aY + 0.5f) / kSize.height * 2.0f;
        Vector3 ray = Vector3(ndcX * tangent * aspect, ndcY * tangent, 1.0f).Normalized();
        return Color::Lerp(kHorizon, kSkyTop, ray.y);
    }

    static constexpr int kCentreX = kSize.width / 2;
    static constexpr int kCentreY = kSize.height / 2;

    // Destroyed before the window (declared after it in the base).
    std::unique_ptr<Renderer> _renderer;
    GpuMesh _box;
    RenderFrame _frame;
};

TEST_F(RendererTest, DrawsTheLitBoxOverASkyThatBlendsUpFromTheHorizon) {
    PixelImage image = Render();
    EXPECT_TRUE(Near(image.At(kCentreX, kCentreY), kRed)) << "box face";
    const int corners[][2] = {{0, 0}, {kSize.width - 1, 0}, {kCentreX, 0}, {0, kCentreY / 2}};
    for (const auto& [x, y] : corners) EXPECT_TRUE(Near(image.At(x, y), SkyAt(x, y))) << "sky at " << x << "," << y;
    // At and below eye level the sky is the horizon colour.
    const int low[][2] = {{0, kCentreY}, {kSize.width - 1, kSize.height - 1}, {kCentreX, kSize.height - 1}};
    for (const auto& [x, y] : low) EXPECT_TRUE(Near(image.At(x, y), kHorizon)) << "horizon at " << x << "," << y;
    EXPECT_FALSE(Near(image.At(0, 0), kHorizon, 20)) << "the top corner should be well into the gradient";
}

TEST_F(RendererTest, SkyFollowsTheCameraPitch) {
    struct Case {
        const char* name;
        float pitchUp;  // degrees; the view spans 30 degrees either side of it
        int y;          // pixel row from the top, in the middle column
        float height;   // how far up its view ray points: the sine of its elevation
    };
    const float sin30 = 0.5f;
    const float sin60 = std::sin(60.0f * Mathf::Deg2Rad);
    const Case cases[] = {
        {"up 60, centre", 60.0f, kCentreY, sin60},
        {"up 60, bottom edge", 60.0f, kSize.height - 1, sin30},
        {"down 30, top edge", -30.0f, 0, 0.0f},
        {"down 30, centre", -30.0f, kCentreY, 0.0f},
    };
    _frame.instances.clear();
    for (const Case& c : cases) {
        float pitch = c.pitchUp * Mathf::Deg2Rad;
        Matrix4x4 camera = Matrix4x4::Rotate(Quaternion::LookRotation({0.0f, std::sin(pitch), std::cos(pitch)}));
        _frame.view = camera.Inverse();
        EXPECT_TRUE(Near(Render().At(kCentreX, c.y), Color::Lerp(kHorizon, kSkyTop, c.height), 4)) << c.name;
    }
}

TEST_F(RendererTest, SunLightsFacesTurnedTowardsIt) {
    struct Case {
        const char* name;
        Vector3 sunDirection;
        float brightness;  // ambient 0.4, plus the sun's 0.6 times the cosine of its angle
    };
    const Case cases[] = {
        {"sun behind the camera", {0, 0, 1}, 1.0f},
        {"sun at 60 degrees", {0, -std::sin(60.0f * Mathf::Deg2Rad), 0.5f}, 0.7f},
        {"sun from above", {0, -1, 0}, 0.4f},
        {"sun facing the camera", {0, 0, -1}, 0.4f},
        {"unnormalised direction", {0, 0, 5}, 1.0f},
    };
    for (const Case& c : cases) {
        _frame.sun.direction = c.sunDirection;
        EXPECT_TRUE(Near(Render().At(kCentreX, kCentreY), kRed * c.brightness)) << c.name;
    }
}

TEST_F(RendererTest, BackFacesAreCulledAndMirroredModelsKeepTheirFronts) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 scale;
        Color expected;
    };
    const Case cases[] = {
        {"outside the box", {0, 0, 3}, {1, 1, 1}, kRed},
        // From inside, every face turns its back to the camera.
        {"inside the box", {0, 0, 0}, {10, 10, 10}, kHorizon},
        // Mirrored in x: its near face still faces the camera and the sun.
        {"mirrored box", {0, 0, 3}, {-1, 1, 1}, kRed},
        {"mirrored in all axes", {0, 0, 3}, {-1, -1, -1}, kRed},
    };
    for (const Case& c : cases) {
        _frame.instances = {BoxAt(c.position, kRed, c.scale)};
        EXPECT_TRUE(Near(Render().At(kCentreX, kCentreY), c.expected)) << c.name;
    }
}

TEST_F(RendererTest, NearerSurfacesHideFartherOnesWhateverTheOrder) {
    MeshInstance nearRed = BoxAt({0, 0, 3}, kRed);
    MeshInstance farBlue = BoxAt({0, 0, 6}, kBlue, {3, 3, 1});
    for (bool nearFirst : {true, false}) {
        _frame.instances = nearFirst ? std::vector{nearRed, farBlue} : std::vector{farBlue, nearRed};
        PixelImage image = Render();
        EXPECT_TRUE(Near(image.At(kCentreX, kCentreY), kRed)) << (nearFirst ? "near first" : "far first");
        // Beside the near box the far one shows.
        EXPECT_TRUE(Near(image.At(kCentreX + kSize.width / 4, kCentreY), kBlue)) << (nearFirst ? "near first" : "far first");
    }
}

TEST_F(RendererTest, FogBlendsTowardsItsColourWithDistance) {
    struct Case {
        const char* name;
        Fog fog;
        float visibility;  // of the box face, 2.5 units from the camera at the centre pixel
    };
    const Case cases[] = {
        {"no fog", {FogMode::Off, kFogColor, 0.0f, 1.0f, 10.0f}, 1.0f},
        {"linear, before its start", {FogMode::Linear, kFogColor, 3.0f, 10.0f, 0.0f}, 1.0f},
        {"linear, half way", {FogMode::Linear, kFogColor, 0.0f, 5.0f, 0.0f}, 0.5f},
        {"linear, past its end", {FogMode::Linear, kFogColor, 1.0f, 2.0f, 0.0f}, 0.0f},
        {"linear, ending where it starts", {FogMode::Linear, kFogColor, 2.0f, 2.0f, 0.0f}, 0.0f},
        {"exponential, half", {FogMode::Exponential, kFogColor, 0.0f, 0.0f, std::log(2.0f) / 2.5f}, 0.5f},
        {"exponential, dense", {FogMode::Exponential, kFogColor, 0.0f, 0.0f, 4.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        _frame.fog = c.fog;
        EXPECT_TRUE(Near(Render().At(kCentreX, kCentreY), Color::Lerp(kFogColor, kRed, c.visibility))) << c.name;
    }
}

TEST_F(RendererTest, InstancesWithoutAMeshAreSkipped) {
    GpuMesh empty;
    _frame.instances = {{nullptr, Matrix4x4::Identity(), kRed}, {&empty, Matrix4x4::Identity(), kRed},
                        BoxAt({0, 0, 3}, kBlue)};
    EXPECT_TRUE(Near(Render().At(kCentreX, kCentreY), kBlue));
}

TEST_F(RendererTest, SavedScreenshotHoldsTheFrameTopRowFirst) {
    PixelImage frame = Render();
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("velqor-renderer-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Screenshot::Save(_frame.viewport, path.string()));
    int width = 0, height = 0, channels = 0;
    unsigned char* decoded = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    std::filesystem::remove(path);
    ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
    ASSERT_EQ(width, kSize.width);
    ASSERT_EQ(height, kSize.height);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = decoded + (y * width + x) * 4;
            if (!(Color32{p[0], p[1], p[2], p[3]} == frame.At(x, y))) ++differing;
        }
    stbi_image_free(decoded);
    EXPECT_EQ(differing, 0);
    // Top-down: the first row is sky well above the horizon.
    EXPECT_TRUE(Near(frame.At(0, 0), SkyAt(0, 0)));
}

} // namespace
} // namespace Engine
