#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string>

#include "engine/render/Screenshot.h"
#include "tests/engine/platform/TempFolder.h"

namespace rendertest {

// A picture file read back as RGBA pixels, top row first; null when it cannot be read. The
// caller frees it.
inline SDL_Surface* LoadImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return image;
}

// The engine's current frame as its screenshot shows it: written as a PNG to a folder of its own,
// read back and removed. Null when it cannot be drawn, written or read; the caller frees it.
inline SDL_Surface* CaptureImage(engine::Engine& engine, int width = 1280, int height = 720) {
    const engine::testing::TempFolder folder;
    const std::string path = folder.File("screenshot.png");
    if (!engine::CaptureScreenshot(engine, path, width, height)) return nullptr;
    return LoadImage(path);
}

}  // namespace rendertest
