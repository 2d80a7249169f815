/*
 * Each playing sound carries its own position in game seconds, and the device voice beside it is
 * only an output that may be missing. Advance moves every position by the time since lastTime, so
 * play, pause and resume call it before they change what runs. Refresh then sends the device only
 * settings that differ from those last sent. Queries add the time not yet counted without moving
 * the clock, so they are right between refreshes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::~AudioSource() = default;

AudioBackend* AudioSource::Device() const {
    Engine* engine = Engine::CurrentOrNull();
    AudioSystem* system = engine ? engine->FindSystem<AudioSystem>() : nullptr;
    return system ? &system->Backend() : nullptr;
}

double AudioSource::Now() const {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetTime().gameTime : 0.0;
}

// Clip seconds per game second. A negative pitch counts by its size, a non-finite one as 1, and at
// 0 the position stands still, so the sound does not end.
double AudioSource::Rate() const {
    return std::isfinite(pitch) ? std::abs(pitch) : 1.0;
}

VoiceSettings AudioSource::SettingsFor(const Playing& p, bool looping) const {
    // A non-finite volume gives silence. Only volume is capped at 1: a volumeScale of 2 at volume
    // 0.8 gives a gain of 1.6.
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    VoiceSettings s;
    s.gain = mute ? 0.0f : v * std::max(p.volumeScale, 0.0f);
    s.pitch = static_cast<float>(Rate());
    s.loop = looping;
    return s;
}

bool AudioSource::Ended(const Playing& p, bool looping, double extra) const {
    if (looping) return false;
    return p.position + extra >= p.clip->Length();
}

void AudioSource::Awake() {
    Engine::Current().GetSystem<AudioSystem>().Add(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanStart() {
    if (IsActiveAndEnabled()) return true;
    if (!warnedInactive) {
        warnedInactive = true;
        Log::Warningf("Audio source on \"{}\" is not active and does not play",
                      GetGameObject().GetName());
    }
    return false;
}

void AudioSource::Advance() {
    const double now = Now();
    // A clock that went back counts as no time. At pitch 2, half a game second moves a sound by
    // one clip second.
    const double step = paused ? 0.0 : std::max(now - lastTime, 0.0) * Rate();
    lastTime = now;
    if (main) {
        main->position += step;
        const double length = main->clip->Length();
        // A 3 second loop at 3.5 wraps to 0.5. The length check keeps fmod from dividing by zero,
        // so an empty looping clip ends here instead.
        if (loop && length > 0.0) {
            main->position = std::fmod(main->position, length);
        } else if (Ended(*main, false, 0.0)) {
            Release(*main);
            main.reset();
        }
    }
    for (Playing& p : oneShots)
        p.position += step;
    std::erase_if(oneShots, [this](Playing& p) {
        if (!Ended(p, false, 0.0)) return false;
        Release(p);
        return true;
    });
}

void AudioSource::Release(Playing& p) {
    // Voice 0 means nothing is on the device, which makes a second release harmless.
    if (p.voice == 0) return;
    if (AudioBackend* device = Device()) device->Stop(p.voice);
    p.voice = 0;
}

void AudioSource::Pause() {
    if (paused) return;
    // Counts the time up to now while the sounds still run; once paused is set the step would be
    // 0.
    Advance();
    paused = true;
    if (main) Release(*main);
    for (Playing& p : oneShots)
        Release(p);
}

void AudioSource::UnPause() {
    if (!paused) return;
    // Still paused here, so this only moves lastTime to now and the held time is not added to the
    // positions.
    Advance();
    paused = false;
    AudioBackend* device = Device();
    if (device == nullptr) return;
    auto resume = [&](Playing& p, bool looping) {
        p.sent = SettingsFor(p, looping);
        p.voice = device->Start(p.clip, p.sent, static_cast<float>(p.position));
    };
    if (main) resume(*main, loop);
    for (Playing& p : oneShots)
        resume(p, false);
}

void AudioSource::Play() {
    if (!clip || !CanStart()) return;
    UnPause();
    // Brings lastTime up to now, so the new sound, starting at 0, is not charged for time before
    // it began.
    Advance();
    if (main) Release(*main);
    main = Playing{clip};
    main->sent = SettingsFor(*main, loop);
    main->voice =
        Engine::Current().GetSystem<AudioSystem>().Backend().Start(clip, main->sent, 0.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !CanStart()) return;
    UnPause();
    Advance();
    Playing p{std::move(oneShot)};
    p.volumeScale = std::isfinite(volumeScale) ? volumeScale : 0.0f;
    p.sent = SettingsFor(p, false);
    p.voice = Engine::Current().GetSystem<AudioSystem>().Backend().Start(p.clip, p.sent, 0.0f);
    oneShots.push_back(std::move(p));
}

void AudioSource::Stop() {
    paused = false;
    if (main) Release(*main);
    main.reset();
    for (Playing& p : oneShots)
        Release(p);
    oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    const double extra = paused ? 0.0 : std::max(Now() - lastTime, 0.0) * Rate();
    if (main && !Ended(*main, loop, extra)) return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [&](const Playing& p) { return !Ended(p, false, extra); });
}

float AudioSource::Time() const {
    if (!main) return 0.0f;
    const double length = main->clip->Length();
    double t = main->position + (paused ? 0.0 : std::max(Now() - lastTime, 0.0) * Rate());
    if (loop && length > 0.0) t = std::fmod(t, length);
    // A clip that has run out stays in main until the next Advance, and reads 0 meanwhile.
    if (t >= length) return 0.0f;
    return static_cast<float>(t);
}

void AudioSource::Refresh() {
    Advance();
    AudioBackend* device = Device();
    if (device == nullptr) return;
    auto sync = [&](Playing& p, bool looping) {
        const VoiceSettings wanted = SettingsFor(p, looping);
        // Paused or refused sounds have voice 0 and are skipped.
        if (p.voice != 0 && !(wanted == p.sent)) device->Update(p.voice, wanted);
        p.sent = wanted;
    };
    if (main) sync(*main, loop);
    for (Playing& p : oneShots)
        sync(p, false);
}

WRECKWAY_REGISTER_COMPONENT(AudioSource)

}  // namespace engine
