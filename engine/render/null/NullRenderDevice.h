#pragma once

#include "engine/render/RenderDevice.h"

namespace engine {

// Draws nothing (headless runs and tests): the frame's geometry is built and counted only.
class NullRenderDevice : public RenderDevice {
public:
    NullRenderDevice(int w = 1280, int h = 720) : width(w), height(h) {}
    int Width() const override { return width; }
    int Height() const override { return height; }
    void Clear(const Color&) override { drawCalls = 0; }
    void DrawTriangles(const Texture&, const PackedVertex*, int, const int*, int,
                       const std::optional<ScreenRect>&) override {
        ++drawCalls;
    }
    void Present() override {}
    bool Draws() const override { return false; }
    void SetSize(int w, int h) {
        width = w;
        height = h;
    }

private:
    int width;
    int height;
};

}  // namespace engine
