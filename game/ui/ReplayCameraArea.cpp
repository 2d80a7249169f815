/*
 * Turns wheel, touch and pointer input into zoom, pan and follow calls on the replay player, which
 * each handler fetches anew. Update polls the wheel and the pinch, while drags and taps arrive as
 * pointer events. The touch count keeps the two apart: with two fingers down Update zooms and
 * OnDrag does nothing.
 */
#include "game/ui/ReplayCameraArea.h"

#include <cmath>

#include "engine/content/ClassRegistry.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/replay/IReplayPlayer.h"

namespace game {

void ReplayCameraArea::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("wheelZoom", &ReplayCameraArea::wheelZoom)
        .Field("doubleTapTime", &ReplayCameraArea::doubleTapTime)
        .Field("doubleTapDistance", &ReplayCameraArea::doubleTapDistance);
}

void ReplayCameraArea::Update() {
    IReplayPlayer* player = IReplayPlayer::Get();
    if (player == nullptr || !player->IsOpen()) return;
    if (const float notches = engine::Input::WheelDelta(); notches != 0.0f) {
        const engine::Vector3 mouse = engine::Input::MousePosition();
        // The power makes notches multiply: at 1.15, two notches give about 1.32 and one notch
        // back about 0.87, so scrolling back undoes scrolling in.
        player->Zoom(std::pow(wheelZoom, notches), {mouse.x, mouse.y});
    }
    // Two fingers: the change of the distance between them zooms about their middle.
    if (engine::Input::TouchCount() >= 2) {
        const engine::Vector2 a = engine::Input::GetTouch(0).position;
        const engine::Vector2 b = engine::Input::GetTouch(1).position;
        const float distance = std::hypot(a.x - b.x, a.y - b.y);
        // The first frame of a pinch only records a distance. After that, 200 pixels growing to
        // 220 zooms by 1.1.
        if (pinchDistance > 0.0f && distance > 0.0f) {
            player->Zoom(distance / pinchDistance, (a + b) * 0.5f);
        }
        pinchDistance = distance;
    } else {
        pinchDistance = 0.0f;
    }
}

void ReplayCameraArea::OnPointerDown(engine::PointerEventData&) {}

void ReplayCameraArea::OnPointerClick(engine::PointerEventData& eventData) {
    IReplayPlayer* player = IReplayPlayer::Get();
    if (player == nullptr) return;
    const float now = engine::Time::RealTime();
    const engine::Vector2 at = eventData.position;
    const bool twice =
        lastTapAt >= 0.0f && now - lastTapAt <= doubleTapTime &&
        std::hypot(at.x - lastTapPosition.x, at.y - lastTapPosition.y) <= doubleTapDistance;
    if (twice) {
        player->FollowAgain();
        // Clearing the time ends the pair, so a third quick tap counts as a first one.
        lastTapAt = -1.0f;
        return;
    }
    lastTapAt = now;
    lastTapPosition = at;
}

// The drag's first move comes to OnDrag too.
void ReplayCameraArea::OnBeginDrag(engine::PointerEventData&) {}

void ReplayCameraArea::OnDrag(engine::PointerEventData& eventData) {
    IReplayPlayer* player = IReplayPlayer::Get();
    // A pinch zooms; its fingers do not pan as well.
    if (player == nullptr || engine::Input::TouchCount() >= 2) return;
    player->Pan(eventData.delta);
    // A drag between two taps keeps them from pairing.
    lastTapAt = -1.0f;
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::ReplayCameraArea, "ReplayCameraArea")
