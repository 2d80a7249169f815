/*
 * Turns the registered cameras and drawables, plus the recorded interface, into triangles for a
 * device. Render draws a frame into the renderer's own device and presents it; DrawFrame can do
 * the same into another device without presenting. The world comes first, from DrawWorld or the
 * pass set in its place, then the Screen() list, then the screen passes. While drawing, target
 * names the device in use, and ScreenSize follows it, so cameras and passes see the size of what
 * they draw into.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/null/NullRenderDevice.h"

namespace engine {

Renderer::Renderer() : device(std::make_unique<NullRenderDevice>()) {}

Renderer::~Renderer() = default;

Renderer& Renderer::Current() {
    return Engine::Current().GetSystem<Renderer>();
}

void Renderer::SetDevice(std::unique_ptr<RenderDevice> value) {
    // A null argument brings back the null device, so device always points to something and is
    // used without checks.
    device = value ? std::move(value) : std::make_unique<NullRenderDevice>();
}

Vector2 Renderer::ScreenSize() const {
    const RenderDevice& d = target != nullptr ? *target : *device;
    return {static_cast<float>(d.Width()), static_cast<float>(d.Height())};
}

int Renderer::AddScreenPass(ScreenPass pass, int passOrder) {
    // Ids count up and are not reused, so removing one a second time does nothing.
    const int id = nextPassId++;
    screenPasses.push_back({id, passOrder, std::move(pass)});
    // The stable sort keeps passes of equal order in the order they were added.
    std::stable_sort(screenPasses.begin(), screenPasses.end(),
                     [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
    return id;
}

void Renderer::RemoveScreenPass(int id) {
    std::erase_if(screenPasses, [id](const PassEntry& p) { return p.id == id; });
}

void Renderer::Add(Drawable& drawable) {
    // Adding twice keeps the first sequence number. Removing and adding again gives a new one,
    // which puts the drawable in front of others that tie with it.
    if (std::find(drawables.begin(), drawables.end(), &drawable) != drawables.end()) return;
    drawable.drawSequence = nextSequence++;
    drawables.push_back(&drawable);
}

void Renderer::Remove(Drawable& drawable) {
    // The list holds bare pointers and owns nothing, so a drawable must be removed before it is
    // destroyed.
    std::erase(drawables, &drawable);
}

void Renderer::Add(Camera& camera) {
    if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end()) {
        cameras.push_back(&camera);
    }
}

void Renderer::Remove(Camera& camera) {
    std::erase(cameras, &camera);
}

void Renderer::BeginFrame() {
    screen.Clear();
}

void Renderer::Render() {
    DrawFrame(*device);
    device->Present();
}

void Renderer::EndFrame() {
    device->Trim();
}

void Renderer::DrawWorld(RenderDevice& into) {
    // Saved and restored because this also runs inside DrawFrame, which still needs its target for
    // the interface afterwards.
    RenderDevice* const outer = target;
    target = &into;
    // Sorts a copy, so Cameras() keeps the order of enabling, which also settles equal depths.
    cameraOrder = cameras;
    std::stable_sort(cameraOrder.begin(), cameraOrder.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The lowest camera clears for itself if it is set to. Otherwise, or with no camera at all,
    // the frame still has to start from a cleared device.
    if (cameraOrder.empty() || !cameraOrder.front()->clearBackground) into.Clear(Color::Black());
    for (Camera* camera : cameraOrder)
        DrawCamera(*camera, into);
    target = outer;
}

void Renderer::DrawFrame(RenderDevice& into) {
    target = &into;
    // Reset here and not in DrawWorld, which only adds to the counts.
    stats = {};
    if (worldPass) {
        // A copy: the pass may replace itself.
        WorldPass pass = worldPass;
        pass(into);
    } else {
        DrawWorld(into);
    }

    // The interface, over the world.
    passes.Clear();
    // Goes by index and reads the size anew each round, since a pass that adds another may
    // reallocate the vector.
    for (size_t i = 0; i < screenPasses.size(); ++i) {
        // A pass may add or remove passes: call a copy.
        ScreenPass pass = screenPasses[i].pass;
        if (pass) pass(passes);
    }
    for (const DrawList* list : {&screen, &passes}) {
        list->Submit(into);
        stats.batches += static_cast<int>(list->Batches().size());
        stats.triangles += static_cast<int>(list->Indices().size() / 3);
    }
    target = nullptr;
}

void Renderer::DrawCamera(const Camera& camera, RenderDevice& into) {
    if (camera.clearBackground) into.Clear(camera.backgroundColor);
    const Vector2 size = ScreenSize();
    DrawContext context{world, camera, camera.WorldToScreenMatrix(size), size};

    // The visible world rectangle, for skipping what lies outside it.
    const Matrix4 screenToWorld = glm::inverse(context.worldToScreen);
    // Starts inside out, so that the first corner sets both ends.
    Vector2 viewMin(1e30f), viewMax(-1e30f);
    // A turned camera sees a slanted rectangle; the upright box around its corners may let through
    // a few drawables too many.
    for (Vector2 corner : {Vector2(0, 0), Vector2(size.x, 0), size, Vector2(0, size.y)}) {
        const Vector4 w = screenToWorld * Vector4(corner, 0.0f, 1.0f);
        viewMin = glm::min(viewMin, Vector2(w));
        viewMax = glm::max(viewMax, Vector2(w));
    }

    sorted.clear();
    const Vector3 cameraForward = camera.GetTransform().Forward();
    const Vector3 cameraPosition = camera.GetTransform().Position();
    for (Drawable* d : drawables) {
        if (!d->IsActiveAndEnabled()) continue;
        // The & 31 keeps the shift within the mask's 32 bits: layer 3 tests bit 3, and layer 33
        // would test bit 1.
        if ((camera.cullingMask & (1 << (d->GetGameObject().Layer() & 31))) == 0) continue;
        const Drawable::Bounds b = d->WorldBounds();
        if (b.max.x < viewMin.x || b.min.x > viewMax.x || b.max.y < viewMin.y ||
            b.min.y > viewMax.y) {
            continue;
        }
        // Signed distance along the view direction, used for sorting only; a negative value does
        // not cull.
        const float depth = glm::dot(d->GetTransform().Position() - cameraPosition, cameraForward);
        sorted.push_back({d, depth});
    }
    // Back to front: layer, order, then the farther first, then the older first.
    std::sort(sorted.begin(), sorted.end(), [](const SortEntry& a, const SortEntry& b) {
        if (a.drawable->sortingLayer != b.drawable->sortingLayer) {
            return a.drawable->sortingLayer < b.drawable->sortingLayer;
        }
        if (a.drawable->sortingOrder != b.drawable->sortingOrder) {
            return a.drawable->sortingOrder < b.drawable->sortingOrder;
        }
        if (a.depth != b.depth) return a.depth > b.depth;
        // Sequence numbers are unique, so no two entries tie and the plain sort gives the same
        // order each frame.
        return a.drawable->drawSequence < b.drawable->drawSequence;
    });

    // The cameras share this list, so each one's geometry is submitted below before the next
    // camera clears it.
    world.Clear();
    for (const SortEntry& entry : sorted)
        entry.drawable->Draw(context);
    world.Submit(into);
    // Added up over cameras: a drawable that two cameras see counts twice.
    stats.drawables += static_cast<int>(sorted.size());
    stats.batches += static_cast<int>(world.Batches().size());
    stats.triangles += static_cast<int>(world.Indices().size() / 3);
}

}  // namespace engine
