/*
 * Gives each clip a new voice number and records it as started; a null clip gets 0, meaning no
 * voice.
 */
#include "engine/audio/null/NullAudioBackend.h"

namespace engine {

VoiceId NullAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings&,
                                float) {
    if (!clip) return 0;
    const VoiceId id = next++;
    voices.insert(id);
    return id;
}

}  // namespace engine
