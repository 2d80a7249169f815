#pragma once

#include <vector>

#include "engine/time/Routine.h"
#include "game/core/SinglentonBehaviour.h"
#include "game/ui/FadeSettings.h"

namespace game {

// The one service that fades groups of interface elements in and out. Every window shows and
// hides through it, so they all appear and disappear with the same timing, in real time, even
// while the game runs in slow motion. Each fade is a routine on the fader's object.
class UIFader : public SinglentonBehaviour<UIFader> {
public:
    static inline float standartFadeInTime = 0.2f;
    static inline float standartFadeOutTime = 0.3f;
    // A scene may switch fading off.
    bool canFade = true;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    // Starts an independent fade; several may run on one group at once, and the one stepped last
    // in a frame decides what is drawn.
    void Fade(FadeSettings s);
    // A fade through the engine's own per-graphic alpha cross-fade; the root's active state is
    // set to setRootActive once duration seconds of real time have passed.
    void FadeNative(engine::GameObject* graphicRoot, float startAlpha, float targetAlpha,
                    float duration, bool setRootActive,
                    const std::vector<engine::Ref<engine::Graphic>>& exceptions,
                    bool ignoreTimeScale);
    // Stops every running fade and pending end-of-fade action where it is.
    void StopFade();

private:
    engine::Routine FadeRoutine(FadeSettings s);
    engine::Routine SetActiveAfter(engine::Ref<engine::GameObject> root, float seconds,
                                   bool active);
};

}  // namespace game
