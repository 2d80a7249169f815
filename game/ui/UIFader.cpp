/*
 * Fades the graphics under a root object and sets whether that root is active at the end.
 * FadeAlpha fills in the settings for a show or hide and passes them to Fade or FadeGroup, which
 * both run FadeRoutine. FadeGroup also keeps a record of each root's running fade, so that a
 * request the other way can replace it. FadeNative leaves the alpha steps to the engine and
 * schedules only the final active state.
 */
#include "game/ui/UIFader.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/time/Time.h"

namespace game {
namespace {
using GraphicRefs = std::vector<engine::Ref<engine::Graphic>>;

// The graphics of the root and its active descendants, less the exceptions.
GraphicRefs Collect(engine::GameObject& root, const GraphicRefs& exceptions) {
    GraphicRefs out;
    for (engine::Graphic* g : root.GetComponentsInChildren<engine::Graphic>()) {
        const bool excepted =
            std::any_of(exceptions.begin(), exceptions.end(),
                        [g](const engine::Ref<engine::Graphic>& e) { return e == g; });
        if (!excepted) out.emplace_back(g);
    }
    return out;
}

void SetAlpha(const GraphicRefs& graphics, float alpha) {
    for (const auto& g : graphics) {
        if (g) g->SetAlpha(alpha);
    }
}
}  // namespace

void FadeSettings::Describe(engine::FieldBuilder<FadeSettings>& f) {
    f.Field("fadeGroupRoot", &FadeSettings::fadeGroupRoot)
        .Field("startAlpha", &FadeSettings::startAlpha)
        .Field("endAlpha", &FadeSettings::endAlpha)
        .Field("fadeTime", &FadeSettings::fadeTime)
        .Field("fadeExceptions", &FadeSettings::fadeExceptions)
        .Field("activateRoot", &FadeSettings::activateRoot)
        .Field("ignoreTimeScale", &FadeSettings::ignoreTimeScale);
}

void UIFader::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("canFade", &UIFader::canFade);
}

void UIFader::Fade(FadeSettings s) {
    // With fading switched off the request is dropped whole, so the root's active state does not
    // change either.
    if (canFade) StartRoutine(FadeRoutine(std::move(s)));
}

void UIFader::FadeGroup(FadeSettings s) {
    engine::GameObject* root = s.fadeGroupRoot.Get();
    if (!canFade || root == nullptr) return;
    // Finished fades are removed first, so a record found below means that a fade is still in
    // progress.
    std::erase_if(groupFades, [](const GroupFade& g) { return !g.root || !g.routine.IsRunning(); });
    // Copied out now, because s is moved into the routine below.
    const bool show = s.activateRoot;
    auto running = std::find_if(groupFades.begin(), groupFades.end(),
                                [root](const GroupFade& g) { return g.root == root; });
    if (running != groupFades.end()) {
        // The running fade is consulted before ActiveSelf, because a root being hidden stays
        // active until its fade ends. Judged by ActiveSelf alone, a show request during a hide
        // would seem already met and be ignored.
        if (running->show == show) return;
        // The replacement starts from its own startAlpha, not from the alpha the stopped fade had
        // reached.
        StopRoutine(running->routine);
        groupFades.erase(running);
    } else if (root->ActiveSelf() == show) {
        return;
    }
    groupFades.push_back(
        {engine::Ref<engine::GameObject>(root), StartRoutine(FadeRoutine(std::move(s))), show});
}

engine::Routine UIFader::FadeRoutine(FadeSettings s) {
    engine::GameObject* root = s.fadeGroupRoot.Get();
    if (root == nullptr) co_return;
    // Activated even for a hide, and before collecting, since only active descendants are
    // gathered. The list is made once, so graphics added during the fade are not touched.
    root->SetActive(true);
    const GraphicRefs graphics = Collect(*root, s.fadeExceptions);
    const float start = s.startAlpha;
    const float end = s.endAlpha;
    // The fraction of the fade done, advanced before each draw. With a fadeTime of 0.2 and frames
    // of 0.05 seconds, a fade from 0 to 1 draws about 0.25, 0.5, 0.75 and 1, and the root gets its
    // final active state on the following pass. A fadeTime of 0 draws the end alpha at once.
    float t = 0.0f;
    for (;;) {
        if (!(t < 1.0f)) {
            SetAlpha(graphics, end);
            // Tested through the reference and not the root pointer above, because the object may
            // have been destroyed while the routine waited.
            if (s.fadeGroupRoot) s.fadeGroupRoot->SetActive(s.activateRoot);
            co_return;
        }
        // A real-time fade advances by the frame's real time, so it keeps its length at any
        // time scale, 0 included; a game-time fade stretches with slow motion and stops with it.
        if (s.fadeTime > 0.0f) {
            const float delta =
                s.ignoreTimeScale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
            t += delta / s.fadeTime;
        } else {
            t = 1.0f;
        }
        SetAlpha(graphics, start + (end - start) * std::min(t, 1.0f));
        co_await engine::WaitFrame{};
    }
}

void UIFader::FadeNative(engine::GameObject* graphicRoot, float startAlpha, float targetAlpha,
                         float duration, bool setRootActive, const GraphicRefs& exceptions,
                         bool ignoreTimeScale) {
    if (!engine::IsLiving(graphicRoot)) return;
    if (setRootActive) graphicRoot->SetActive(true);
    const GraphicRefs graphics = Collect(*graphicRoot, exceptions);
    if (graphics.empty()) return;
    for (const auto& g : graphics) {
        g->color.a = startAlpha;
        g->CrossFadeAlpha(targetAlpha, duration, ignoreTimeScale);
    }
    StartRoutine(
        SetActiveAfter(engine::Ref<engine::GameObject>(graphicRoot), duration, setRootActive));
}

engine::Routine UIFader::SetActiveAfter(engine::Ref<engine::GameObject> root, float seconds,
                                        bool active) {
    co_await engine::WaitRealSeconds{seconds};
    if (root) root->SetActive(active);
}

void UIFader::StopFade() {
    // Records in groupFades stay behind, but their routines no longer run, so the next FadeGroup
    // that gets past its checks removes them.
    StopAllRoutines();
}

void FadeAlpha(bool inOrOut, engine::GameObject* target, engine::GameObject& window, float inTime,
               float outTime, const GraphicRefs& fadeExceptions, bool asGroup) {
    FadeSettings s;
    // Without a target the whole window is faded.
    s.fadeGroupRoot.Reset(target != nullptr ? target : &window);
    s.startAlpha = inOrOut ? 0.0f : 1.0f;
    s.endAlpha = inOrOut ? 1.0f : 0.0f;
    s.fadeTime = inOrOut ? inTime : outTime;
    s.fadeExceptions = fadeExceptions;
    s.activateRoot = inOrOut;
    s.ignoreTimeScale = true;
    UIFader* fader = UIFader::instance();
    // Without a fader nothing happens at all: the target is neither shown nor hidden.
    if (fader == nullptr) return;
    if (asGroup) {
        fader->FadeGroup(std::move(s));
    } else {
        fader->Fade(std::move(s));
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::UIFader, "UIFader")
