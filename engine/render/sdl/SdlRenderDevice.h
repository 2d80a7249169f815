#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

// Draws through SDL_Renderer with SDL_RenderGeometry, which every SDL backend supports (GLES2,
// OpenGL, Direct3D, Metal, software). Textures are uploaded on first use and dropped when the
// texture is gone.
class SdlRenderDevice : public RenderDevice {
public:
    // Draws into an existing renderer; with `owns` the device destroys it.
    SdlRenderDevice(SDL_Renderer* renderer, bool owns);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    // SDL's software renderer drawing into a new RGBA surface of this size (screenshots,
    // benchmarks). Null when SDL cannot make one.
    static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height);
    // A renderer for the window with vsync, falling back to software. Null on failure (logged).
    static std::unique_ptr<SdlRenderDevice> CreateForWindow(SDL_Window* window, bool vsync);

    int Width() const override;
    int Height() const override;
    void Clear(const Color& color) override;
    void DrawTriangles(const Texture& texture, const PackedVertex* vertices, int vertexCount,
                       const int* indices, int indexCount,
                       const std::optional<ScreenRect>& clip) override;
    void Present() override;

    SDL_Renderer* Renderer() const { return renderer; }
    // The offscreen surface (null for a window).
    SDL_Surface* Surface() const { return surface; }
    // Forgets uploaded textures whose texture is gone.
    void Trim() override;

private:
    SDL_Texture* Upload(const Texture& texture);

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    bool ownsRenderer = false;
    // SDL's software renderer: triangles are cut to fit it first (SoftwareTriangles.h).
    bool software = false;
    std::vector<PackedVertex> fittedVertices;
    std::vector<int> fittedIndices;
    struct Uploaded {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
    };
    std::unordered_map<const Texture*, Uploaded> uploads;
    std::vector<unsigned char> scratch;  // SDL_Vertex data for one batch
};

}  // namespace engine
