#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

// A texture's pixels as SDL keeps them: an RGBA32 surface, freed with the texture.
struct TexturePixels {
    SDL_Surface* surface = nullptr;
    ~TexturePixels();
};

// A texture that takes ownership of the surface (converted to RGBA when it is in another format).
// Null when the surface is null or cannot be converted.
std::shared_ptr<Texture> TextureFromSurface(SDL_Surface* surface, std::string name = {});

// The SDL surface holding a texture's pixels.
inline SDL_Surface* SurfaceOf(const Texture& texture) {
    return texture.Pixels() != nullptr ? texture.Pixels()->surface : nullptr;
}

}  // namespace engine
