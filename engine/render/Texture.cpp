#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstring>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/sdl/SdlSurface.h"

namespace engine {
namespace {

// Textures (for materials) load by content path from PNG or SVG files.
[[maybe_unused]] const bool registered =
    (Resources::RegisterLoader<Texture>(
         {".png", ".svg"}, [](const std::string& path) { return Texture::Load(path); }),
     true);

}  // namespace

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::Adopt(std::unique_ptr<TexturePixels> pixels, int width,
                                        int height, std::string name) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->pixels = std::move(pixels);
    texture->width = width;
    texture->height = height;
    texture->name = std::move(name);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height,
                                             const std::vector<std::uint32_t>& pixels,
                                             std::string name) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    for (int row = 0; row < height; ++row) {
        std::memcpy(static_cast<unsigned char*>(s->pixels) + row * s->pitch,
                    pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width),
                    static_cast<size_t>(width) * 4);
    }
    return TextureFromSurface(s, std::move(name));
}

std::shared_ptr<Texture> Texture::Load(const std::string& fullPath, float svgScale) {
    const std::optional<std::string> bytes = Files::Read(fullPath);
    if (!bytes) {
        Log::Errorf("Texture \"{}\" couldn't be read", fullPath);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = nullptr;
    const bool svg = fullPath.size() >= 4 && fullPath.compare(fullPath.size() - 4, 4, ".svg") == 0;
    if (svg && svgScale != 1.0f && svgScale > 0.0f && std::isfinite(svgScale)) {
        // Measure at the natural size first, then rasterise again at the larger one.
        SDL_Surface* natural = IMG_LoadSVG_RW(rw);
        if (natural != nullptr) {
            const int w = static_cast<int>(std::lround(natural->w * svgScale));
            const int h = static_cast<int>(std::lround(natural->h * svgScale));
            SDL_FreeSurface(natural);
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
        }
    } else {
        surface = svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (surface == nullptr) {
        Log::Errorf("Texture \"{}\" couldn't be decoded: {}", fullPath, IMG_GetError());
        return nullptr;
    }
    return TextureFromSurface(surface, fullPath);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = FromPixels(1, 1, {0xffffffffu}, "white");
    return white;
}

}  // namespace engine
