/*
 * Runs the strip as a small state machine stepped by Update. Start checks the references and
 * measures the spacing, StartOpening arms the glide to the saved level, StepOpening moves the
 * panel until openingT reaches 1, and one frame later the snapping takes over. Snapping picks the
 * nearest button by screen position, keeps its index in minButtonNum, rescales the buttons and
 * pulls the panel, unless Onvaluechange has set isRunning. Every step uses unscaled time, so a
 * changed time scale does not slow it.
 */
#include "game/ui/ScrollSanp.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "game/services/PrefKeys.h"

namespace game {

void ScrollSanp::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("ScrollPanel", &ScrollSanp::ScrollPanel)
        .Field("_Bttn", &ScrollSanp::_Bttn)
        .Field("_center", &ScrollSanp::_center)
        .Field("_RectPanel", &ScrollSanp::_RectPanel)
        .Field("duration", &ScrollSanp::duration)
        .Field("scale", &ScrollSanp::scale);
}

void ScrollSanp::Start() {
    isEnable = false;
    _distance.assign(_Bttn.size(), 0.0f);
    // Later code dereferences the panel and the marker unchecked. Returning here leaves started
    // false, which keeps Update and OnEnable idle.
    if (_Bttn.size() < 2 || !_Bttn[0] || !_Bttn[1] || !ScrollPanel || !_center) {
        engine::Log::Errorf(
            "{}: ScrollSanp needs its panel, its centre marker and at least two buttons",
            GetGameObject().GetName());
        return;
    }
    bttnDistance =
        static_cast<int>(std::abs(_Bttn[1]->AnchoredPosition().x - _Bttn[0]->AnchoredPosition().x));
    if (_RectPanel) {
        engine::Ref<ScrollSanp> self(this);
        _RectPanel->onValueChanged.AddListener([self](engine::Vector2) {
            if (self) self->Onvaluechange();
        });
    }
    started = true;
    StartOpening();
}

void ScrollSanp::OnEnable() {
    // The first activation opens from Start, once the spacing is known.
    if (started) StartOpening();
}

void ScrollSanp::StartOpening() {
    inited = false;
    value = engine::Preferences::GetInt(PrefKeys::levelSelected, PrefKeys::levelSelectedDefault);
    // A saved level outside the strip opens on its nearest end.
    value = std::clamp(value, 0, static_cast<int>(_Bttn.size()) - 1);
    openingT = 0.0f;
    opening = true;
    openingDone = false;
}

float ScrollSanp::PanelX() const {
    return ScrollPanel->AnchoredPosition().x;
}

void ScrollSanp::SetPanelX(float x) {
    ScrollPanel->SetAnchoredPosition(engine::Vector2(x, ScrollPanel->AnchoredPosition().y));
}

void ScrollSanp::StepOpening() {
    openingT += engine::Time::UnscaledDeltaTime() / duration;
    Scaling(value);
    minButtonNum = value;
    // The lerp starts from the panel's current x, so each frame covers a growing share of what
    // remains and a factor of 1 lands exactly. Value 3 with a spacing of 200 aims at -600.
    SetPanelX(engine::Mathf::Lerp(PanelX(), -static_cast<float>(value * bttnDistance),
                                  std::min(openingT, 1.0f)));
    if (openingT >= 1.0f) {
        opening = false;
        openingDone = true;
    }
}

void ScrollSanp::Update() {
    if (!started) return;
    if (opening) {
        StepOpening();
        return;
    }
    if (openingDone) {
        // One more frame before the snapping takes over.
        openingDone = false;
        inited = true;
        return;
    }
    if (!inited) return;
    // The centre marker and the buttons are measured in one space, the screen's.
    const float centre = _center->GetGameObject().GetTransform().Position().x;
    float smallest = INFINITY;
    for (size_t i = 0; i < _Bttn.size(); ++i) {
        _distance[i] =
            _Bttn[i] ? std::abs(centre - _Bttn[i]->GetGameObject().GetTransform().Position().x)
                     : INFINITY;
        smallest = std::min(smallest, _distance[i]);
    }
    for (size_t i = 0; i < _Bttn.size(); ++i) {
        // An exact compare works because smallest was copied from this array. On a tie the later
        // button stays in minButtonNum.
        if (_distance[i] != smallest) continue;
        minButtonNum = static_cast<int>(i);
        Scaling(minButtonNum);
    }
    if (!isRunning) {
        // A 0.02 s frame covers a tenth of the remaining distance; the cap stops frames longer
        // than 0.2 s from overshooting.
        SetPanelX(engine::Mathf::Lerp(PanelX(), -static_cast<float>(bttnDistance * minButtonNum),
                                      std::min(engine::Time::UnscaledDeltaTime() * 5.0f, 1.0f)));
    }
}

void ScrollSanp::Scaling(int k) {
    const float step = engine::Time::UnscaledDeltaTime() * 0.5f;
    for (size_t i = 0; i < _Bttn.size(); ++i) {
        if (!_Bttn[i]) continue;
        engine::Transform& t = _Bttn[i]->GetGameObject().GetTransform();
        const engine::Vector3 s = t.LocalScale();
        // Size 1 with scale 0.0085 and a 0.02 s frame gives 0.0085 + 0.9915 * 0.01, about 0.018.
        // The limits are tested before the step, so a button may rest slightly past them.
        const engine::Vector3 amount = scale + (s - scale) * step;
        if (static_cast<int>(i) == k) {
            if (s.x <= 1.0f) t.SetLocalScale(s + amount);
        } else if (s.x >= 0.85f) {
            t.SetLocalScale(s - amount);
        }
    }
}

void ScrollSanp::Onvaluechange() {
    isEnable = true;
    // The flag holds until the next value change.
    isRunning = _RectPanel && std::abs(_RectPanel->Velocity().x) > runningSpeed;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ScrollSanp, "ScrollSanp")
