// A 1280x720 frame of 300 world sprites, 40 interface quads and 3 particle emitters drawn through
// the engine's renderer (SDL's software renderer on a surface), against the same draw calls
// issued straight to SDL: the same textures, corners computed by hand, one SDL_RenderGeometry
// per sprite, per interface quad, per label and per particle (labels rendered once beforehand).
// Prints "render ratio <renderer over raw SDL>".
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/render/sdl/SdlSurface.h"

namespace {

// Draws one layout in two ways and compares the time per frame. MakeLayout gives both benchmarks
// the same sprites, interface quads and emitter positions; BM_Renderer turns them into game
// objects and a screen pass, while BM_RawSdl turns them into vertices for RawQuad. Both run 60
// frames before timing starts, so the particle count has levelled off. Colours, border scale and
// particle settings are written out once on each side, so a change to one needs the same change to
// the other.
constexpr int width = 1280;
constexpr int height = 720;
constexpr int spriteCount = 300;
constexpr int interfaceCount = 40;
constexpr int emitterCount = 3;
constexpr float cameraSize = 5.0f;
constexpr float frameDelta = 1.0f / 60.0f;
constexpr float labelSize = 22.0f;

// One layout shared by both sides so they draw the same picture.
struct WorldSprite {
    // Index into spritePaths, and so into the arrays of loaded sprites and textures on both sides.
    int texture;
    // Position in world units, angle in degrees and one scale for both axes.
    float x, y, angle, scale;
    SDL_Color tint;
};
enum class Element { panel, bar, label };
struct InterfaceQuad {
    SDL_FRect rect;
    Element kind;
    std::string text;
};
struct Layout {
    std::vector<WorldSprite> sprites;
    std::vector<InterfaceQuad> quads;
    std::vector<engine::Vector2> emitters;
};

const char* const spritePaths[] = {"Sprites/Test/Crate", "Sprites/Test/Ball", "Sprites/Test/Arrow"};

// Each side calls this for itself and gets the same layout, because the generator starts from a
// fixed seed.
Layout MakeLayout() {
    Layout layout;
    std::mt19937 rng(42);
    // The camera shows 10 units from bottom to top and about 17.8 across, so these ranges keep the
    // sprite centres on screen.
    std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.5f, 4.5f), angle(0, 360),
        scale(0.4f, 1.2f);
    std::uniform_int_distribution<int> tex(0, 2), channel(128, 255);
    for (int i = 0; i < spriteCount; ++i) {
        // Values inside braces are evaluated from left to right, so the random draws happen in a
        // fixed order. Arguments in a plain function call would have no such guarantee.
        layout.sprites.push_back(
            {tex(rng), x(rng), y(rng), angle(rng), scale(rng),
             SDL_Color{static_cast<Uint8>(channel(rng)), static_cast<Uint8>(channel(rng)),
                       static_cast<Uint8>(channel(rng)), 255}});
    }
    for (int i = 0; i < interfaceCount; ++i) {
        // Eight columns by five rows. Quad 11 falls in column 3, row 1, at (485, 80), and since 11
        // % 4 is 3 it is the label "Level 11". The label test has to come first, as those numbers
        // are odd and would otherwise become bars. The mix is 20 panels, 10 bars and 10 labels.
        const float col = static_cast<float>(i % 8), row = static_cast<float>(i / 8);
        const Element kind = i % 4 == 3   ? Element::label
                             : i % 2 == 0 ? Element::panel
                                          : Element::bar;
        layout.quads.push_back({{20 + col * 155, 20 + row * 60, 140, 48},
                                kind,
                                kind == Element::label ? "Level " + std::to_string(i) : ""});
    }
    layout.emitters = {{-5, -3}, {0, -3}, {5, -3}};
    return layout;
}

// At 60 particles a second, each living one second, an emitter settles at about 60 alive.
// BM_RawSdl repeats the rate, lifetime, size, speed, gravity and colour as plain numbers in its
// frame.
void ConfigureEmitter(engine::ParticleSystem& ps, std::shared_ptr<engine::Sprite> sprite) {
    ps.sprite = std::move(sprite);
    ps.rateOverTime = 60;
    ps.startLifetime = {1, 1};
    ps.startSize = {0.2f, 0.3f};
    ps.startSpeed = {2, 3};
    ps.gravityModifier = 0.3f;
    ps.startColor = {1.0f, 0.72f, 0.0f, 1.0f};
    ps.randomSeed = 5;
}

