#pragma once
// A particle effect. It emits from the moment its object is activated until it is deactivated
// (a non-looping effect emits for `duration` seconds, then lets its particles die out), moves its
// particles once a frame in scaled time, and fades each one's size and colour over its life.
// Particles live in the object's own space and are held in a pool of `maxParticles`, so a playing
// effect allocates nothing. Under a UI root the widget layer draws it (quads of an atlas sprite at
// its depth, origin at the object, UI units); elsewhere the 3D renderer draws camera-facing discs.
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldModule.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/IUiDrawable.h"

namespace Engine {

template <class T>
class FieldList;
class SpriteAtlas;
class UiDrawList;
class World;
struct ParticleQuad;
struct SpriteFrame;
struct UiGeometryContext;

struct Particle {
    Vector3 position;  // in the effect object's space
    Vector3 velocity;  // units per second, same space
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Behaviour, public IUiDrawable {
public:
    // Standard gravity, in units per second squared, that `gravityModifier` scales.
    static constexpr float kGravity = 9.81f;

    float emissionRate = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles emitted at once when emission starts
    float lifetimeMin = 1.0f;    // seconds, each particle's drawn between min and max
    float lifetimeMax = 1.0f;
    float speedMin = 1.0f;       // units per second along the start direction
    float speedMax = 1.0f;
    // Degrees from the object's up within which particles start: 0 straight up, 180 every way.
    // UI effects spread in the screen's plane, 3D effects in a cone.
    float spreadAngle = 0.0f;
    float startSize = 1.0f;      // a particle's width at birth and at death, in the object's units
    float endSize = 1.0f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 0.0f;  // times kGravity, towards the world's down
    int maxParticles = 100;        // live particles at most; further ones are not emitted
    bool looping = true;
    float duration = 1.0f;         // seconds of emission when not looping
    std::string spriteName;        // UI effects: the atlas sprite each particle shows
    int depth = 0;                 // UI effects: draw order among the widgets of its panel

    static void Fields(FieldList<ParticleSystem>& aFields);

    // Starts emission afresh: clears the particles, emits the burst and draws a new random
    // stream from the engine's generator. Activation calls it.
    void Play();
    // No further particles; those alive live out their lifetime.
    void Stop();
    void Clear();
    bool IsEmitting() const { return _emitting; }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Ages, moves and emits for aSeconds; the per-frame hook calls it with the frame's scaled time.
    void Simulate(float aSeconds);

    // Whether the object sits under a UI root, where the widget layer draws it.
    bool IsUiEffect() const;
    float SizeOf(const Particle& aParticle) const;
    Color ColorOf(const Particle& aParticle) const;

    // The widget layer: one quad of the sprite per particle, tinted by aContext.color.
    int UiDepth() const override { return depth; }
    void AppendUiGeometry(const UiGeometryContext& aContext, UiDrawList& aOut) override;
    // The 3D renderer: one world-space quad per particle.
    void AppendWorldQuads(std::vector<ParticleQuad>& aOut) const;

    void OnFieldsRead() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void CheckSettings();
    void Emit(int aCount);
    float RandomValue();
    float RandomRange(float aMin, float aMax) { return aMin + (aMax - aMin) * RandomValue(); }
    const SpriteFrame* Frame(const SpriteAtlas* aAtlas);

    std::vector<Particle> _particles;
    std::minstd_rand _random;
    bool _emitting = false;
    bool _planar = false;       // emits in the xy plane (UI effects)
    float _time = 0.0f;         // seconds since emission started
    float _emissionDebt = 0.0f; // fraction of a particle owed to the next frame

    const SpriteAtlas* _lookedUpAtlas = nullptr;
    std::string _lookedUpName;
    const SpriteFrame* _frame = nullptr;
    bool _lookedUp = false;
};

// The world's enabled particle effects, for the renderers.
class ParticleRegistry final : public WorldModule {
public:
    // Room for the effects a busy scene plays at once, so that starting one in play allocates nothing.
    ParticleRegistry() { _systems.reserve(64); }
    // The world's registry, added on first use.
    static ParticleRegistry& Of(World& aWorld);
    void Add(ParticleSystem& aSystem);
    void Remove(ParticleSystem& aSystem);
    const std::vector<ParticleSystem*>& Systems() const { return _systems; }

private:
    std::vector<ParticleSystem*> _systems;
};

} // namespace Engine
