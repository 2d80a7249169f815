#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

// Plays a video held in memory picture by picture on real time (slow motion does not touch it):
// every frame it decodes the pictures whose time has come and shows the last one in Frame(). An
// interface image or a sprite draws that texture. The sound of the video is not played.
class VideoPlayer : public Behaviour {
public:
    bool loop = true;

    static void Describe(FieldBuilder<Component>& f) { f.Field("loop", &VideoPlayer::loop); }

    // The video to play; false (logged) when it cannot be decoded, which leaves the player empty.
    bool SetVideo(std::string bytes);
    bool HasVideo() const { return decoder.IsOpen(); }
    // From the first picture; nothing without a video.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    int Width() const { return decoder.Width(); }
    int Height() const { return decoder.Height(); }

    // The picture shown, or null before the first one.
    const std::shared_ptr<Texture>& Frame() const { return frame; }
    // Counts the pictures shown since Play.
    std::uint64_t FramesShown() const { return framesShown; }

    void Update() override;

private:
    // No more than this many pictures are decoded in one frame; a late player skips ahead.
    static constexpr int maxDecodesPerFrame = 4;
    bool ShowNext();
    // A picture's time on screen before any second one is seen.
    static constexpr double firstInterval = 1.0 / 30.0;

    VideoDecoder decoder;
    std::shared_ptr<Texture> frame;
    std::vector<std::uint32_t> pixels;
    double clock = 0.0;
    double nextTime = 0.0;
    double lastTime = 0.0;
    double lastInterval = 0.0;
    bool havePending = false;
    bool playing = false;
    std::uint64_t framesShown = 0;
};

}  // namespace engine
