#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;

// The engine's sound service: owns the backend and keeps the sources' voices in step with their
// fields at the end of every frame. Made by default with the sound device; when there is none
// (or WRECKWAY_AUDIO is "null") it plays silently through the null backend and says so once in
// the log. Headless runs install the null backend themselves.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& Backend() { return *backend; }
    bool IsSilent() const;

    void Add(AudioSource& source);
    // Follows the engine's pause even when the system came after it.
    void BeginFrame() override;
    void EndFrame() override;
    // Sound stops with the clock when the application goes to the background.
    void OnPause(bool paused) override;

private:
    std::unique_ptr<AudioBackend> backend;
    std::vector<Ref<AudioSource>> sources;
};

}  // namespace engine
