#include "game/camera/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "game/services/PrefKeys.h"

namespace game {

void CameraShake::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("duration", &CameraShake::duration)
        .Field("amplitude", &CameraShake::amplitude)
        .Field("frequency", &CameraShake::frequency)
        .Field("cam", &CameraShake::cam);
}

void CameraShake::Awake() {
    instance.Reset(this);
    if (!cam) cam.Reset(GetComponent<engine::Camera>());
}

bool CameraShake::IsEnabled() {
    return engine::Preferences::GetInt(PrefKeys::cameraShake, PrefKeys::cameraShakeDefault) == 1;
}

void CameraShake::Shake(float s) {
    if (!IsEnabled() || !(duration > 0.0f)) return;
    const float asked = std::clamp(s, 0.0f, 1.0f);
    if (asked <= strengthLeft) return;
    strength = asked;
    strengthLeft = asked;
    elapsed = 0.0f;
}

void CameraShake::LateUpdate() {
    if (strengthLeft <= 0.0f) return;
    elapsed += engine::Time::UnscaledDeltaTime();
    // A full shake lasts `duration`; a weaker one dies out sooner. The envelope falls off as a
    // square, so the first swing is the hardest.
    const float life = duration * std::max(strength, 0.3f);
    const float left = std::max(0.0f, 1.0f - elapsed / life);
    strengthLeft = left > 0.0f ? strength * left : 0.0f;
    engine::Vector3 jolt(0.0f);
    if (strengthLeft > 0.0f) {
        const float size = cam ? cam->orthographicSize : 1.0f;
        // Two swings out of step draw a jitter that never repeats a straight line; together they
        // reach at most `reach` from the rig.
        const float reach = amplitude * size * strength * left * left;
        const float phase = 2.0f * std::numbers::pi_v<float> * frequency * elapsed;
        jolt = engine::Vector3(std::sin(phase), std::sin(1.37f * phase + 1.1f), 0.0f) *
               (reach / std::numbers::sqrt2_v<float>);
    }
    GetTransform().SetLocalPosition(jolt);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::CameraShake, "CameraShake")
