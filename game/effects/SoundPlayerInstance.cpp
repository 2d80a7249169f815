#include "game/effects/SoundPlayerInstance.h"

#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "game/effects/PoolReturn.h"

namespace game {

void SoundPlaySettings::Describe(engine::FieldBuilder<SoundPlaySettings>& f) {
    f.Field("volume", &SoundPlaySettings::volume).Field("pitch", &SoundPlaySettings::pitch);
}

void SoundPlayerInstance::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("audioSource", &SoundPlayerInstance::audioSource);
}

void SoundPlayerInstance::PlaySoundOnce(const std::shared_ptr<engine::AudioClip>& clip,
                                        const SoundPlaySettings& s) {
    if (!audioSource || !clip) {
        Push();
        return;
    }
    audioSource->loop = false;
    audioSource->volume = s.volume;
    audioSource->pitch = s.pitch;
    audioSource->PlayOneShot(clip);
    // The source plays at the pitch's size whatever its sign; a pitch of (nearly) nothing would
    // keep the player out of the pool for good, so it is held for the clip's own length then.
    const float rate =
        std::isfinite(s.pitch) && std::abs(s.pitch) > 0.01f ? std::abs(s.pitch) : 1.0f;
    ReturnToPoolAfter(*this, clip->Length() / rate + 0.5f);
}

void SoundPlayerInstance::PlaySoundLoop(const std::shared_ptr<engine::AudioClip>& clip,
                                        const SoundPlaySettings& s) {
    if (!audioSource) return;
    audioSource->loop = true;
    audioSource->volume = s.volume;
    audioSource->pitch = s.pitch;
    audioSource->clip = clip;
    audioSource->Play();
}

WRECKWAY_REGISTER_COMPONENT(SoundPlayerInstance)

}  // namespace game
