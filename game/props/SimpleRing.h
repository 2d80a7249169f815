#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// A ring to fly through. The first thing on a layer of activationMask to enter its trigger
// lights it up (both halves change colour) under a short slow motion. A ring never completes the
// goal itself: the ring level's goal manager counts the lit rings at the end of the run.
class SimpleRing : public engine::Behaviour {
public:
    engine::Color frontDefaultColor = engine::Color::White();
    engine::Color backDefaultColor = engine::Color::White();
    engine::Color frontActivatedColor = engine::Color::White();
    engine::Color backActivatedColor = engine::Color::White();
    // The halves drawn in front of and behind a stickman passing through.
    engine::Ref<engine::SpriteRenderer> front;
    engine::Ref<engine::SpriteRenderer> back;
    std::uint32_t activationMask = 0;
    bool activated = false;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnTriggerEnter(engine::Collider& other) override;
    // Lights the ring (or puts it out again) for what passed through it.
    virtual void Activate(bool activate, engine::Collider& other);

private:
    void Paint(const engine::Color& frontColor, const engine::Color& backColor);
};

}  // namespace game
