/*
 * Puts a recorded run on the game's screen in place of the level's world. Open saves the run,
 * loads it back from its file and starts a ReplayViewer; from then on Frame moves the replay once
 * per call, while the renderer's world pass calls DrawWorld. A pending seek takes the place of
 * normal playing in Frame until its target is reached. The view is either the replayed level's
 * camera or a free one, which Pan and Zoom start from the last followed view. A failure in playing
 * or drawing ends in Close, after which the getters fall back to fixed values.
 */
#include "app/ReplayScreenPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/ReplayRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/stickman/StickmanPlayer.h"

namespace app {

ReplayScreenPlayer::ReplayScreenPlayer() {
    game::IReplayPlayer::Register(this);
}

ReplayScreenPlayer::~ReplayScreenPlayer() {
    game::IReplayPlayer::Unregister(this);
}

// Opening an open replay changes nothing. The world pass is set only after the viewer has started,
// so an earlier failure leaves the game's own world on the screen.
bool ReplayScreenPlayer::Open() {
    if (viewer) return true;
    game = &engine::Engine::Current();
    const std::string path = SaveRunForReplay(*game);
    if (path.empty()) {
        engine::Log::Errorf("The replay cannot be shown: no run was saved");
        return false;
    }
    std::string fault;
    std::optional<game::ReplayRecord> record = game::ReplayStore::Load(path, fault);
    if (!record) {
        engine::Log::Errorf("The replay cannot be shown: {}", fault);
        return false;
    }
    // The fractures of the run as the level's rider counted them, by the frame played when each
    // came (the replay's clock begins where the run's began).
    fractureFrames.clear();
    // The fractures are read from the game's live level, not from the replay, so they are known
    // before a frame is replayed.
    const game::IStickmanLevel* level = game::IStickmanLevel::Get();
    for (const auto* rider : game->FindObjectsOfType<game::StickmanPlayer>()) {
        if (level == nullptr || !level->IsLevelPlayer(*rider)) continue;
        for (const auto& f : rider->Fractures()) {
            // With a clock that began at frame 500, a fracture at frame 620 is marked at 120.
            // Marks before the run or past its last frame are dropped.
            const long at = f.frame - record->clock.frameCount;
            if (at >= 0 && at <= record->FrameCount()) fractureFrames.push_back(at);
        }
    }
    std::sort(fractureFrames.begin(), fractureFrames.end());

    viewer = std::make_unique<ReplayViewer>(std::move(*record));
    if (!viewer->Start(fault)) {
        viewer.reset();
        engine::Log::Errorf("The replay cannot be shown: {}", fault);
        return false;
    }
    seekTarget = -1;
    following = true;
    game->GetSystem<engine::Renderer>().SetWorldPass(
        [this](engine::RenderDevice& into) { DrawWorld(into); });
    return true;
}

void ReplayScreenPlayer::Close() {
    if (!viewer) return;
    viewer.reset();
    seekTarget = -1;
    fractureFrames.clear();
    if (game != nullptr) game->GetSystem<engine::Renderer>().SetWorldPass({});
}

void ReplayScreenPlayer::Fail(const std::string& fault) {
    engine::Log::Errorf("The replay cannot go on: {}", fault);
    Close();
}

// A seek plays on even while the replay is paused, because PlayToward does not look at the pause.
void ReplayScreenPlayer::Frame() {
    if (!viewer) return;
    if (seekTarget < 0) {
        viewer->Frame();
        return;
    }
    std::string fault;
    // Each drawn frame the move may start again from a snapshot the scout has left meanwhile,
    // nearer the moment than where the replay stands.
    bool ok = viewer->BeginMove(seekTarget, fault);
    // Kept from the first step of the seek only: later steps may start from a nearer snapshot, and
    // SeekProgress needs a fixed beginning.
    if (ok && seekFrom < 0) seekFrom = viewer->MoveFrom();
    ok = ok && viewer->PlayToward(seekTarget, seekFramesPerFrame, fault);
    if (!ok) {
        Fail(fault);
        return;
    }
    if (viewer->Position() >= seekTarget) seekTarget = -1;
}

void ReplayScreenPlayer::SetPaused(bool paused) {
    if (viewer) viewer->SetPaused(paused);
}

bool ReplayScreenPlayer::Paused() const {
    return viewer && viewer->Paused();
}

void ReplayScreenPlayer::SetSpeed(int index) {
    if (viewer) viewer->SetSpeed(index);
}

int ReplayScreenPlayer::SpeedIndex() const {
    return viewer ? viewer->SpeedIndex() : normalSpeed;
}

long ReplayScreenPlayer::Position() const {
    return viewer ? viewer->Position() : 0;
}

long ReplayScreenPlayer::Length() const {
    return viewer ? viewer->Length() : 0;
}

void ReplayScreenPlayer::SeekTo(long frame) {
    if (!viewer) return;
    frame = std::clamp(frame, 0L, viewer->Length());
    // Seeking to the frame already shown also cancels a seek under way.
    if (frame == viewer->Position()) {
        seekTarget = -1;
        return;
    }
    seekTarget = frame;
    // Frame fills this in on its next call; until then SeekProgress reports 0.
    seekFrom = -1;
}

float ReplayScreenPlayer::SeekProgress() const {
    if (!viewer || seekTarget < 0 || seekFrom < 0) return seekTarget < 0 ? 1.0f : 0.0f;
    // Counted from where the move began, so that the bar never goes back when the move jumps
    // ahead to a snapshot.
    const long from = seekFrom;
    const long span = seekTarget - from;
    if (span <= 0) return 1.0f;
    // For a seek from 180 to 480, standing at 330 gives 150 of 300, or 0.5.
    const long done = std::clamp(viewer->Position() - from, 0L, span);
    return static_cast<float>(done) / static_cast<float>(span);
}

std::optional<ReplayScreenPlayer::View> ReplayScreenPlayer::CurrentView() {
    if (!viewer) return std::nullopt;
    if (!following) return free;
    return viewer->CameraView();
}

void ReplayScreenPlayer::LeaveFollowCamera() {
    if (!following) return;
    // Without a camera in the player's last state there is no view to start from, so the replay
    // keeps following; Pan and Zoom test for that after the call.
    const std::optional<View> view = CurrentView();
    if (!view) return;
    free = *view;
    followSize = view->size;
    following = false;
}

void ReplayScreenPlayer::Pan(engine::Vector2 screenDelta) {
    if (!viewer || game == nullptr) return;
    LeaveFollowCamera();
    if (following) return;
    const float height = std::max(1.0f, game->GetSystem<engine::Renderer>().ScreenSize().y);
    // The orthographic size is half the view's height: size 5 on a screen 1000 pixels high gives
    // 0.01 units per pixel.
    const float unitsPerPixel = 2.0f * free.size / height;
    free.position.x -= screenDelta.x * unitsPerPixel;
    free.position.y -= screenDelta.y * unitsPerPixel;
}

void ReplayScreenPlayer::Zoom(float factor, engine::Vector2 screenPoint) {
    if (!viewer || game == nullptr || !std::isfinite(factor) || factor <= 0.0f) return;
    LeaveFollowCamera();
    if (following) return;
    const engine::Vector2 screen = game->GetSystem<engine::Renderer>().ScreenSize();
    const float height = std::max(1.0f, screen.y);
    const engine::Vector2 fromCentre = screenPoint - screen * 0.5f;
    // The world point under the screen point stays there.
    const float before = 2.0f * free.size / height;
    // The limits hang on the size at which following was left, so repeated zooming cannot drift
    // past them. With a follow size of 5 the free size stays between 0.625 and 20.
    const float size =
        std::clamp(free.size / factor, followSize / closestZoom, followSize / farthestZoom);
    const float after = 2.0f * size / height;
    // Zooming from size 5 to 2.5 at 1000 pixels high, a point 100 pixels right of the centre was 1
    // unit away and is now 0.5, so the camera moves 0.5 to the right.
    free.position.x += fromCentre.x * (before - after);
    free.position.y += fromCentre.y * (before - after);
    free.size = size;
}

void ReplayScreenPlayer::DrawWorld(engine::RenderDevice& into) {
    if (!viewer || !into.Draws()) return;
    std::string fault;
    if (!viewer->Draw(into, following ? std::nullopt : std::optional<View>(free), fault)) {
        Fail(fault);
    }
}

void ReplayScreenPlayer::SceneEnding() {
    Close();
}

void InstallReplayScreen(engine::Engine& engine) {
    engine.SetSystem(std::make_unique<ReplayScreenPlayer>());
}

void CloseReplayScreen(engine::Engine& engine) {
    if (auto* player = engine.FindSystem<ReplayScreenPlayer>()) player->Close();
}

}  // namespace app
