#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/video/ClipEncoder.h"

namespace engine {

class Engine;
class SdlRenderDevice;

// Films an engine's frames into a clip: each capture draws the current frame (world and
// interface) off screen with SDL's software renderer, as a screenshot is drawn, and hands it to
// the encoder.
class ClipRecorder {
public:
    ClipRecorder();
    ~ClipRecorder();
    ClipRecorder(const ClipRecorder&) = delete;
    ClipRecorder& operator=(const ClipRecorder&) = delete;

    bool Open(const std::string& path, int width = 1280, int height = 720,
              int framesPerSecond = 30);
    bool Capture(Engine& engine);
    bool Close();
    int Frames() const { return encoder.FramesWritten(); }
    const std::string& Fault() const { return fault.empty() ? encoder.Fault() : fault; }

private:
    ClipEncoder encoder;
    std::unique_ptr<SdlRenderDevice> device;
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    std::string fault;
};

}  // namespace engine
