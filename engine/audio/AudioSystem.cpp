/*
 * Chooses the sound backend and drives it and the sources once a frame. BeginFrame passes on the
 * engine's pause state; EndFrame drops sources that are gone, refreshes the rest and lets the
 * backend free what it no longer needs.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/openal/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend> OpenDefaultBackend() {
    const char* choice = std::getenv("WRECKWAY_AUDIO");
    // Checked first, so asking for "null" never opens a sound device.
    if (choice != nullptr && std::string_view(choice) == "null") {
        return std::make_unique<NullAudioBackend>();
    }
    if (auto device = OpenALBackend::Open()) return device;
    Log::Info("No sound device: the game plays without sound");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace

AudioSystem::AudioSystem() : backend(OpenDefaultBackend()) {}

// A null argument becomes the null backend, so Backend() has an object to return.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> b)
    : backend(b ? std::move(b) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::IsSilent() const {
    return dynamic_cast<NullAudioBackend*>(backend.get());
}

void AudioSystem::Add(AudioSource& source) {
    for (const auto& s : sources) {
        // A source listed twice would be refreshed twice a frame.
        if (s.Get() == &source) return;
    }
    sources.emplace_back(&source);
}

void AudioSystem::BeginFrame() {
    if (Engine* engine = Engine::CurrentOrNull()) backend->SetPaused(engine->IsPaused());
}

void AudioSystem::EndFrame() {
    // The references do not keep sources alive; one whose source was destroyed tests false and is
    // removed here.
    std::erase_if(sources, [](const Ref<AudioSource>& s) { return !s; });
    for (size_t i = 0; i < sources.size(); ++i) {
        if (AudioSource* s = sources[i].Get()) s->Refresh();
    }
    // Comes after the refreshes because they stop voices that have played out, which may free the
    // last use of a buffer.
    backend->Collect();
}

void AudioSystem::OnPause(bool paused) {
    backend->SetPaused(paused);
}

}  // namespace engine
