/*
 * Plays clips through OpenAL, with one source per voice and one buffer per clip, shared by the
 * voices that play it. Start finds or uploads the clip's buffer and sets up a source; Update and
 * Stop look the source up by voice id and ignore ids they don't know. Voices hold their clip,
 * while the buffer cache only watches it, so Collect can free a buffer once its clip is gone. The
 * AL calls need the context that Open makes current.
 */
#include "engine/audio/openal/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

ALCdevice* Device(void* d) {
    return static_cast<ALCdevice*>(d);
}
ALCcontext* Context(void* c) {
    return static_cast<ALCcontext*>(c);
}

// OpenAL takes pitches above 0 only; a source at pitch 0 is held nearly still instead.
float DevicePitch(float pitch) {
    // The sign is dropped and the result kept in range: 0 becomes 0.001, -2 becomes 2 and 20
    // becomes 16.
    return std::clamp(std::abs(pitch), 0.001f, 16.0f);
}

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        // A context may exist that could not be made current; it has to go before its device is
        // closed.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context));
}

OpenALBackend::OpenALBackend(void* d, void* c) : device(d), context(c) {}

OpenALBackend::~OpenALBackend() {
    // Sources go first, because OpenAL refuses to delete a buffer that is still attached to one.
    // The context is then released as current before it is destroyed, and the device closes last.
    for (auto& [id, voice] : voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    voices.clear();
    for (auto& [clip, b] : buffers)
        alDeleteBuffers(1, &b.buffer);
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context));
    alcCloseDevice(Device(device));
}

unsigned OpenALBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    // The cache is keyed by the clip's address, which may be reused after a clip is freed, so a
    // hit counts only while the watched clip is alive.
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
        if (!it->second.clip.expired()) return it->second.buffer;
        // A clip that is gone left its buffer under an address a new clip now has.
        alDeleteBuffers(1, &it->second.buffer);
        buffers.erase(it);
    }
    // OpenAL keeps an error until it is read. Reading it here clears older ones, so the checks
    // below concern only this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip->Samples();
    // The size is in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes. OpenAL copies the
    // data.
    alBufferData(buffer, format, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers[clip.get()] = Buffer{clip, buffer};
    return buffer;
}

void OpenALBackend::Apply(unsigned source, const VoiceSettings& settings) {
    alSourcef(source, AL_GAIN, std::max(settings.gain, 0.0f));
    alSourcef(source, AL_PITCH, DevicePitch(settings.pitch));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

VoiceId OpenALBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings,
                             float offsetSeconds) {
    // An empty clip gets no voice; the caller's own clock deals with its end.
    if (!clip || clip->Frames() == 0) return 0;
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // A position of zero relative to the listener keeps mono clips centred and free of distance
    // fading.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, settings);
    // An offset outside the clip is ignored and the sound starts from its beginning.
    if (offsetSeconds > 0.0f && offsetSeconds < clip->Length()) {
        alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
    }
    alSourcePlay(source);
    // Started and then paused, so that the source is in the paused state SetPaused looks for when
    // it resumes.
    if (paused) alSourcePause(source);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return 0;
    }
    const VoiceId id = next++;
    // Holding the clip keeps its buffer from being collected while the voice exists.
    voices[id] = Voice{source, clip};
    return id;
}

void OpenALBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it != voices.end()) Apply(it->second.source, settings);
}

void OpenALBackend::Stop(VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices.erase(it);
}

void OpenALBackend::SetPaused(bool value) {
    // The audio system repeats the pause state every frame, so an unchanged one returns before
    // touching the sources.
    if (paused == value) return;
    paused = value;
    for (auto& [id, voice] : voices) {
        // Only playing sources are paused and only paused ones resumed; playing a source that had
        // already finished would start it again from the beginning.
        ALint state = 0;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (value && state == AL_PLAYING) alSourcePause(voice.source);
        if (!value && state == AL_PAUSED) alSourcePlay(voice.source);
    }
}

void OpenALBackend::Collect() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        const bool inUse = std::any_of(voices.begin(), voices.end(), [&](const auto& v) {
            return v.second.clip.get() == it->first;
        });
        // Both must hold: no one owns the clip any more, and no voice has its buffer attached.
        if (it->second.clip.expired() && !inUse) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
