/*
 * Simulates particles in the object's local space and turns them into UI rectangles or world-space
 * quads. Enabling registers the system and calls Play, which repairs the settings, resets the
 * clock and emits the burst; each update then ages, removes, accelerates and moves the particles
 * before emitting new ones. Stop ends emission but lets living particles finish, while Clear
 * removes them at once. The two Append functions read the same pool, and neither checks which kind
 * of effect it is.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleQuad.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "engine/ui/UiQuads.h"

namespace Engine {

void ParticleSystem::Fields(FieldList<ParticleSystem>& aFields) {
    aFields.Add("emissionRate", &ParticleSystem::emissionRate)
        .Add("burstCount", &ParticleSystem::burstCount)
        .Add("lifetimeMin", &ParticleSystem::lifetimeMin)
        .Add("lifetimeMax", &ParticleSystem::lifetimeMax)
        .Add("speedMin", &ParticleSystem::speedMin)
        .Add("speedMax", &ParticleSystem::speedMax)
        .Add("spreadAngle", &ParticleSystem::spreadAngle)
        .Add("startSize", &ParticleSystem::startSize)
        .Add("endSize", &ParticleSystem::endSize)
        .Add("startColor", &ParticleSystem::startColor)
        .Add("endColor", &ParticleSystem::endColor)
        .Add("gravityModifier", &ParticleSystem::gravityModifier)
        .Add("maxParticles", &ParticleSystem::maxParticles)
        .Add("looping", &ParticleSystem::looping)
        .Add("duration", &ParticleSystem::duration)
        .Add("spriteName", &ParticleSystem::spriteName)
        .Add("depth", &ParticleSystem::depth);
}

// The pool is sized as soon as the limit is known, so an effect's first play allocates nothing.
void ParticleSystem::OnFieldsRead() {
    // This can run before CheckSettings, and a negative limit cast to size_t would ask for an
    // enormous reservation.
    if (maxParticles > 0) _particles.reserve(static_cast<std::size_t>(maxParticles));
}

void ParticleSystem::OnEnable() {
    ParticleRegistry::Of(GetWorld()).Add(*this);
    Play();
}

void ParticleSystem::OnDisable() {
    // Looks the registry up without creating it, unlike OnEnable, so disabling does not add a
    // module to the world.
    if (auto* registry = GetWorld().GetModule<ParticleRegistry>()) registry->Remove(*this);
    Stop();
    Clear();
}

void ParticleSystem::OnUpdate() { Simulate(GetWorld().GetTime().DeltaTime()); }

void ParticleSystem::CheckSettings() {
    // A data file may hold any number: each value that cannot work is reported and replaced.
    auto refuse = [this](const char* aField, auto& aValue, auto aFallback, const char* aRule) {
        // Logged before the assignment, so the message shows the refused value. The field itself
        // is overwritten, so the replacement lasts beyond this play.
        Log::Error(fmt::format("ParticleSystem: {} {} refused; it must be {}, using {}", aField, aValue, aRule, aFallback),
                   this);
        aValue = aFallback;
    };
    // The float tests are written as a negated condition because comparisons with NaN are false;
    // NaN is therefore refused too.
    if (!(emissionRate >= 0.0f)) refuse("emissionRate", emissionRate, 0.0f, "0 or more");
    if (burstCount < 0) refuse("burstCount", burstCount, 0, "0 or more");
    if (maxParticles < 0) refuse("maxParticles", maxParticles, 0, "0 or more");
    if (!(lifetimeMin > 0.0f)) refuse("lifetimeMin", lifetimeMin, 1.0f, "above 0");
    // Must follow the lifetimeMin check, since it compares with, and falls back to, the repaired
    // minimum.
    if (!(lifetimeMax >= lifetimeMin)) refuse("lifetimeMax", lifetimeMax, lifetimeMin, "at least lifetimeMin");
    if (!(spreadAngle >= 0.0f && spreadAngle <= 180.0f)) refuse("spreadAngle", spreadAngle, 0.0f, "from 0 to 180");
    if (!looping && !(duration > 0.0f)) refuse("duration", duration, 1.0f, "above 0 for an effect that does not loop");
}

void ParticleSystem::Play() {
    // Comes first because the reservation below needs a limit that is not negative, and SizeOf and
    // ColorOf divide by lifetimes that must be above zero.
    CheckSettings();
    // The pool holds the limit (sized when the fields were read, or here); emission never grows it.
    _particles.clear();
    _particles.reserve(static_cast<std::size_t>(maxParticles));
    // An own stream, seeded from the engine's generator: the effect repeats with the seed and
    // does not shift the numbers the rest of the game draws frame by frame.
    _random.seed(Random::NextUInt());
    // Decided once per play, so moving the object into or out of a UI tree changes the emission
    // shape at the next Play.
    _planar = IsUiEffect();
    _time = 0.0f;
    _emissionDebt = 0.0f;
    _emitting = true;
    Emit(burstCount);
}

void ParticleSystem::Stop() { _emitting = false; }

void ParticleSystem::Clear() { _particles.clear(); }

bool ParticleSystem::IsUiEffect() const { return GetGameObject().GetComponentInParent<UIRoot>() != nullptr; }

void ParticleSystem::Simulate(float aSeconds) {
    // Zero, negative and NaN steps change nothing, so a paused clock freezes the effect.
    if (!(aSeconds > 0.0f)) return;
    // Expired particles go before anything is drawn, which keeps age / lifetime below 1 for the
    // survivors. Emission comes last, so new particles are first aged and moved in the next step.
    for (Particle& p : _particles) p.age += aSeconds;
    // Kept in emission order, so overlapping particles do not swap places as others die.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (gravityModifier != 0.0f) {
        // Velocities are local, so the world's vertical pull is brought into local space; a
        // rotated emitter's particles still fall along world y.
        Vector3 pull = GetTransform().WorldToLocalMatrix().MultiplyVector({0.0f, -kGravity * gravityModifier, 0.0f});
        for (Particle& p : _particles) p.velocity += pull * aSeconds;
    }
    for (Particle& p : _particles) p.position += p.velocity * aSeconds;

    if (!_emitting) return;
    // A one-shot effect emits just for the time it has left: with duration 1, time 0.9 and a step
    // of 0.25, 0.1 seconds count. The clamp below covers a duration shortened during play.
    float emitting = looping ? aSeconds : std::min(aSeconds, duration - _time);
    _time += aSeconds;
    // Carries fractions of a particle between steps. At 10 per second and steps of 0.25, the first
    // debt of 2.5 emits 2 and keeps 0.5, and the next reaches 3 and emits 3.
    _emissionDebt += emissionRate * std::max(emitting, 0.0f);
    // Steps that add up to a whole particle can fall a hair short of it in floating point.
    constexpr float kRoundingSlack = 1e-4f;
    int count = static_cast<int>(_emissionDebt + kRoundingSlack);
    // The whole count is paid off even if Emit lacks room, so a full pool drops particles instead
    // of releasing them in a rush later.
    _emissionDebt -= static_cast<float>(count);
    Emit(count);
    if (!looping && _time >= duration) _emitting = false;
}

void ParticleSystem::Emit(int aCount) {
    // Can be negative if the limit was lowered during play; the loop then does not run.
    int room = maxParticles - static_cast<int>(_particles.size());
    const float spread = spreadAngle * Mathf::Deg2Rad;
    for (int i = 0; i < std::min(aCount, room); ++i) {
        Vector3 direction;
        if (_planar) {
            // spreadAngle is measured to either side of +y, so 30 gives a fan 60 degrees wide in
            // the xy plane.
            float angle = RandomRange(-spread, spread);
            direction = {std::sin(angle), std::cos(angle), 0.0f};
        } else {
            // Uniform over the cone's cap: the cosine of the angle from up is uniform.
            float cosine = RandomRange(std::cos(spread), 1.0f);
            // Rounding could make the difference slightly negative, and its square root NaN.
            float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
            float around = RandomRange(0.0f, 2.0f * Mathf::PI);
            direction = {sine * std::cos(around), cosine, sine * std::sin(around)};
        }
        Particle particle;
        particle.velocity = direction * RandomRange(speedMin, speedMax);
        particle.lifetime = RandomRange(lifetimeMin, lifetimeMax);
        _particles.push_back(particle);
    }
}

// Subtracting the generator's minimum maps its lowest output to 0 and its highest to 1, both ends
// included.
float ParticleSystem::RandomValue() {
    return static_cast<float>(_random() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

float ParticleSystem::SizeOf(const Particle& aParticle) const {
    float t = aParticle.age / aParticle.lifetime;
    // An endSize below zero makes particles vanish early: from 1 to -1 the size reaches 0 at half
    // the lifetime, and both Append functions skip it from then on.
    return std::max(0.0f, Mathf::Lerp(startSize, endSize, t));
}

Color ParticleSystem::ColorOf(const Particle& aParticle) const {
    return Color::Lerp(startColor, endColor, aParticle.age / aParticle.lifetime);
}

const SpriteFrame* ParticleSystem::Frame(const SpriteAtlas* aAtlas) {
    // The lookup repeats when the atlas or the name changes. A failed search is remembered as
    // well, so its error is logged once and not on each draw.
    if (!_lookedUp || aAtlas != _lookedUpAtlas || spriteName != _lookedUpName) {
        _lookedUp = true;
        _lookedUpAtlas = aAtlas;
        _lookedUpName = spriteName;
        _frame = aAtlas && !spriteName.empty() ? aAtlas->Find(spriteName) : nullptr;
        if (aAtlas && !_frame)
            Log::Error(spriteName.empty() ? std::string("ParticleSystem: a UI effect needs a spriteName")
                                          : "ParticleSystem: the UI atlas has no sprite \"" + spriteName + "\"",
                       this);
    }
    return _frame;
}

void ParticleSystem::AppendUiGeometry(const UiGeometryContext& aContext, UiDrawList& aOut) {
    if (_particles.empty()) return;
    const SpriteFrame* frame = Frame(aContext.atlas);
    if (!frame) return;
    for (const Particle& p : _particles) {
        float size = SizeOf(p);
        Color color = ColorOf(p) * aContext.color;
        if (size <= 0.0f || color.a <= 0.0f) continue;
        // Particle positions are centres while a Rect starts at its minimum corner, hence the
        // half-size shift.
        Rect quad{p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
        AddUiRect(aOut, aContext.atlas->Texture(), aContext.toPixels, quad, frame->uv, Color32::From(color));
    }
}

void ParticleSystem::AppendWorldQuads(std::vector<ParticleQuad>& aOut) const {
    if (_particles.empty()) return;
    Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix();
    // Sizes follow the object's scale as positions do (its mean, for a scale that differs by axis).
    float scale = (toWorld.MultiplyVector({1.0f, 0.0f, 0.0f}).Magnitude() + toWorld.MultiplyVector({0.0f, 1.0f, 0.0f}).Magnitude() +
                   toWorld.MultiplyVector({0.0f, 0.0f, 1.0f}).Magnitude()) /
                  3.0f;
    for (const Particle& p : _particles) {
        Color color = ColorOf(p);
        float size = SizeOf(p) * scale;
        if (size <= 0.0f || color.a <= 0.0f) continue;
        aOut.push_back({toWorld.MultiplyPoint(p.position), size, color});
    }
}

// Creates the registry on first use, so a world without particle effects need not carry one.
ParticleRegistry& ParticleRegistry::Of(World& aWorld) {
    if (auto* registry = aWorld.GetModule<ParticleRegistry>()) return *registry;
    return aWorld.AddModule<ParticleRegistry>();
}

// Stores a plain pointer without ownership, once per system; OnDisable takes it out again.
void ParticleRegistry::Add(ParticleSystem& aSystem) {
    if (std::find(_systems.begin(), _systems.end(), &aSystem) == _systems.end()) _systems.push_back(&aSystem);
}

void ParticleRegistry::Remove(ParticleSystem& aSystem) { std::erase(_systems, &aSystem); }

} // namespace Engine
