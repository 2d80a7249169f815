/*
 * Stands in for a sound device by tracking voice numbers only, so callers can start, stop and
 * count voices as usual.
 */
#pragma once

#include <memory>
#include <set>

#include "engine/audio/AudioBackend.h"

namespace engine {

// No sound device: voices are numbers and nothing is heard.
class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings,
                  float offsetSeconds) override;
    void Update(VoiceId, const VoiceSettings&) override {}
    void Stop(VoiceId voice) override { voices.erase(voice); }
    void SetPaused(bool value) override { paused = value; }
    // A voice leaves the set only through Stop, so one whose clip has run out still counts.
    int VoiceCount() const override { return static_cast<int>(voices.size()); }
    bool IsPaused() const { return paused; }

private:
    std::set<VoiceId> voices;
    // Starts at 1 because 0 means that no voice was started.
    VoiceId next = 1;
    bool paused = false;
};

}  // namespace engine
