#include "engine/video/ClipRecorder.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderDevice.h"

namespace engine {

ClipRecorder::ClipRecorder() = default;
ClipRecorder::~ClipRecorder() = default;

bool ClipRecorder::Open(const std::string& path, int w, int h, int framesPerSecond) {
    width = w;
    height = h;
    fault.clear();
    device = SdlRenderDevice::CreateOffscreen(w, h);
    if (!device) {
        fault = "clip " + path + ": no off-screen renderer";
        return false;
    }
    pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return encoder.Open(path, w, h, framesPerSecond);
}

bool ClipRecorder::Capture(Engine& engine) {
    if (!device) return false;
    engine.GetSystem<Renderer>().DrawFrame(*device);
    SDL_RenderFlush(device->Renderer());
    SDL_Surface* surface = device->Surface();
    // The encoder takes red, green, blue, alpha in memory order, whatever the surface holds.
    if (SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0) {
        fault = std::string("a frame cannot be read: ") + SDL_GetError();
        return false;
    }
    return encoder.AddFrame(pixels.data(), width * 4);
}

bool ClipRecorder::Close() {
    device.reset();
    return encoder.Close();
}

}  // namespace engine
