#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/ClipEncoder.h"

namespace engine {

class Engine;
class SdlRenderDevice;

// Films an engine's frames into a clip: each capture draws the current frame (world and
// interface) off screen with SDL's software renderer, as a screenshot is drawn, and hands its
// pixels to the encoder, which works on a thread of its own (it touches nothing of the engine), a
// few frames behind, while the game goes on.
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
    // Frames handed over so far.
    int Frames() const { return captured; }
    // Why the clip failed; read after Close.
    const std::string& Fault() const { return fault.empty() ? encoder.Fault() : fault; }

private:
    // Frames drawn and not yet encoded, at most this many (each is 3.7 MB at 720p).
    static constexpr std::size_t queued = 6;
    void Encode();
    void StopWorker();

    ClipEncoder encoder;
    std::unique_ptr<SdlRenderDevice> device;
    int width = 0;
    int height = 0;
    std::string fault;

    std::thread worker;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<unsigned char>> waiting;  // guarded by lock
    std::vector<std::vector<unsigned char>> spare;   // guarded by lock
    bool closing = false;                            // guarded by lock
    bool encoderFailed = false;                      // guarded by lock
    int captured = 0;
};

}  // namespace engine
