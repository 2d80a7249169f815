#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

// A value picked uniformly between min and max for each particle (equal for a constant).
struct MinMax {
    float min = 1.0f;
    float max = 1.0f;
    static void Describe(FieldBuilder<MinMax>& f);
};

// A colour at a point of a particle's life (0 at birth, 1 at death).
struct ColorKey {
    float time = 0.0f;
    Color color;
    static void Describe(FieldBuilder<ColorKey>& f);
};

// `count` particles at `time` seconds into each cycle of the emitter, repeated `cycles` times
// every `interval` seconds.
struct Burst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    static void Describe(FieldBuilder<Burst>& f);
};

enum class EmitterShape { cone, circle };

// Where particles start and which way they fly. A cone starts them within `radius` of the centre
// across the cone's base and sends them within `angle` degrees of its axis; a circle starts them
// anywhere within `radius` and sends them outward from the centre. `rotation` turns the cone's
// axis on the object's plane (degrees from local +x; 90 points up local +y).
struct EmitterShapeSettings {
    EmitterShape shape = EmitterShape::cone;
    float angle = 25.0f;
    float radius = 0.1f;
    float rotation = 90.0f;
    static void Describe(FieldBuilder<EmitterShapeSettings>& f);
};

// A particle emitter on the game's plane, simulated in game time (slow motion slows it). It emits
// `rateOverTime` particles a second while emission is on, plus its bursts, over cycles of
// `duration` seconds (repeating when `looping`). Each particle lives for startLifetime seconds,
// starts at startSize (world units) and startSpeed (units per second) times their multipliers,
// falls by gravityModifier × 9.81, and is tinted by startColor times colorOverLifetime. In world
// simulation space particles stay where they were emitted when the object moves. Deactivating the
// object clears its particles; activating it again starts afresh when playOnAwake is set (a pooled
// effect plays again each time it is handed out).
class ParticleSystem : public Drawable {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    MinMax startLifetime{1.0f, 1.0f};
    MinMax startSize{0.2f, 0.2f};
    MinMax startSpeed{2.0f, 2.0f};
    float startSizeMultiplier = 1.0f;
    float startSpeedMultiplier = 1.0f;
    MinMax startRotation{0.0f, 0.0f};  // degrees
    MinMax rotationSpeed{0.0f, 0.0f};  // degrees per second, picked at birth (tumbling debris)
    Color startColor = Color::White();
    std::vector<ColorKey> colorOverLifetime;  // empty: white throughout
    float endSizeFactor = 1.0f;               // size at death relative to the start size
    float gravityModifier = 0.0f;
    EmitterShapeSettings shape;
    bool worldSpace = true;
    int maxParticles = 1000;
    std::shared_ptr<Sprite> sprite;  // null: a soft round dot
    std::uint32_t randomSeed = 0;    // 0: a seed of its own, the same in every run
    // Where a particle's step from `from` to `to` (world space) meets a surface, if it does; a
    // particle that meets one stops there and stays, settled, until it dies. Unset, particles
    // fly through everything. Used in world simulation space only.
    std::function<std::optional<Vector2>(Vector2 from, Vector2 to)> surface;

    struct Particle {
        Vector2 position{0.0f};
        Vector2 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
        Color color;
        bool settled = false;
    };

    void Play();
    // Stops emitting; particles alive go on until they die (or at once with clear).
    void Stop(bool clear = false);
    void Clear() { particles.clear(); }
    // Emits this many at once, emission on or off.
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Turns emission on and off without stopping the emitter (bursts and rate alike).
    void SetEmission(bool enabled) { emissionEnabled = enabled; }
    // Advances the simulation by dt seconds (the renderer's frame does it in game time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnShow() override;
    void OnHide() override;
    void Draw(DrawContext& context) override;
    Bounds WorldBounds() const override;
    static void Describe(FieldBuilder<Component>& f);

    // The colour over life at a point of life 0..1.
    Color ColorAt(float life) const;

private:
    void EmitOne();
    float Random01();
    float Pick(const MinMax& range) { return range.min + (range.max - range.min) * Random01(); }

    std::vector<Particle> particles;
    bool playing = false;
    float cycleTime = 0.0f;
    float emitDebt = 0.0f;
    std::vector<int> burstCyclesDone;
    std::uint32_t rng = 0;
};

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::EmitterShape, {"cone", engine::EmitterShape::cone},
                    {"circle", engine::EmitterShape::circle});
