#include "engine/render/sdl/SdlRenderDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/sdl/SdlSurface.h"
#include "engine/render/sdl/SoftwareTriangles.h"

namespace engine {

// The recorded vertices go to SDL as they are.
static_assert(sizeof(PackedVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(PackedVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(PackedVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Screen pixels per texel of the texture's level 0 where a triangle shrinks it most: the smaller
// singular value of the linear map from texels to screen pixels (M = E F^-1, with E and F the
// triangle's edges on screen and in texels). Zero when the triangle has no area in the texture.
float PixelsPerTexel(const PackedVertex& a, const PackedVertex& b, const PackedVertex& c,
                     float texW, float texH) {
    const float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    const float f1x = (b.u - a.u) * texW, f1y = (b.v - a.v) * texH;
    const float f2x = (c.u - a.u) * texW, f2y = (c.v - a.v) * texH;
    const float det = f1x * f2y - f2x * f1y;
    if (!(std::abs(det) > 1e-6f)) return 0.0f;
    const float m00 = (e1x * f2y - e2x * f1y) / det;
    const float m01 = (e2x * f1x - e1x * f2x) / det;
    const float m10 = (e1y * f2y - e2y * f1y) / det;
    const float m11 = (e2y * f1x - e1y * f2x) / det;
    // The singular values s1 >= s2 satisfy s1^2 + s2^2 = |M|^2 and s1 * s2 = |det M|; s2 is
    // taken as |det M| / s1, which stays exact when the map is very uneven.
    const float frobenius = m00 * m00 + m01 * m01 + m10 * m10 + m11 * m11;
    const float area = std::abs(m00 * m11 - m01 * m10);
    const float spread = std::sqrt(std::max(0.0f, frobenius * frobenius - 4.0f * area * area));
    const float largest = std::sqrt(0.5f * (frobenius + spread));
    return largest > 0.0f ? area / largest : 0.0f;
}

// The size level a triangle wants; none for one that shows nothing of the texture.
std::optional<int> LevelOf(const Texture& texture, const PackedVertex* vertices, int vertexCount,
                           const int* triangle) {
    for (int i = 0; i < 3; ++i) {
        if (triangle[i] < 0 || triangle[i] >= vertexCount) return std::nullopt;
    }
    const float density =
        PixelsPerTexel(vertices[triangle[0]], vertices[triangle[1]], vertices[triangle[2]],
                       static_cast<float>(texture.Width()), static_cast<float>(texture.Height()));
    if (!(density > 0.0f) || !std::isfinite(density)) return std::nullopt;
    return texture.LevelFor(density);
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* r, bool owns) : renderer(r), ownsRenderer(owns) {
    SDL_RendererInfo info;
    software = r != nullptr && SDL_GetRendererInfo(r, &info) == 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [key, upload] : uploads) {
        if (upload.texture != nullptr) SDL_DestroyTexture(upload.texture);
    }
    uploads.clear();
    if (ownsRenderer && renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (target == nullptr) {
        Log::Errorf("An offscreen image of {}x{} couldn't be made: {}", width, height,
                    SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (r == nullptr) {
        Log::Errorf("The software renderer couldn't start: {}", SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    auto device = std::make_unique<SdlRenderDevice>(r, true);
    device->surface = target;
    return device;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
    const Uint32 flags = static_cast<Uint32>(SDL_RENDERER_ACCELERATED) |
                         (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (r == nullptr) {
        Log::Warningf("No accelerated renderer ({}); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (r == nullptr) {
        Log::Errorf("The window's renderer couldn't start: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlRenderDevice>(r, true);
}

int SdlRenderDevice::Width() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlRenderDevice::Height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

void SdlRenderDevice::Clear(const Color& c) {
    drawCalls = 0;
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderClear(renderer);
}

SDL_Texture* SdlRenderDevice::Upload(const Texture& texture) {
    auto it = uploads.find(&texture);
    if (it != uploads.end()) {
        // The same address may hold a newer texture once the old one is gone.
        if (!it->second.source.expired() && it->second.version == texture.Version()) {
            return it->second.texture;
        }
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        uploads.erase(it);
    }
    SDL_Surface* pixels = SurfaceOf(texture);
    if (pixels == nullptr) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels);
    if (t == nullptr) {
        Log::Errorf("Texture \"{}\" couldn't be uploaded: {}", texture.Name(), SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Texels are blended between their neighbours wherever art is not drawn pixel for pixel.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    Uploaded entry;
    entry.source = texture.weak_from_this();
    entry.texture = t;
    entry.version = texture.Version();
    uploads[&texture] = entry;
    return t;
}

void SdlRenderDevice::DrawTriangles(const Texture& texture, const PackedVertex* vertices,
                                    int vertexCount, const int* indices, int indexCount,
                                    const std::optional<ScreenRect>& clip) {
    if (clip) {
        const SDL_Rect r{
            static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
            static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
        if (r.w <= 0 || r.h <= 0) return;
        SDL_RenderSetClipRect(renderer, &r);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    if (!texture.HasLevels()) {
        Draw(texture, vertices, vertexCount, indices, indexCount);
        return;
    }
    // Consecutive triangles whose levels lie within an octave of each other share one draw, on
    // the finest of their levels: a batch of one sprite at one size is a single draw, particles
    // shrinking over their lives a few.
    int first = 0;
    std::optional<int> finest, coarsest;
    for (int i = 0; i + 3 <= indexCount; i += 3) {
        const std::optional<int> k = LevelOf(texture, vertices, vertexCount, indices + i);
        if (!k) continue;
        if (finest && std::max(*finest, *k) - std::min(*coarsest, *k) > Texture::levelsPerOctave) {
            Draw(texture.Level(LevelToDraw(texture, *finest)), vertices, vertexCount,
                 indices + first, i - first);
            first = i;
            finest = coarsest = std::nullopt;
        }
        finest = std::max(finest.value_or(*k), *k);
        coarsest = std::min(coarsest.value_or(*k), *k);
    }
    Draw(texture.Level(LevelToDraw(texture, finest.value_or(0))), vertices, vertexCount,
         indices + first, indexCount - first);
}

int SdlRenderDevice::LevelToDraw(const Texture& texture, int wanted) const {
    // The software renderer samples rotated triangles without filtering: it takes the level
    // wanted. Linear filtering shrinks a level by up to twice without losing a line, so a window
    // rounds up to every other level, and draws from a finer one within an octave that is
    // already made rather than make another each time the camera zooms out a little.
    if (software) return wanted;
    const int even = wanted + (wanted & 1);
    for (int k = even; k <= wanted + Texture::levelsPerOctave; ++k) {
        if (texture.LevelMade(k)) return k;
    }
    return even;
}

void SdlRenderDevice::Draw(const Texture& texture, const PackedVertex* vertices, int vertexCount,
                           const int* indices, int indexCount) {
    SDL_Texture* t = Upload(texture);
    if (t == nullptr || indexCount <= 0) return;
    const ScreenRect output{-1.0f, -1.0f, static_cast<float>(Width() + 2),
                            static_cast<float>(Height() + 2)};
    if (software &&
        CutForSoftwareRenderer(vertices, vertexCount, indices, indexCount, texture.Width(),
                               texture.Height(), output, cutVertices, cutIndices)) {
        vertices = cutVertices.data();
        vertexCount = static_cast<int>(cutVertices.size());
        indices = cutIndices.data();
        indexCount = static_cast<int>(cutIndices.size());
        if (indexCount == 0) return;
    }
    SDL_RenderGeometry(renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                       indices, indexCount);
    ++drawCalls;
}

void SdlRenderDevice::Present() {
    SDL_RenderPresent(renderer);
}

void SdlRenderDevice::Trim() {
    for (auto it = uploads.begin(); it != uploads.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = uploads.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