void BM_Renderer(benchmark::State& state) {
    // Declared before the engine so that it is destroyed after it: the screen pass added below
    // keeps a reference to this layout.
    const Layout layout = MakeLayout();
    // The variable has the namespace's name, but engine:: still finds the namespace, since a name
    // before :: is looked up only among namespaces and types.
    engine::Engine engine;
    auto device = engine::SdlRenderDevice::CreateOffscreen(width, height);
    engine::Renderer& renderer = engine.GetSystem<engine::Renderer>();
    renderer.SetDevice(std::move(device));
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->orthographicSize = cameraSize;
    std::shared_ptr<engine::Sprite> sprites[3];
    for (int i = 0; i < 3; ++i)
        sprites[i] = engine::Resources::Load<engine::Sprite>(spritePaths[i]);
    for (const WorldSprite& s : layout.sprites) {
        auto* go = engine::GameObject::Create("Sprite");
        go->GetTransform().SetPosition({s.x, s.y, 0});
        go->GetTransform().SetEulerAngles({0, 0, s.angle});
        go->GetTransform().SetLocalScale({s.scale, s.scale, 1});
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = sprites[s.texture];
        sr->color = {s.tint.r / 255.0f, s.tint.g / 255.0f, s.tint.b / 255.0f, 1};
    }
    for (engine::Vector2 at : layout.emitters) {
        auto* go = engine::GameObject::Create("Emitter");
        go->GetTransform().SetPosition({at, 0});
        ConfigureEmitter(*go->AddComponent<engine::ParticleSystem>(), sprites[1]);
    }
    auto panel = engine::Resources::Load<engine::Sprite>("Sprites/Test/Panel");
    const engine::TextStyle labelStyle{engine::Font::Default(), labelSize, engine::Color::White(),
                                       engine::TextAnchor::middle_center};
    // panel and labelStyle are captured by value, so the pass holds its own share of the panel
    // sprite.
    renderer.AddScreenPass([&layout, panel, labelStyle](engine::DrawList& d) {
        for (const InterfaceQuad& q : layout.quads) {
            const engine::ScreenRect r{q.rect.x, q.rect.y, q.rect.w, q.rect.h};
            if (q.kind == Element::panel) {
                // The 0.25 scales the panel's border; the raw side multiplies border.x by the same
                // figure.
                d.Image(*panel, r, engine::Color::White(), engine::SpriteDrawMode::sliced, 0.25f);
            } else if (q.kind == Element::bar) {
                d.Quad(r, {0.94f, 0.14f, 0.24f, 0.8f});
            } else {
                d.Text(labelStyle, r, q.text);
            }
        }
    });
    // Sixty frames make one second, the lifetime of a particle, so from here on about as many die
    // as are born.
    for (int i = 0; i < 60; ++i)
        engine.Frame(frameDelta);  // emitters fill up
    for (auto _ : state)
        engine.Frame(frameDelta);
    // BENCH_RENDER_PNG=1 writes both pictures to compare them by eye.
    if (std::getenv("BENCH_RENDER_PNG")) {
        // The cast relies on the device set above being an SdlRenderDevice. This runs after the
        // timed loop, so writing the picture costs the result nothing.
        IMG_SavePNG(static_cast<engine::SdlRenderDevice&>(renderer.Device()).Surface(),
                    "bench-render-engine.png");
    }
    state.counters["batches"] = renderer.Stats().batches;
    state.counters["triangles"] = renderer.Stats().triangles;
}

// The raw side: SDL calls made by hand.
struct RawLabel {
    SDL_Texture* texture = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
};

// Position, velocity and size are in world units with Y up; they become pixels only when drawn.
struct RawParticle {
    float x, y, vx, vy, age, size;
};

// Corners go clockwise on screen from the top left, with (u0, v0) at the first and (u1, v1) at the
// third. The two triangles share the diagonal between those corners. One call is made for each
// quad.
void RawQuad(SDL_Renderer* r, SDL_Texture* t, const SDL_FPoint (&p)[4], SDL_Color c, float u0,
             float v0, float u1, float v1) {
    const SDL_Vertex v[4] = {
        {p[0], c, {u0, v0}}, {p[1], c, {u1, v0}}, {p[2], c, {u1, v1}}, {p[3], c, {u0, v1}}};
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, quad, 6);
}

