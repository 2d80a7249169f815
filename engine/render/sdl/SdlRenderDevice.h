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
// texture is gone. Vector art is drawn from the texture's size level nearest above the size it
// covers on screen, with linear filtering, so it looks the same in a window and in a screenshot
// (whose software renderer samples rotated triangles without filtering).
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
    // The size level drawn where the triangles want level `wanted`.
    int LevelToDraw(const Texture& texture, int wanted) const;
    // One SDL draw of the triangles with the texture, in the current clip.
    void Draw(const Texture& texture, const PackedVertex* vertices, int vertexCount,
              const int* indices, int indexCount);

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    bool ownsRenderer = false;
    struct Uploaded {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
    };
    std::unordered_map<const Texture*, Uploaded> uploads;
    bool software = false;  // SDL's software renderer, whose triangles may need cutting
    std::vector<PackedVertex> cutVertices;
    std::vector<int> cutIndices;
};

}  // namespace engine
