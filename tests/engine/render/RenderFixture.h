#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlRenderDevice.h"

// An engine drawing into a small offscreen image through SDL's software renderer, with a camera
// of size 5 at the origin: 18 pixels per world unit on a 320×180 image.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int width = 320;
    static constexpr int height = 180;

    void SetUp() override {
        auto device = engine::SdlRenderDevice::CreateOffscreen(width, height);
        ASSERT_TRUE(device);
        surface = device->Surface();
        renderer().SetDevice(std::move(device));
        cameraObject = engine::GameObject::Create("Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color::Black();
    }

    engine::Renderer& renderer() { return engine.GetSystem<engine::Renderer>(); }

    // A sprite of one colour, one world unit square, pivot in the middle unless given.
    static std::shared_ptr<engine::Sprite> Solid(std::uint32_t abgr,
                                                 engine::Vector2 pivot = {0.5f, 0.5f}) {
        std::vector<std::uint32_t> pixels(100, abgr);
        return engine::Sprite::Create(engine::Texture::FromPixels(10, 10, pixels), pivot, 10.0f);
    }

    engine::SpriteRenderer* AddSprite(const std::shared_ptr<engine::Sprite>& sprite,
                                      engine::Vector3 position = {0, 0, 0}) {
        auto* go = engine::GameObject::Create("Sprite");
        go->GetTransform().SetPosition(position);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = sprite;
        return sr;
    }

    // Draws a frame and reads one pixel as 0xAABBGGRR.
    std::uint32_t PixelAt(int x, int y) {
        engine.Frame(1.0f / 60);
        SDL_RenderFlush(static_cast<engine::SdlRenderDevice&>(renderer().Device()).Renderer());
        return static_cast<std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    // The pixel of a world point.
    std::uint32_t WorldPixel(engine::Vector2 world) {
        const engine::Vector3 s = camera->WorldToScreenPoint({world, 0});
        return PixelAt(static_cast<int>(s.x), static_cast<int>(height - s.y));
    }

    static constexpr std::uint32_t red = 0xff0000ffu;
    static constexpr std::uint32_t blue = 0xffff0000u;
    static constexpr std::uint32_t white = 0xffffffffu;
    static constexpr std::uint32_t black = 0xff000000u;

    engine::Engine engine;
    SDL_Surface* surface = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};
