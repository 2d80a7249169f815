#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ClassRegistry.h"

namespace engine {

// Plays clips on its object. What plays is kept on the source's own clock in game time (a clip
// lasts its length over the pitch), so IsPlaying reads the same with a sound device, without one
// and headless; a pause of the engine holds it. Changes to the fields reach the sound device at
// the end of the frame. Sources stop when their object is deactivated or destroyed, and only an
// active and enabled source starts playing.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // speed and height of the sound; 2 plays twice as fast
    bool loop = false;
    bool mute = false;         // silent, but the clip goes on playing
    bool playOnAwake = false;  // start `clip` whenever the source becomes active

    static void Describe(FieldBuilder<Component>& f) {
        f.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("mute", &AudioSource::mute)
            .Field("playOnAwake", &AudioSource::playOnAwake);
    }

    ~AudioSource() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts `clip` from its beginning (again, when it already plays).
    void Play();
    // Plays a clip once beside whatever the source plays, at volume times volumeScale; several
    // may overlap. Stop ends them too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    // Holds what plays where it is, silent on the device, until UnPause carries it on from there.
    // Play and PlayOneShot carry on the held sounds too. A paused source is still playing.
    void Pause();
    void UnPause();
    bool IsPaused() const { return paused; }
    // True while `clip` or a one-shot is still playing.
    bool IsPlaying() const;
    // Seconds into `clip` (0 when it does not play).
    float Time() const;

    // Advances the clock, ends what has played out and sends changed fields to the device. The
    // audio system calls it at the end of every frame.
    void Refresh();

private:
    struct Playing {
        std::shared_ptr<AudioClip> clip;
        VoiceId voice = 0;
        double position = 0.0;  // seconds into the clip
        float volumeScale = 1.0f;
        VoiceSettings sent;
    };
    AudioBackend* Device() const;
    double Now() const;
    double Rate() const;
    VoiceSettings SettingsFor(const Playing& p, bool looping) const;
    bool Ended(const Playing& p, bool looping, double extra) const;
    void Advance();
    void Release(Playing& p);
    bool CanStart();

    std::optional<Playing> main;
    std::vector<Playing> oneShots;
    double lastTime = 0.0;
    bool warnedInactive = false;
    bool paused = false;
};

}  // namespace engine
