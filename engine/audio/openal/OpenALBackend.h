#pragma once

#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip (shared by all its
// voices and freed once the clip is gone). Sources are not placed in space: the game's sounds
// are heard the same wherever they come from.
class OpenALBackend final : public AudioBackend {
public:
    // The default device, or null when there is none (or it will not give a context).
    static std::unique_ptr<OpenALBackend> Open();
    ~OpenALBackend() override;

    const char* Name() const override { return "openal"; }
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings,
                  float offsetSeconds) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(bool paused) override;
    int VoiceCount() const override { return static_cast<int>(voices.size()); }
    void Collect() override;

private:
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<AudioClip> clip;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned buffer = 0;
    };
    OpenALBackend(void* device, void* context);
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void Apply(unsigned source, const VoiceSettings& settings);

    void* device = nullptr;
    void* context = nullptr;
    std::map<VoiceId, Voice> voices;
    std::map<const AudioClip*, Buffer> buffers;
    VoiceId next = 1;
    bool paused = false;
};

}  // namespace engine
