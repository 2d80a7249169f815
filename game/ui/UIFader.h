#pragma once

#include <vector>

#include "engine/core/Object.h"

#include "engine/core/Routine.h"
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
    // A show or hide of one group that takes over from the last one asked for the same group: a
    // request for what the group already shows, or is already fading to, changes nothing, so a
    // control asked to show every frame fades in once; a request the other way stops the running
    // fade where it is and starts its own.
    void FadeGroup(FadeSettings s);
    // A fade through the engine's own per-graphic alpha cross-fade; the root's active state is
    // set to setRootActive once duration seconds of real time have passed.
    void FadeNative(engine::GameObject* graphicRoot, float startAlpha, float targetAlpha,
                    float duration, bool setRootActive,
                    const std::vector<engine::Ref<engine::Graphic>>& exceptions,
                    bool ignoreTimeScale);
    // Stops every running fade and pending end-of-fade action where it is.
    void StopFade();

private:
    struct GroupFade {
        engine::Ref<engine::GameObject> root;
        engine::RoutineHandle routine;
        bool show = false;
    };
    engine::Routine FadeRoutine(FadeSettings s);
    std::vector<GroupFade> groupFades;
    engine::Routine SetActiveAfter(engine::Ref<engine::GameObject> root, float seconds,
                                   bool active);
};

}  // namespace game
