/*
 * Shows decoded pictures as textures when a running clock reaches their times. Update advances the
 * clock and calls ShowNext, which decodes one picture ahead and holds it in pixels until it is
 * due. SetVideo stops playback, so Play must follow it; Stop leaves the last texture in frame.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

bool VideoPlayer::SetVideo(std::string bytes) {
    Stop();
    frame.reset();
    std::string fault;
    if (!decoder.Open(std::move(bytes), fault)) {
        Log::Errorf("The video could not be played: {}", fault);
        return false;
    }
    return true;
}

void VideoPlayer::Play() {
    if (!decoder.IsOpen()) return;
    decoder.Rewind();
    clock = 0.0;
    nextTime = 0.0;
    lastTime = 0.0;
    lastInterval = firstInterval;
    framesShown = 0;
    havePending = false;
    playing = true;
    ShowNext();
}

void VideoPlayer::Stop() {
    playing = false;
    havePending = false;
}

bool VideoPlayer::ShowNext() {
    // The picture decoded last frame ahead of its time goes up first.
    if (!havePending) {
        double seconds = 0.0;
        if (!decoder.NextFrame(pixels, seconds)) {
            // With the last picture at 0.9 and an interval of 0.1, looping to 0 takes 1.0 off the
            // clock: 0.92 becomes -0.08, so the first picture waits 0.08 seconds.
            if (!loop || !decoder.Rewind() || !decoder.NextFrame(pixels, seconds)) {
                playing = false;
                return false;
            }
            // The last picture keeps its time on screen before the first comes again.
            clock -= lastTime + lastInterval - seconds;
        }
        // After a loop the time drops back, so the previous interval stands.
        if (seconds > nextTime) lastInterval = seconds - nextTime;
        lastTime = seconds;
        nextTime = seconds;
        havePending = true;
    }
    if (nextTime > clock) return false;
    frame = Texture::FromPixels(decoder.Width(), decoder.Height(), pixels, "video");
    havePending = false;
    ++framesShown;
    return true;
}

void VideoPlayer::Update() {
    if (!playing) return;
    clock += Time::UnscaledDeltaTime();
    for (int i = 0; i < maxDecodesPerFrame && playing; ++i) {
        if (!ShowNext()) break;
    }
}

WRECKWAY_REGISTER_COMPONENT(VideoPlayer)

}  // namespace engine
