#include "engine/render/sdl/SdlRenderDevice.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/sdl/SdlSurface.h"
#include "engine/render/sdl/SoftwareTriangles.h"

namespace engine {
namespace {

// The tiles, in pixels across, the software renderer is given triangles in.
constexpr float softwarePiece = 384.0f;

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

// The recorded vertices go to SDL as they are.
static_assert(sizeof(PackedVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(PackedVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(PackedVertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* r, bool owns) : renderer(r), ownsRenderer(owns) {}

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
    device->software = true;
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
    auto device = std::make_unique<SdlRenderDevice>(r, true);
    device->software = IsSoftware(r);
    return device;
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
    SDL_Texture* t = Upload(texture);
    if (t == nullptr) return;
    if (clip) {
        const SDL_Rect r{
            static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
            static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
        if (r.w <= 0 || r.h <= 0) return;
        SDL_RenderSetClipRect(renderer, &r);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    if (software) {
        FitTrianglesForSoftware(vertices, indices, indexCount, static_cast<float>(Width()),
                                static_cast<float>(Height()), softwarePiece, fittedVertices,
                                fittedIndices);
        if (fittedIndices.empty()) {  // wholly outside the image
            ++drawCalls;
            return;
        }
        vertices = fittedVertices.data();
        vertexCount = static_cast<int>(fittedVertices.size());
        indices = fittedIndices.data();
        indexCount = static_cast<int>(fittedIndices.size());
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
