#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace engine {

// A seedable generator (PCG32) that gives the same sequence for the same seed on every machine:
// the mapping from bits to numbers is our own, never the standard library's distributions.
// Float ranges include both ends; integer ranges exclude the top.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextBits();
    // 0..1, both ends included.
    float Value();
    // min..max, both ends included.
    float Range(float min, float max);
    // min..max - 1; min when the range is empty.
    int Range(int min, int max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Quaternion Rotation();

    // The whole state, to go on later exactly where the generator stands now (a recorded run
    // replayed from its start).
    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 1;
    };
    State GetState() const { return {state, increment}; }
    void SetState(const State& s) {
        state = s.state;
        increment = s.increment | 1u;
    }

private:
    std::uint64_t state = 0;
    std::uint64_t increment = 1;
};

// The process-wide generator that game code draws from; the headless runner seeds it from --seed
// so that a run with the same arguments repeats itself.
class Random {
public:
    static void InitState(std::uint64_t seed) { Shared().Seed(seed); }
    static RandomGenerator& Shared();

    static float Value() { return Shared().Value(); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static int Range(int min, int max) { return Shared().Range(min, max); }
    static Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
    static Vector3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
    static Vector3 OnUnitSphere() { return Shared().OnUnitSphere(); }
    static Quaternion Rotation() { return Shared().Rotation(); }
};

}  // namespace engine
