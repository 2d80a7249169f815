#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

namespace video_detail {
struct EncoderImpl;
}

// Writes a video file: H.264 in an MP4 container, frames given one by one as 32-bit RGBA pixels
// (byte order red, green, blue, alpha) at a fixed rate (FFmpeg's libavformat, libavcodec and
// libswscale underneath). The file is written under a temporary name and renamed over the path
// once it is whole, so a clip cut short leaves no half file behind.
class ClipEncoder {
public:
    ClipEncoder();
    ~ClipEncoder();
    ClipEncoder(const ClipEncoder&) = delete;
    ClipEncoder& operator=(const ClipEncoder&) = delete;

    // Starts the file; false with the fault when it cannot be made (no H.264 encoder, a folder
    // that cannot be written). Width and height must be even.
    bool Open(const std::string& path, int width, int height, int framesPerSecond);
    // One frame of width x height pixels, rows `pitch` bytes apart, top row first.
    bool AddFrame(const std::uint8_t* rgba, int pitch);
    // Flushes the encoder, finishes the container and puts the file in place; false with the
    // fault when it could not be finished (the partial file is removed).
    bool Close();
    int FramesWritten() const { return frames; }
    const std::string& Fault() const { return fault; }

private:
    bool Fail(std::string what);

    std::unique_ptr<video_detail::EncoderImpl> impl;
    std::string path;
    std::string fault;
    int frames = 0;
};

// What a video file holds, read back with the same libraries (what ffprobe would say).
struct ClipInfo {
    bool readable = false;
    std::string codec;      // "h264"
    std::string container;  // "mov,mp4,m4a,3gp,3g2,mj2" for MP4
    int width = 0;
    int height = 0;
    double framesPerSecond = 0.0;
    double durationSeconds = 0.0;
    long frames = 0;  // decoded
    std::string fault;
};
// Probes and decodes the whole file; `firstFrameRgba`, when given, receives a frame from its
// middle as RGBA pixels, width x height x 4 bytes.
ClipInfo ProbeClip(const std::string& path, std::string* middleFrameRgba = nullptr);

}  // namespace engine
