#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

// A screen of 1280 x 720 with one unscaled canvas; elements are placed by their centre in screen
// pixels (y up), which equals canvas units here.
class UiFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;

    UiFixture() {
        engine::UISystem::Current().SetScreenSize({1280.0f, 720.0f});
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // An element under parent (the canvas by default) with its pivot at the parent's lower-left
    // corner offset by lowerLeft + size / 2.
    engine::GameObject* Element(const std::string& name, engine::Vector2 lowerLeft,
                                engine::Vector2 size, engine::GameObject* parent = nullptr,
                                bool image = true) {
        engine::GameObject* go =
            engine::GameObject::Create(name, &(parent ? parent : canvas)->GetTransform());
        auto& rect = engine::RectTransform::Of(*go);
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(lowerLeft + size * 0.5f);
        if (image) go->AddComponent<engine::Image>();
        return go;
    }

    engine::EventSystem& Events() { return engine::EventSystem::Current(); }
    void Down(engine::Vector2 p, int id = 0) {
        Events().InjectPointer(id, engine::PointerPhase::down, p);
    }
    void MoveTo(engine::Vector2 p, int id = 0) {
        Events().InjectPointer(id, engine::PointerPhase::move, p);
    }
    void Up(engine::Vector2 p, int id = 0) {
        Events().InjectPointer(id, engine::PointerPhase::up, p);
    }
    void Click(engine::Vector2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    // Runs frames until seconds of real time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f) {
        Frames(static_cast<int>(seconds / dt + 0.5f), dt);
    }
};

}  // namespace uitest
