/*
 * Renders one frame into the SDL surface held by a temporary offscreen device, then saves that
 * surface as a PNG.
 */
#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderDevice.h"

namespace engine {

bool CaptureScreenshot(Engine& engine, const std::string& pngPath, int width, int height) {
    auto device = SdlRenderDevice::CreateOffscreen(width, height);
    if (!device) {
        Log::Errorf("Screenshot \"{}\" couldn't be taken", pngPath);
        return false;
    }
    engine.GetSystem<Renderer>().DrawFrame(*device);
    // SDL may batch draw calls, so the queued ones must be carried out before the surface's pixels
    // are read.
    SDL_RenderFlush(device->Renderer());
    if (IMG_SavePNG(device->Surface(), pngPath.c_str()) != 0) {
        Log::Errorf("Screenshot \"{}\" couldn't be written: {}", pngPath, IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
