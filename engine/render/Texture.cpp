/*
 * Turns image bytes, SVG source or raw pixel words into Texture objects, and rasterises extra
 * sizes of SVG art when they are asked for. The decoding paths all end in TextureFromSurface, and
 * the only construction of a Texture is in Adopt. Load also keeps an SVG's source, which LevelFor,
 * LevelMade and Level depend on; a texture without it behaves as its own single level. Separately,
 * the constructor and destructor keep a mutex-guarded table of living textures, which FindLiving
 * uses to check an address before turning it into a pointer.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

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

// An SVG drawn into exactly width × height pixels; null (logged) when it cannot be.
std::shared_ptr<Texture> RasteriseSvg(const std::string& svg, int width, int height,
                                      const std::string& name) {
    // The stream reads straight from svg's memory without copying it, so the string has to outlive
    // the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (surface == nullptr) {
        Log::Errorf("Texture \"{}\" couldn't be rasterised at {}x{}: {}", name, width, height,
                    IMG_GetError());
        return nullptr;
    }
    return TextureFromSurface(surface, name);
}

// The textures alive, by address, with their serials.
struct LivingTextures {
    std::mutex lock;
    // Keyed by the address as a plain integer, so a lookup never touches memory that may no longer
    // hold a texture.
    std::unordered_map<std::uintptr_t, std::uint64_t> serials;
    std::uint64_t last = 0;
};

LivingTextures& Living() {
    // Built on first use, so textures made during static initialisation find it ready.
    static LivingTextures living;
    return living;
}

}  // namespace

// The source levels are rasterised from, and the levels made so far (null: it failed once).
struct Texture::SizeLevels {
    std::string svg;
    std::uint64_t version = 0;  // the pixels' version the source still describes
    // Keys are clamped level numbers; level 0 is never stored, being the texture itself.
    std::map<int, std::shared_ptr<Texture>> made;
};

Texture::Texture() {
    LivingTextures& living = Living();
    const std::lock_guard guard(living.lock);
    serial = ++living.last;
    living.serials[reinterpret_cast<std::uintptr_t>(this)] = serial;
}

// Defined here because SizeLevels is incomplete in the header and its unique_ptr needs the full
// type to delete it.
Texture::~Texture() {
    LivingTextures& living = Living();
    const std::lock_guard guard(living.lock);
    living.serials.erase(reinterpret_cast<std::uintptr_t>(this));
}

std::uint64_t Texture::LastSerial() {
    LivingTextures& living = Living();
    const std::lock_guard guard(living.lock);
    return living.last;
}

const Texture* Texture::FindLiving(std::uintptr_t address, std::uint64_t serial) {
    LivingTextures& living = Living();
    const std::lock_guard guard(living.lock);
    const auto found = living.serials.find(address);
    // A new texture can reuse a freed address, so the serial has to match as well.
    if (found == living.serials.end() || found->second != serial) return nullptr;
    return reinterpret_cast<const Texture*>(address);
}

std::shared_ptr<Texture> Texture::Adopt(std::unique_ptr<TexturePixels> pixels, int width,
                                        int height, std::string name) {
    // The private constructor is out of reach of make_shared, hence the plain new.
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
    // The product is taken in size_t so that large sides don't overflow int. The check also
    // guarantees that the row copies below stay inside the vector.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    for (int row = 0; row < height; ++row) {
        // Copied row by row because the surface's pitch may be larger than width * 4 bytes.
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
    // A scale of zero, below zero, infinite or NaN falls through to the natural size.
    if (svg && svgScale != 1.0f && svgScale > 0.0f && std::isfinite(svgScale)) {
        // Measure at the natural size first, then rasterise again at the larger one.
        SDL_Surface* natural = IMG_LoadSVG_RW(rw);
        if (natural != nullptr) {
            // Only the measured size is used: a 64x32 drawing at scale 2 is rasterised again at
            // 128x64.
            const int w = static_cast<int>(std::lround(natural->w * svgScale));
            const int h = static_cast<int>(std::lround(natural->h * svgScale));
            SDL_FreeSurface(natural);
            // Measuring has consumed the stream, so it must be rewound before the second read.
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
        }
    } else {
        // The 0 tells SDL_image to leave the stream open, so the single close below serves every
        // branch.
        surface = svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (surface == nullptr) {
        Log::Errorf("Texture \"{}\" couldn't be decoded: {}", fullPath, IMG_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> texture = TextureFromSurface(surface, fullPath);
    if (texture && svg) {
        texture->levels = std::make_unique<SizeLevels>();
        texture->levels->svg = std::move(*bytes);
        // Ties the source to the pixels as loaded: after MarkChanged the versions differ and
        // HasLevels stays false.
        texture->levels->version = texture->version;
    }
    return texture;
}

std::shared_ptr<Texture> Texture::Decode(const std::string& bytes, std::string name) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // SDL gives no stream for an empty buffer, so empty bytes end as a decoding failure. The 1
    // makes SDL_image close the stream, even when decoding fails.
    SDL_Surface* surface = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (surface == nullptr) {
        Log::Errorf("Picture \"{}\" couldn't be decoded: {}", name, IMG_GetError());
        return nullptr;
    }
    return TextureFromSurface(surface, std::move(name));
}

bool Texture::HasLevels() const {
    return levels != nullptr && levels->version == version && width > 0 && height > 0;
}

// With four levels to an octave, a side of 100 becomes 50 at level -4 and 141 at level 2. The
// floor of 1 keeps thin art from vanishing.
int Texture::LevelSide(int k, int side) const {
    const float scale = std::exp2(static_cast<float>(k) / levelsPerOctave);
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

int Texture::LevelFor(float pixelsPerTexel) const {
    if (!HasLevels() || !std::isfinite(pixelsPerTexel) || !(pixelsPerTexel > 0.0f)) return 0;
    // The first level at least as fine as the screen. A little slack keeps art drawn at about
    // its own size on level 0 rather than on a level a step larger.
    return ClampLevel(
        static_cast<int>(std::ceil(levelsPerOctave * std::log2(pixelsPerTexel) - 0.05f)));
}

int Texture::ClampLevel(int k) const {
    // Down to a pixel on the shortest side, up to the longest side allowed.
    const auto shortest = static_cast<float>(std::min(width, height));
    const auto longest = static_cast<float>(std::max(width, height));
    const float limit = std::max(static_cast<float>(maxLevelSide), longest);
    // A 256x64 texture goes down to level -24, where it is 4x1.
    const int lowest = static_cast<int>(std::ceil(-levelsPerOctave * std::log2(shortest)));
    // For a longest side of 256 the limit is 2048, giving level 12; for 4096 the limit is 4096
    // itself, giving 0. Level 0 is therefore always within the range.
    const int highest = static_cast<int>(std::floor(levelsPerOctave * std::log2(limit / longest)));
    return std::clamp(k, lowest, std::max(lowest, highest));
}

bool Texture::LevelMade(int k) const {
    if (!HasLevels()) return k == 0;
    k = ClampLevel(k);
    // A level that failed to rasterise also counts as made, since its null entry is in the map.
    return k == 0 || levels->made.contains(k);
}

const Texture& Texture::Level(int k) const {
    if (!HasLevels()) return *this;
    k = ClampLevel(k);
    if (k == 0) return *this;
    // The entry goes in as null before rasterising, so a failure is remembered and not tried again
    // on each draw.
    auto [it, fresh] = levels->made.try_emplace(k);
    if (fresh) {
        it->second = RasteriseSvg(levels->svg, LevelSide(k, width), LevelSide(k, height), name);
        if (it->second) {
            // A plain pointer is enough for the way back, as this texture's map holds the level; a
            // shared one would form a cycle.
            it->second->levelOf = this;
            it->second->levelIndex = k;
        }
    }
    return it->second ? *it->second : *this;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Constructing this texture first creates the table in Living(), so at exit the table is
    // destroyed after it and the destructor can still erase its entry.
    static const std::shared_ptr<Texture> white = FromPixels(1, 1, {0xffffffffu}, "white");
    return white;
}

}  // namespace engine
