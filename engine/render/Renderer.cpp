/*
 * Holds the GLSL for three programs and the GL calls that draw a frame with them. Create builds
 * the programs and hands them to the constructor, which looks up the uniform locations and records
 * the particle attribute layout once, leaving Draw to set values and issue draws. Draw clears the
 * depth buffer and then runs sky, meshes and particles in that order. The sky ignores depth and
 * would paint over anything drawn before it, and the particles are tested against the depth that
 * the meshes leave behind.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/render/GpuMesh.h"

namespace Engine {
namespace {

// The normal skips the view matrix and so stays in world space, where the sun direction is given.
// The position is also passed on in view space, where the camera is the origin and the vector's
// length is the distance for the fog.
constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec3 vViewPosition;
void main() {
    vec4 viewPosition = uView * (uModel * vec4(aPosition, 1.0));
    vViewPosition = viewPosition.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uProjection * viewPosition;
}
)";

// Interpolation between vertices shortens normals, so they are normalised again for each pixel.
// Visibility is the share of the lit colour that is kept. For linear fog from 20 to 100 the
// inverse range is 1 / 80 = 0.0125, so a point at distance 60 keeps (100 - 60) * 0.0125 = 0.5, and
// one at distance 10 gets 1.125, clamped to 1.
constexpr const char* kMeshFragmentShader = R"(
in vec3 vNormal;
in vec3 vViewPosition;
uniform vec3 uColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform float uFogEnd;
uniform float uFogInverseRange;
uniform float uFogDensity;
out vec4 oColor;
void main() {
    vec3 normal = normalize(vNormal);
    float sunlight = max(dot(normal, -uSunDirection), 0.0);
    vec3 lit = uColor * (uAmbient + uSunColor * sunlight);
    float distance = length(vViewPosition);
    float visibility = 1.0;
    if (uFogMode == 1) visibility = clamp((uFogEnd - distance) * uFogInverseRange, 0.0, 1.0);
    else if (uFogMode == 2) visibility = exp(-uFogDensity * distance);
    oColor = vec4(mix(uFogColor, lit, visibility), 1.0);
}
)";

// One triangle that covers the screen, made from the vertex number alone.
constexpr const char* kSkyVertexShader = R"(
out vec2 vNdc;
void main() {
    vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// The colour follows how far the view ray through the pixel points upwards.
constexpr const char* kSkyFragmentShader = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 oColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    oColor = vec4(mix(uHorizon, uTop, clamp(direction.y, 0.0, 1.0)), 1.0);
}
)";

// One instance per particle: a square of four corners made from the vertex number, turned to face
// the camera by spreading it in view space.
constexpr const char* kParticleVertexShader = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vColor = aColor;
    vec4 viewPosition = uView * vec4(aCentre, 1.0);
    viewPosition.xy += vCorner * (0.5 * aSize);
    gl_Position = uProjection * viewPosition;
}
)";

// A soft disc: full inside half the radius, fading to nothing at the rim. Written premultiplied.
constexpr const char* kParticleFragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
    float alpha = clamp(vColor.a, 0.0, 1.0) * (1.0 - smoothstep(0.5, 1.0, length(vCorner)));
    oColor = vec4(clamp(vColor.rgb, 0.0, 1.0) * alpha, alpha);
}
)";

// Alpha is not sent. As with any glUniform call, the value goes to the program in use, so
// glUseProgram must come first.
void SetColor(int aLocation, const Color& aColor) { glUniform3f(aLocation, aColor.r, aColor.g, aColor.b); }

void SetVector(int aLocation, Vector3 aVector) { glUniform3f(aLocation, aVector.x, aVector.y, aVector.z); }

// The linear part of a model matrix, as its three columns.
struct Basis {
    // Where the model matrix sends the unit X, Y and Z axes, leaving out its translation.
    Vector3 x;
    Vector3 y;
    Vector3 z;

    explicit Basis(const Matrix4x4& aModel)
        : x{aModel.At(0, 0), aModel.At(1, 0), aModel.At(2, 0)},
          y{aModel.At(0, 1), aModel.At(1, 1), aModel.At(2, 1)},
          z{aModel.At(0, 2), aModel.At(1, 2), aModel.At(2, 2)} {}

    // Negative for a mirroring transform.
    float Determinant() const { return Vector3::Dot(x, Vector3::Cross(y, z)); }

    // Matrix that carries normals: the cofactor matrix. It is the inverse transpose up to a scale
    // (the shader normalises) and stays defined when a scale is zero. For a mirroring transform the
    // sign is turned so that normals keep pointing outwards.
    std::array<float, 9> NormalMatrix() const {
        // For a scale of (2, 1, 1) the cross products give a diagonal of (1, 2, 2), which is the
        // inverse scale (0.5, 1, 1) times 2. For (-1, 1, 1) they give (1, -1, -1), and the sign
        // turns that into (-1, 1, 1), the mirroring that the normals need.
        float sign = Determinant() < 0.0f ? -1.0f : 1.0f;
        Vector3 nx = Vector3::Cross(y, z) * sign;
        Vector3 ny = Vector3::Cross(z, x) * sign;
        Vector3 nz = Vector3::Cross(x, y) * sign;
        // Column after column, the order glUniformMatrix3fv reads when its transpose argument is
        // GL_FALSE.
        return {nx.x, nx.y, nx.z, ny.x, ny.y, ny.z, nz.x, nz.y, nz.z};
    }
};

} // namespace

std::unique_ptr<Renderer> Renderer::Create() {
    auto meshProgram = ShaderProgram::Build("mesh", kMeshVertexShader, kMeshFragmentShader);
    auto skyProgram = ShaderProgram::Build("sky", kSkyVertexShader, kSkyFragmentShader);
    auto particleProgram = ShaderProgram::Build("particles", kParticleVertexShader, kParticleFragmentShader);
    // Tested only after all three builds, so a failure in one does not keep the others from being
    // tried.
    if (!meshProgram || !skyProgram || !particleProgram) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Renderer>(
        new Renderer(std::move(meshProgram), std::move(skyProgram), std::move(particleProgram)));
}

Renderer::Renderer(std::unique_ptr<ShaderProgram> aMeshProgram, std::unique_ptr<ShaderProgram> aSkyProgram,
                   std::unique_ptr<ShaderProgram> aParticleProgram)
    : _meshProgram(std::move(aMeshProgram)),
      _skyProgram(std::move(aSkyProgram)),
      _particleProgram(std::move(aParticleProgram)) {
    const ShaderProgram& mesh = *_meshProgram;
    // The values fill MeshUniforms in the order its fields are declared. All of them are int, so a
    // field added or moved in the struct alone would shift the locations without a compile error.
    _mesh = {mesh.UniformLocation("uModel"),        mesh.UniformLocation("uNormalMatrix"),
             mesh.UniformLocation("uView"),         mesh.UniformLocation("uProjection"),
             mesh.UniformLocation("uColor"),        mesh.UniformLocation("uSunDirection"),
             mesh.UniformLocation("uSunColor"),     mesh.UniformLocation("uAmbient"),
             mesh.UniformLocation("uFogMode"),      mesh.UniformLocation("uFogColor"),
             mesh.UniformLocation("uFogEnd"),       mesh.UniformLocation("uFogInverseRange"),
             mesh.UniformLocation("uFogDensity")};
    const ShaderProgram& sky = *_skyProgram;
    _sky = {sky.UniformLocation("uInverseViewProjection"), sky.UniformLocation("uTop"),
            sky.UniformLocation("uHorizon")};
    glGenVertexArrays(1, &_emptyVertexArray);

    _particle = {_particleProgram->UniformLocation("uView"), _particleProgram->UniformLocation("uProjection")};
    glGenVertexArrays(1, &_particleVertexArray);
    glBindVertexArray(_particleVertexArray);
    // The attribute pointers set below remember this buffer's id, so the layout holds only while
    // _particleBuffer keeps the same id from frame to frame.
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer.Id());
    const struct {
        GLuint location;
        GLint components;
        std::size_t offset;
    } attributes[] = {{0, 3, offsetof(ParticleQuad, position)}, {1, 1, offsetof(ParticleQuad, size)},
                      {2, 4, offsetof(ParticleQuad, color)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
                              reinterpret_cast<const void*>(a.offset));
        // Steps the attribute once per instance instead of once per vertex, so the four corners of
        // a square read the same particle.
        glVertexAttribDivisor(a.location, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Frees the two names generated in the constructor; the members are destroyed after this body. The
// GL context must be current.
Renderer::~Renderer() {
    glDeleteVertexArrays(1, &_particleVertexArray);
    glDeleteVertexArrays(1, &_emptyVertexArray);
}

void Renderer::Draw(const RenderFrame& aFrame) {
    // Returns before any GL state is touched.
    if (aFrame.viewport.Empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, aFrame.viewport.width, aFrame.viewport.height);
    glDisable(GL_BLEND);
    // A scissor box would limit the clear below as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask, so with writing off the old depths would stay.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawSky(aFrame);
    DrawMeshes(aFrame);
    DrawParticles(aFrame);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::DrawSky(const RenderFrame& aFrame) {
    // Covers every pixel, so the colour buffer needs no clear.
    glDisable(GL_DEPTH_TEST);
    // The sky triangle runs counter-clockwise, so the culling that DrawMeshes sets up, which may
    // still be on from the last frame, would drop it.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(_skyProgram->Id());
    // Carries points from clip space back to world space. The shader subtracts two points on the
    // same view ray, so the camera's position cancels out and only the direction is left.
    Matrix4x4 inverseViewProjection = (aFrame.projection * aFrame.view).Inverse();
    glUniformMatrix4fv(_sky.inverseViewProjection, 1, GL_FALSE, inverseViewProjection.Data());
    SetColor(_sky.top, aFrame.sky.top);
    SetColor(_sky.horizon, aFrame.sky.horizon);
    glBindVertexArray(_emptyVertexArray);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), a triangle that contains the
    // whole square from -1 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // DrawMeshes relies on this, as it does not set the depth mask itself.
    glDepthMask(GL_TRUE);
}

void Renderer::DrawMeshes(const RenderFrame& aFrame) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glUseProgram(_meshProgram->Id());
    glUniformMatrix4fv(_mesh.view, 1, GL_FALSE, aFrame.view.Data());
    glUniformMatrix4fv(_mesh.projection, 1, GL_FALSE, aFrame.projection.Data());
    // The shader uses the direction as it comes, so any other length would scale the sunlight.
    SetVector(_mesh.sunDirection, aFrame.sun.direction.Normalized());
    SetColor(_mesh.sunColor, aFrame.sun.color);
    SetColor(_mesh.ambient, aFrame.ambient);
    const Fog& fog = aFrame.fog;
    // The shader compares against 1 and 2, so the declaration order of FogMode (Off, Linear,
    // Exponential) must stay in step with it.
    glUniform1i(_mesh.fogMode, static_cast<int>(fog.mode));
    SetColor(_mesh.fogColor, fog.color);
    glUniform1f(_mesh.fogEnd, fog.end);
    // A fog that ends where it starts is a sharp edge rather than a division by zero.
    glUniform1f(_mesh.fogInverseRange, 1.0f / std::max(fog.end - fog.start, 1e-4f));
    glUniform1f(_mesh.fogDensity, fog.density);

    // Tracks the winding now set in GL, starting from the GL_CW above, so that glFrontFace is
    // called only on a change. Instances that are plain, mirrored, mirrored and plain cause two
    // calls, at the second and the fourth.
    bool mirrored = false;
    for (const MeshInstance& instance : aFrame.instances) {
        if (instance.mesh == nullptr || instance.mesh->Empty()) continue;
        Basis basis(instance.model);
        // A mirroring transform reverses the winding on screen.
        if ((basis.Determinant() < 0.0f) != mirrored) {
            mirrored = !mirrored;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        std::array<float, 9> normalMatrix = basis.NormalMatrix();
        glUniformMatrix4fv(_mesh.model, 1, GL_FALSE, instance.model.Data());
        glUniformMatrix3fv(_mesh.normalMatrix, 1, GL_FALSE, normalMatrix.data());
        SetColor(_mesh.color, instance.color);
        glBindVertexArray(instance.mesh->VertexArray());
        // The null pointer is a byte offset of zero into the index buffer held by the vertex
        // array. GL_UNSIGNED_INT matches the 32-bit indices that GpuMesh uploads.
        glDrawElements(GL_TRIANGLES, instance.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
    }
    // The last instance may have been a mirrored one.
    glFrontFace(GL_CW);
}

void Renderer::DrawParticles(const RenderFrame& aFrame) {
    if (aFrame.particles.empty()) return;
    // Hidden behind the meshes, but transparent among themselves: no depth written, no sorting.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The fragment shader has already multiplied the colour by alpha, so the source factor is one.
    // White at alpha 0.5 over a grey of 0.4 gives 0.5 + 0.4 * 0.5 = 0.7.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_particleProgram->Id());
    glUniformMatrix4fv(_particle.view, 1, GL_FALSE, aFrame.view.Data());
    glUniformMatrix4fv(_particle.projection, 1, GL_FALSE, aFrame.projection.Data());
    glBindVertexArray(_particleVertexArray);
    _particleBuffer.Fill(GL_ARRAY_BUFFER, aFrame.particles.data(), aFrame.particles.size() * sizeof(ParticleQuad));
    // Corners 0 to 3 are (-1, -1), (1, -1), (-1, 1) and (1, 1), which the strip joins into two
    // triangles. A particle of size 2 reaches one unit from its centre along each view axis.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(aFrame.particles.size()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace Engine
