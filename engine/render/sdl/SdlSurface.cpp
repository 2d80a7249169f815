/*
 * Wraps an SDL surface as a texture's pixels, so the surface is freed when its TexturePixels is
 * destroyed.
 */
#include "engine/render/sdl/SdlSurface.h"

#include <SDL2/SDL.h>

namespace engine {

TexturePixels::~TexturePixels() {
    if (surface != nullptr) SDL_FreeSurface(surface);
}

std::shared_ptr<Texture> TextureFromSurface(SDL_Surface* source, std::string name) {
    if (source == nullptr) return nullptr;
    SDL_Surface* rgba = source;
    if (source->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
        // The source is consumed even when the conversion fails, so the caller must not use or
        // free it afterwards.
        SDL_FreeSurface(source);
        if (rgba == nullptr) return nullptr;
    }
    auto pixels = std::make_unique<TexturePixels>();
    pixels->surface = rgba;
    return Texture::Adopt(std::move(pixels), rgba->w, rgba->h, std::move(name));
}

}  // namespace engine
