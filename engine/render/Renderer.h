#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class Drawable;
class Engine;

// Counts of the last frame drawn.
struct RenderStats {
    int drawables = 0;  // drawn in the world pass
    int batches = 0;
    int triangles = 0;
};

// Draws the frame: for each enabled camera (by depth) the world's drawables back to front, then
// the interface in screen space, then shows it. Headless it draws into the null device: the
// geometry is still built, nothing is shown.
//
// The interface draws after the world in one of two ways, both in output pixels (origin top-left,
// y down): it records into Screen() before this system's Render (from a system whose Order() is
// lower), or it registers a screen pass that the renderer calls after the world pass. Passes run
// by order; within Screen() draws keep the order they were recorded in.
class Renderer : public EngineSystem {
public:
    static constexpr int order = 1000;

    Renderer();
    ~Renderer() override;

    // The device drawn into; the renderer starts with the null device.
    void SetDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice& Device() { return *device; }
    // The output size in pixels (the device's, or the target's while a screenshot is drawn).
    Vector2 ScreenSize() const;

    DrawList& Screen() { return screen; }
    using ScreenPass = std::function<void(DrawList&)>;
    int AddScreenPass(ScreenPass pass, int passOrder = 0);
    void RemoveScreenPass(int id);

    // Screen() is cleared as a frame begins (it stays whole after the frame for screenshots).
    void BeginFrame() override;
    // The frame into the device, then present.
    void Render() override;
    // The frame into another device without presenting (screenshots).
    void DrawFrame(RenderDevice& target);
    // The world of this renderer's cameras alone into a device, without the interface (another
    // renderer's world pass draws it).
    void DrawWorld(RenderDevice& target);
    // Draws something else in place of this engine's world, under this engine's interface: a
    // replay played in processes of its own shows the world they drew there. Empty: the world of
    // this engine's cameras again.
    using WorldPass = std::function<void(RenderDevice&)>;
    void SetWorldPass(WorldPass pass) { worldPass = std::move(pass); }
    void EndFrame() override;
    int Order() const override { return order; }

    const RenderStats& Stats() const { return stats; }

    // Drawables and cameras register themselves while enabled.
    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    // Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras; }

    // The renderer of the current engine.
    static Renderer& Current();

private:
    void DrawCamera(const Camera& camera, RenderDevice& into);

    std::unique_ptr<RenderDevice> device;
    RenderDevice* target = nullptr;  // the device being drawn into during DrawFrame
    std::vector<Drawable*> drawables;
    std::vector<Camera*> cameras;
    std::vector<Camera*> cameraOrder;
    struct SortEntry {
        Drawable* drawable;
        float depth;
    };
    std::vector<SortEntry> sorted;
    long long nextSequence = 0;
    DrawList world;
    DrawList screen;
    DrawList passes;
    struct PassEntry {
        int id;
        int order;
        ScreenPass pass;
    };
    std::vector<PassEntry> screenPasses;
    WorldPass worldPass;
    int nextPassId = 1;
    RenderStats stats;
};

}  // namespace engine
