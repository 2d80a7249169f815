#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "game/core/ScenePoolObject.h"

namespace game {

// How loud and how high a requested sound plays.
struct SoundPlaySettings {
    float volume = 1.0f;
    float pitch = 1.0f;

    SoundPlaySettings() = default;
    SoundPlaySettings(float volumeValue, float pitchValue)
        : volume(volumeValue), pitch(pitchValue) {}

    static void Describe(engine::FieldBuilder<SoundPlaySettings>& f);
};

// A pooled speaker: plays one requested sound and goes back to the pool when it has finished.
class SoundPlayerInstance : public ScenePoolObject {
public:
    engine::Ref<engine::AudioSource> audioSource;
    // The name of the sound it was last asked to play.
    std::string soundName;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    // Plays the clip once and returns the player to the pool half a second after the clip ends
    // (its length stretched by the pitch).
    void PlaySoundOnce(const std::shared_ptr<engine::AudioClip>& clip, const SoundPlaySettings& s);
    // Loops the clip until whoever asked for it stops it; the player stays out of the pool.
    void PlaySoundLoop(const std::shared_ptr<engine::AudioClip>& clip, const SoundPlaySettings& s);
};

}  // namespace game
