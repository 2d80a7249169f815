#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace game {

// Jolts the view for a moment when the thrown rider lands a hard hit. It sits on the camera, a
// child of the follow rig, and moves only its own object about the rig: the follow never sees the
// jolt, and the jolt ends exactly where the follow put the camera. It runs on real time, so a hit
// in slow motion still reads as a jolt. The saved "camera-shake" switches it off.
class CameraShake : public engine::Behaviour {
public:
    // Set on creation.
    static inline engine::Ref<CameraShake> instance;

    float duration = 0.35f;   // seconds a full-strength shake lasts
    float amplitude = 0.04f;  // the largest jolt, as a share of the camera's half-height
    float frequency = 16.0f;  // swings per second
    // Whose zoom scales the jolt, so it reads the same close up and wide; the camera on this
    // object when unset.
    engine::Ref<engine::Camera> cam;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Awake() override;
    void LateUpdate() override;

    // A shake of strength 0..1 (clamped), unless a stronger one still has more to give or the
    // saved setting is off.
    void Shake(float strength);
    bool IsShaking() const { return strengthLeft > 0.0f; }
    // The saved setting: true unless "camera-shake" holds something other than 1.
    static bool IsEnabled();

private:
    float strengthLeft = 0.0f;  // the envelope: strength at the start, down to 0 at the end
    float strength = 0.0f;
    float elapsed = 0.0f;
};

}  // namespace game
