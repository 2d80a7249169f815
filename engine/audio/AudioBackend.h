#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// A sound playing on the device: one clip from an offset, at a gain and pitch, looping or not.
using VoiceId = std::uint32_t;

struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

// What the audio system needs of a sound device. Sources keep their own clock of what plays, so
// a backend only makes noise: the null backend (null/NullAudioBackend.h) makes none and the game
// behaves the same; OpenAL Soft is in openal/.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // A new voice for the clip, or 0 when the device cannot take one.
    virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings,
                          float offsetSeconds) = 0;
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // The application went to the background, or came back.
    virtual void SetPaused(bool paused) = 0;
    // Voices started and not yet stopped.
    virtual int VoiceCount() const = 0;
    // Once a frame: frees what no voice and no clip needs any more.
    virtual void Collect() {}
};

}  // namespace engine
