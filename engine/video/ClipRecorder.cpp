/*
 * Films an engine by drawing frames off screen on the caller's thread and encoding them on a
 * worker. Capture takes a used buffer from spare, fills it and queues it in waiting; Encode takes
 * it out, encodes it and returns it to spare. One condition variable serves both directions, a
 * full queue and an empty one. Close must stop the worker before it touches the encoder.
 */
#include "engine/video/ClipRecorder.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderDevice.h"

namespace engine {

ClipRecorder::ClipRecorder() = default;

ClipRecorder::~ClipRecorder() {
    StopWorker();
}

bool ClipRecorder::Open(const std::string& path, int w, int h, int framesPerSecond) {
    width = w;
    height = h;
    fault.clear();
    captured = 0;
    device = SdlRenderDevice::CreateOffscreen(w, h);
    if (!device) {
        fault = "clip " + path + ": no off-screen renderer";
        return false;
    }
    // No fault is set here: Fault falls back to the encoder's own text.
    if (!encoder.Open(path, w, h, framesPerSecond)) return false;
    closing = false;
    encoderFailed = false;
    worker = std::thread([this] { Encode(); });
    return true;
}

void ClipRecorder::Encode() {
    for (;;) {
        std::vector<unsigned char> frame;
        {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [this] { return closing || !waiting.empty(); });
            // Empty after the wait means closing, so queued frames are still encoded before the
            // worker ends.
            if (waiting.empty()) return;
            frame = std::move(waiting.front());
            waiting.pop_front();
        }
        changed.notify_all();
        // Runs without the lock, so Capture can queue meanwhile.
        const bool added = encoder.AddFrame(frame.data(), width * 4);
        std::lock_guard<std::mutex> held(lock);
        spare.push_back(std::move(frame));
        if (!added) {
            encoderFailed = true;
            waiting.clear();
            // Wakes a Capture that is waiting for room.
            changed.notify_all();
            return;
        }
    }
}

bool ClipRecorder::Capture(Engine& engine) {
    if (!device) return false;
    std::vector<unsigned char> frame;
    {
        std::unique_lock<std::mutex> held(lock);
        // With one capturing thread at most seven buffers exist: five waiting, one being encoded,
        // one being filled.
        changed.wait(held, [this] { return encoderFailed || waiting.size() < queued; });
        if (encoderFailed) return false;
        if (!spare.empty()) {
            frame = std::move(spare.back());
            spare.pop_back();
        }
    }
    frame.resize(static_cast<std::size_t>(width) * height * 4);
    engine.GetSystem<Renderer>().DrawFrame(*device);
    // SDL batches drawing; the surface is complete only after a flush.
    SDL_RenderFlush(device->Renderer());
    SDL_Surface* surface = device->Surface();
    // The encoder takes red, green, blue, alpha in memory order, whatever the surface holds.
    if (SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, frame.data(), width * 4) != 0) {
        fault = std::string("a frame cannot be read: ") + SDL_GetError();
        return false;
    }
    {
        std::lock_guard<std::mutex> held(lock);
        waiting.push_back(std::move(frame));
    }
    changed.notify_all();
    ++captured;
    return true;
}

void ClipRecorder::StopWorker() {
    {
        std::lock_guard<std::mutex> held(lock);
        closing = true;
    }
    changed.notify_all();
    // The check allows a second call, from the destructor after Close.
    if (worker.joinable()) worker.join();
}

bool ClipRecorder::Close() {
    StopWorker();
    device.reset();
    bool failed = false;
    {
        std::lock_guard<std::mutex> held(lock);
        failed = encoderFailed;
    }
    // On failure the encoder is not closed, so no clip is put in place.
    if (failed || !fault.empty()) return false;
    return encoder.Close();
}

}  // namespace engine
