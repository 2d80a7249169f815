#pragma once

#include <optional>

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

// The backend under the renderer: SDL's renderer (a window, or a surface in memory) or nothing.
// The renderer records a frame into a DrawList and hands it over batch by batch.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // The drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Starts a frame cleared to the colour.
    virtual void Clear(const Color& color) = 0;
    // Triangles in output pixels with one texture, cut to the clip rectangle when there is one.
    virtual void DrawTriangles(const Texture& texture, const PackedVertex* vertices,
                               int vertexCount, const int* indices, int indexCount,
                               const std::optional<ScreenRect>& clip) = 0;
    // Shows the frame.
    virtual void Present() = 0;
    // Frees what the device keeps for textures that are gone (called once a frame).
    virtual void Trim() {}
    // True for devices that put pixels anywhere (the null device does not).
    virtual bool Draws() const { return true; }

    // Draw calls handed to the backend since the last Clear.
    int DrawCalls() const { return drawCalls; }

protected:
    int drawCalls = 0;
};

}  // namespace engine
