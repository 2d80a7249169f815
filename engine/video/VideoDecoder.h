#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decodes the pictures of a video held whole in memory (any container and codec FFmpeg reads),
// one frame at a time, as RGBA pixels (0xAABBGGRR words, rows from the top). Sound tracks are
// skipped.
class VideoDecoder {
public:
    // The largest picture side decoded; a larger video is refused.
    static constexpr int maxSide = 4096;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False, with the reason in `fault`, when the bytes hold no video stream that can be decoded.
    bool Open(std::string bytes, std::string& fault);
    bool IsOpen() const;
    int Width() const;
    int Height() const;

    // The next picture and its time in seconds from the start; false at the end of the video or
    // when it cannot be decoded further.
    bool NextFrame(std::vector<std::uint32_t>& pixels, double& seconds);
    // Back to the first picture.
    bool Rewind();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
