/*
 * Simulates an emitter's particles and draws them as turning, tinted quads. Update passes the
 * game's time step to Simulate, which ages and moves the living, drops the dead, then emits by
 * rate and by bursts through EmitOne, where a particle's starting values come from the emitter's
 * own random sequence. Draw and WorldBounds read the resulting list without changing it. Stored
 * positions are world or object coordinates depending on worldSpace, and emission, drawing and
 * bounds each branch on it, so flipping it while particles live gives their stored positions
 * another meaning.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr float gravity = 9.81f;
constexpr float degrees = std::numbers::pi_v<float> / 180.0f;

// Emitters without a seed of their own take the next of these, so a run is the same every time.
std::uint32_t nextSeed = 0x9e3779b9u;

// A soft round dot, the particle of emitters without a sprite.
const std::shared_ptr<Sprite>& Dot() {
    // Built on first use and shared by every emitter that has no sprite.
    static const std::shared_ptr<Sprite> dot = [] {
        constexpr int n = 32;
        std::vector<std::uint32_t> pixels(n * n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples at pixel centres, so the dot is symmetric: x = 0 gives -0.96875 and x =
                // 31 gives +0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Solid out to two thirds of the radius, then a linear fade to nothing at the rim:
                // d = 0.8 gives a = 0.6 and alpha 153.
                const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
                const auto alpha = static_cast<std::uint32_t>(a * 255.0f + 0.5f);
                // Every pixel is white, even the clear ones; only alpha shapes the dot, so the
                // particle's colour alone decides its hue.
                pixels[static_cast<size_t>(y * n + x)] = (alpha << 24) | 0x00ffffffu;
            }
        }
        return Sprite::Create(Texture::FromPixels(n, n, pixels, "particle"), {0.5f, 0.5f},
                              static_cast<float>(n));
    }();
    return dot;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void MinMax::Describe(FieldBuilder<MinMax>& f) {
    f.Field("min", &MinMax::min).Field("max", &MinMax::max);
}

void ColorKey::Describe(FieldBuilder<ColorKey>& f) {
    f.Field("time", &ColorKey::time).Field("color", &ColorKey::color);
}

void Burst::Describe(FieldBuilder<Burst>& f) {
    f.Field("time", &Burst::time)
        .Field("count", &Burst::count)
        .Field("cycles", &Burst::cycles)
        .Field("interval", &Burst::interval);
}

void EmitterShapeSettings::Describe(FieldBuilder<EmitterShapeSettings>& f) {
    f.Field("shape", &EmitterShapeSettings::shape)
        .Field("angle", &EmitterShapeSettings::angle)
        .Field("radius", &EmitterShapeSettings::radius)
        .Field("rotation", &EmitterShapeSettings::rotation);
}

// Steps the generator and returns a value from 0 up to but not including 1. The top 24 bits are
// used because a float holds them exactly; more could round up to 1. The state must not be zero,
// since shifts and xors would keep it zero for good.
float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every platform.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    // Zero marks an unseeded generator. One that Emit has already seeded goes on with its
    // sequence.
    if (rng == 0) {
        rng = randomSeed != 0 ? randomSeed : (nextSeed += 0x6d2b79f5u);
        if (rng == 0) rng = 1;
    }
}

void ParticleSystem::OnShow() {
    if (playOnAwake) {
        // Play returns early while playing is set, so it is cleared first to force a fresh cycle.
        playing = false;
        Play();
    }
}

void ParticleSystem::OnHide() {
    playing = false;
    particles.clear();
}

void ParticleSystem::Play() {
    // A call while already playing changes nothing; it does not restart the cycle. Particles still
    // alive from an earlier run are kept.
    if (playing) return;
    playing = true;
    cycleTime = 0.0f;
    emitDebt = 0.0f;
    burstCyclesDone.assign(bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) particles.clear();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Emit(int count) {
    // Seeds here as well, so that Emit also works ahead of Awake.
    if (rng == 0) rng = randomSeed != 0 ? randomSeed : (nextSeed += 0x6d2b79f5u);
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap the new particle is dropped, not postponed, and no older one makes room. No
    // random numbers are used up for it either.
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    const Transform& t = GetTransform();
    Particle p;
    // Where on the shape and which way, on the object's plane.
    Vector2 local(0.0f);
    Vector2 direction(0.0f, 1.0f);
    if (shape.shape == EmitterShape::circle) {
        const float a = Random01() * 2.0f * std::numbers::pi_v<float>;
        // The square root spreads starts evenly over the disc's area; without it they would crowd
        // the centre. A draw of 0.25 gives half the radius, the circle that holds a quarter of the
        // area.
        const float r = shape.radius * std::sqrt(Random01());
        direction = {std::cos(a), std::sin(a)};
        local = direction * r;
    } else {
        const float axis = shape.rotation * degrees;
        // Maps the draw to -angle up to +angle: with angle 25, a draw of 0.75 turns the direction
        // by 12.5 degrees.
        const float spread = (Random01() * 2.0f - 1.0f) * shape.angle * degrees;
        const float across = (Random01() * 2.0f - 1.0f) * shape.radius;
        // The base runs at right angles to the axis: at rotation 90 the axis is local +y and the
        // starts spread along local x.
        local = Vector2(-std::sin(axis), std::cos(axis)) * across;
        direction = {std::cos(axis + spread), std::sin(axis + spread)};
    }
    const float speed = Pick(startSpeed) * startSpeedMultiplier;
    if (worldSpace) {
        // Speed is in world units whatever the object's scale: the direction only turns (a tilt
        // out of the plane foreshortens it).
        p.position = Vector2(t.TransformPoint(Vector3(local, 0.0f)));
        p.velocity = Vector2(t.TransformDirection(Vector3(direction, 0.0f))) * speed;
    } else {
        p.position = local;
        p.velocity = direction * speed;
    }
    // The floor keeps the lifetime above zero, because Draw divides age by it.
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.size = Pick(startSize) * startSizeMultiplier;
    p.rotation = Pick(startRotation);
    // Only spinning emitters draw for it, so the others keep their sequence of numbers.
    if (rotationSpeed.min != 0.0f || rotationSpeed.max != 0.0f)
        p.angularVelocity = Pick(rotationSpeed);
    p.color = startColor;
    particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Age and move what is alive.
    const Vector2 fall(0.0f, -gravity * gravityModifier);
    const bool collides = surface && worldSpace;
    for (Particle& p : particles) {
        p.age += dt;
        // A settled particle still ages above, so it dies on time, but it no longer falls, moves
        // or turns.
        if (p.settled) continue;
        // Velocity changes before position, so the step below already includes this step's fall.
        p.velocity += fall * dt;
        const Vector2 next = p.position + p.velocity * dt;
        if (collides) {
            if (const std::optional<Vector2> stop = surface(p.position, next)) {
                p.position = *stop;
                p.velocity = Vector2(0.0f);
                p.angularVelocity = 0.0f;
                p.settled = true;
                continue;
            }
        }
        p.position = next;
        p.rotation += p.angularVelocity * dt;
    }
    // The dead go before anything is emitted, which frees their places under maxParticles for this
    // same step. Particles emitted below keep age 0 and first move in the next step.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing) return;

    cycleTime += dt;
    // With emission off the cycle clock still runs but no burst is counted as done, so one that
    // came due meanwhile goes out when emission returns within the same cycle.
    if (emissionEnabled) {
        // The fraction of a particle left over is carried to the next step. At 10 a second and
        // steps of 0.016 s the debt grows by 0.16; the seventh step reaches 1.12, emits one and
        // keeps 0.12.
        emitDebt += rateOverTime * dt;
        const int count = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(count);
        for (int i = 0; i < count; ++i)
            EmitOne();
        // The burst list is public and may change length during play; counts already made are kept
        // and new entries start at 0.
        if (burstCyclesDone.size() != bursts.size()) burstCyclesDone.resize(bursts.size(), 0);
        for (size_t i = 0; i < bursts.size(); ++i) {
            const Burst& burst = bursts[i];
            const int cycles = std::max(1, burst.cycles);
            // Catches up on every repeat that came due in a long step. With time 0, interval 0.01
            // and 3 cycles, a first step of 0.016 s fires the repeats at 0 and 0.01 and leaves
            // 0.02 for later.
            while (burstCyclesDone[i] < cycles) {
                const float at = burst.time + static_cast<float>(burstCyclesDone[i]) *
                                                  std::max(0.0f, burst.interval);
                if (at >= cycleTime) break;
                for (int k = 0; k < burst.count; ++k)
                    EmitOne();
                ++burstCyclesDone[i];
            }
        }
    }
    if (cycleTime >= duration) {
        if (looping && duration > 0.0f) {
            // Keeps the overshoot so that cycles do not drift: 5.02 s into a 5 s cycle becomes
            // 0.02.
            cycleTime = std::fmod(cycleTime, duration);
            emitDebt = 0.0f;
            std::fill(burstCyclesDone.begin(), burstCyclesDone.end(), 0);
        } else {
            // A duration of zero also ends here, after a single step of emission, even when
            // looping is set.
            playing = false;
        }
    }
}

// Blends linearly between the two keys around life and holds the first and last colours outside
// them. Keys must be in ascending time, as nothing sorts them here. Between keys at 0.2 and 0.6,
// life 0.3 gives k = 0.25.
Color ParticleSystem::ColorAt(float life) const {
    if (colorOverLifetime.empty()) return Color::White();
    if (life <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
    for (size_t i = 1; i < colorOverLifetime.size(); ++i) {
        const ColorKey& b = colorOverLifetime[i];
        if (life <= b.time) {
            const ColorKey& a = colorOverLifetime[i - 1];
            const float span = b.time - a.time;
            const float k = span > 0.0f ? (life - a.time) / span : 1.0f;
            return {
                a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
                a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k};
        }
    }
    return colorOverLifetime.back().color;
}

void ParticleSystem::Draw(DrawContext& context) {
    if (particles.empty()) return;
    const Sprite& s = sprite ? *sprite : *Dot();
    DrawList::SpriteQuad quad;
    quad.sprite = &s;
    const Affine2 plane = worldSpace ? Affine2{} : context.PlaneOf(GetTransform());
    const Matrix4& w = context.worldToScreen;
    // The screen vectors of one world unit along x and y, the same for every particle, so they are
    // taken once outside the loop.
    const Vector2 unitX = Vector2(w[0]);
    const Vector2 unitY = Vector2(w[1]);
    for (const Particle& p : particles) {
        const float life = p.age / p.lifetime;
        // Runs linearly from the start size to endSizeFactor times it: a factor of 0 at half life
        // gives half the size.
        const float size = p.size * (1.0f + (endSizeFactor - 1.0f) * life);
        quad.size = {size, size};
        quad.color = Tinted(Multiply(p.color, ColorAt(life)));
        if (quad.color.a <= 0.0f) continue;
        Affine2 place;
        const float c = std::cos(p.rotation * degrees);
        const float sn = std::sin(p.rotation * degrees);
        if (worldSpace) {
            place.origin = context.ToScreen(Vector3(p.position, 0.0f));
            // Turns the quad by turning its axes: at 90 degrees x takes the direction of unitY and
            // y that of -unitX.
            place.x = unitX * c + unitY * sn;
            place.y = unitY * c - unitX * sn;
        } else {
            place.origin = plane.Apply(p.position);
            place.x = plane.x * c + plane.y * sn;
            place.y = plane.y * c - plane.x * sn;
        }
        context.list.AddSprite(quad, place);
    }
}

Drawable::Bounds ParticleSystem::WorldBounds() const {
    const Vector2 at(GetTransform().Position());
    // With nothing to enclose, the box shrinks to the object's position instead of staying the
    // inverted empty one.
    if (particles.empty()) return {at, at};
    Bounds b = Bounds::Empty();
    const Matrix4 m = GetTransform().LocalToWorldMatrix();
    for (const Particle& p : particles) {
        const Vector2 w = worldSpace ? p.position : Vector2(m * Vector4(p.position, 0.0f, 1.0f));
        // Size changes linearly over life, so the larger of its two ends covers every age.
        const float r = p.size * std::max(1.0f, endSizeFactor);
        b.Include(w - Vector2(r));
        b.Include(w + Vector2(r));
    }
    return b;
}

void ParticleSystem::Describe(FieldBuilder<Component>& f) {
    // The base class adds its fields first. The surface callback is not among the fields below, so
    // code has to set it.
    Drawable::Describe(f);
    f.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSizeMultiplier", &ParticleSystem::startSizeMultiplier)
        .Field("startSpeedMultiplier", &ParticleSystem::startSpeedMultiplier)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shape", &ParticleSystem::shape)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::ParticleSystem, "ParticleSystem")
