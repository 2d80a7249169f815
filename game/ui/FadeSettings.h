#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

// One fade request: fade every interface renderer under fadeGroupRoot from startAlpha to endAlpha
// over fadeTime seconds, except fadeExceptions, activating the root first and leaving it with the
// active state activateRoot at the end.
struct FadeSettings {
    engine::Ref<engine::GameObject> fadeGroupRoot;
    float startAlpha = 0.0f;
    float endAlpha = 0.0f;
    float fadeTime = 0.0f;
    std::vector<engine::Ref<engine::Graphic>> fadeExceptions;
    bool activateRoot = false;
    // Real time, whatever the game's time scale (windows fade the same in slow motion).
    bool ignoreTimeScale = true;

    static void Describe(engine::FieldBuilder<FadeSettings>& f);
};

// A window's show and hide: fades target (or the window's own object) in from alpha 0 to 1 over
// inTime, activating it at once, or out from 1 to 0 over outTime, deactivating it at the end; in
// real time, leaving the exceptions alone. asGroup fades through UIFader::FadeGroup, so the
// request takes over from the last one for the same target.
void FadeAlpha(bool inOrOut, engine::GameObject* target, engine::GameObject& window, float inTime,
               float outTime, const std::vector<engine::Ref<engine::Graphic>>& fadeExceptions,
               bool asGroup = false);

}  // namespace game