void BM_RawSdl(benchmark::State& state) {
    const Layout layout = MakeLayout();
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    std::shared_ptr<engine::Sprite> sprites[3];
    SDL_Texture* textures[3];
    for (int i = 0; i < 3; ++i) {
        sprites[i] = engine::Resources::Load<engine::Sprite>(spritePaths[i]);
        textures[i] = SDL_CreateTextureFromSurface(r, engine::SurfaceOf(*sprites[i]->texture));
        SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
    }
    auto panel = engine::Resources::Load<engine::Sprite>("Sprites/Test/Panel");
    SDL_Texture* panelTexture = SDL_CreateTextureFromSurface(r, engine::SurfaceOf(*panel->texture));
    SDL_Texture* white =
        SDL_CreateTextureFromSurface(r, engine::SurfaceOf(*engine::Texture::White()));
    SDL_Texture* dot = SDL_CreateTextureFromSurface(r, engine::SurfaceOf(*sprites[1]->texture));
    // Pixels per world unit: half the height of the view is 5 units, so 720 / 10 = 72.
    const float ppu = height / (2 * cameraSize);
    // Runs parallel to layout.quads, so a label is found by its quad's index; entries for panels
    // and bars keep a null texture and are not read.
    std::vector<RawLabel> labels(layout.quads.size());
    auto font = engine::Font::Default();
    for (size_t k = 0; k < layout.quads.size(); ++k) {
        const InterfaceQuad& q = layout.quads[k];
        if (q.kind != Element::label) continue;
        auto line = font->LineTexture(q.text, labelSize);
        RawLabel& label = labels[k];
        label.texture = SDL_CreateTextureFromSurface(r, engine::SurfaceOf(*line));
        label.w = static_cast<float>(line->Width());
        label.h = static_cast<float>(line->Height());
        // Centred by the width of the texture but by the font's line height, and rounded to whole
        // pixels so that the text is not drawn at a fractional offset.
        label.x = std::round(q.rect.x + (q.rect.w - label.w) / 2);
        label.y = std::round(q.rect.y + (q.rect.h - font->LineHeight(labelSize)) / 2);
    }
    std::vector<RawParticle> particles;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0, 1);
    // The part of a particle still owed, carried from one frame to the next.
    float debt = 0;

    auto frame = [&] {
        SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
        SDL_RenderClear(r);
        for (const WorldSprite& s : layout.sprites) {
            const engine::Sprite& sp = *sprites[s.texture];
            // Size on screen in pixels: the sprite's size in world units times its scale times 72.
            const float w = sp.Size().x * s.scale * ppu, h = sp.Size().y * s.scale * ppu;
            const float c = std::cos(s.angle * 0.0174533f), sn = std::sin(s.angle * 0.0174533f);
            // World Y points up and screen Y down, so Y is subtracted. A sprite at (1, 1) lands at
            // (712, 288).
            const float cx = width / 2 + s.x * ppu, cy = height / 2 - s.y * ppu;
            // The pivot is a fraction of the sprite's size, and the corners are measured from it,
            // so the sprite turns about its pivot. A pivot of 0.5 puts left and right at minus and
            // plus half the width.
            const float left = -sp.pivot.x * w, right = (1 - sp.pivot.x) * w;
            const float bottom = -sp.pivot.y * h, top = (1 - sp.pivot.y) * h;
            const float lx[4] = {left, right, right, left}, ly[4] = {top, top, bottom, bottom};
            SDL_FPoint p[4];
            for (int k = 0; k < 4; ++k) {
                // Turns the corner with Y still pointing up and flips only the result; flipping
                // first would turn the sprite the other way.
                p[k] = {cx + lx[k] * c - ly[k] * sn, cy - (lx[k] * sn + ly[k] * c)};
            }
            RawQuad(r, textures[s.texture], p, s.tint, 0, 0, 1, 1);
        }
        // Particles: the same emission rate and motion.
        debt += 60 * emitterCount * frameDelta;
        // Each frame adds 60 * 3 / 60, about three particles. Whole ones are spawned and any
        // fraction waits in debt.
        while (debt >= 1) {
            debt -= 1;
            // The growing count picks the emitter: sizes 0, 1 and 2 give emitters 0, 1 and 2, and
            // so on round.
            const engine::Vector2 at = layout.emitters[particles.size() % emitterCount];
            // Straight up, give or take 0.436 radians, which is about 25 degrees. The speed below
            // lies between 2 and 3.
            const float a = 1.5708f + (unit(rng) * 2 - 1) * 0.436f;
            const float speed = 2 + unit(rng);
            particles.push_back(
                {at.x, at.y, std::cos(a) * speed, std::sin(a) * speed, 0, 0.2f + unit(rng) * 0.1f});
        }
        // New particles are moved in the frame that spawns them. Velocity changes before position,
        // so gravity already acts on this frame's movement.
        for (RawParticle& p : particles) {
            p.age += frameDelta;
            p.vy -= 9.81f * 0.3f * frameDelta;
            p.x += p.vx * frameDelta;
            p.y += p.vy * frameDelta;
        }
        // Removed before drawing, so a particle that has reached one second is not shown. With
        // about three born per frame, some 180 stay alive.
        std::erase_if(particles, [](const RawParticle& p) { return p.age >= 1; });
        for (const RawParticle& p : particles) {
            const float cx = width / 2 + p.x * ppu, cy = height / 2 - p.y * ppu,
                        h = p.size * ppu / 2;
            const SDL_FPoint q[4] = {
                {cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
            RawQuad(r, dot, q, SDL_Color{255, 184, 0, 255}, 0, 0, 1, 1);
        }
        // Interface: sliced panels as nine quads, solid bars as one, labels as one quad of a
        // line rendered beforehand.
        for (size_t k = 0; k < layout.quads.size(); ++k) {
            const InterfaceQuad& q = layout.quads[k];
            if (q.kind == Element::label) {
                const RawLabel& label = labels[k];
                const SDL_FPoint p[4] = {{label.x, label.y},
                                         {label.x + label.w, label.y},
                                         {label.x + label.w, label.y + label.h},
                                         {label.x, label.y + label.h}};
                RawQuad(r, label.texture, p, SDL_Color{255, 255, 255, 255}, 0, 0, 1, 1);
                continue;
            }
            if (q.kind == Element::bar) {
                const SDL_FPoint p[4] = {{q.rect.x, q.rect.y},
                                         {q.rect.x + q.rect.w, q.rect.y},
                                         {q.rect.x + q.rect.w, q.rect.y + q.rect.h},
                                         {q.rect.x, q.rect.y + q.rect.h}};
                // All four corners sample the middle of the white texture, so the colour comes
                // from the vertices alone. These bytes are the engine side's 0.94, 0.14, 0.24 and
                // 0.8 times 255, rounded.
                RawQuad(r, white, p, SDL_Color{240, 36, 61, 204}, 0.5f, 0.5f, 0.5f, 0.5f);
                continue;
            }
            // b is the border's width on screen in pixels and bu its share of the texture's width.
            // Only border.x is read, so one width serves all four sides.
            const float b = panel->border.x * 0.25f, bu = panel->border.x / panel->rect.width;
            // Column edges: if b were 8, a panel 140 wide would be cut at 0, 8, 132 and 140.
            // Corners keep their size while the middle takes up the rest.
            const float xs[4] = {q.rect.x, q.rect.x + b, q.rect.x + q.rect.w - b,
                                 q.rect.x + q.rect.w};
            const float ys[4] = {q.rect.y, q.rect.y + b, q.rect.y + q.rect.h - b,
                                 q.rect.y + q.rect.h};
            // Used for both the horizontal and the vertical texture coordinates, which relies on
            // the panel texture being square with equal borders.
            const float us[4] = {0, bu, 1 - bu, 1};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    const SDL_FPoint p[4] = {{xs[i], ys[j]},
                                             {xs[i + 1], ys[j]},
                                             {xs[i + 1], ys[j + 1]},
                                             {xs[i], ys[j + 1]}};
                    RawQuad(r, panelTexture, p, SDL_Color{255, 255, 255, 255}, us[i], us[j],
                            us[i + 1], us[j + 1]);
                }
            }
        }
        // SDL may hold draw calls in a queue until the frame is presented. Without this the
        // drawing could fall outside the frame that asked for it, and the saved picture could miss
        // it.
        SDL_RenderPresent(r);
    };
    // The same one-second warm-up as on the engine side, so both are timed with a full set of
    // particles.
    for (int i = 0; i < 60; ++i)
        frame();
    for (auto _ : state)
        frame();
    if (std::getenv("BENCH_RENDER_PNG")) IMG_SavePNG(target, "bench-render-raw.png");
    // Destroying the renderer also frees the textures made from it. The surface goes last because
    // the renderer draws into it.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

}  // namespace

BENCHMARK(BM_Renderer)->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdl)->MinTime(1.0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::RunAndPrintRatio(argc, argv, "render", "BM_Renderer", "BM_RawSdl");
}
