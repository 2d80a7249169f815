#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/ReplayViewer.h"
#include "engine/core/EngineSystem.h"
#include "game/replay/IReplayPlayer.h"

namespace engine {
class Engine;
class RenderDevice;
}  // namespace engine

namespace app {

// The replay screen's player in the game: the run just finished played again by a ReplayViewer
// in processes of its own, stepped with the game's frames and drawn in place of the level's
// world, under the game's interface. Nothing of the game's is shared with the replay: its
// engine, random generator, saved values and services are its processes' own. A move to another
// moment begins at the snapshot nearest before it and goes a bounded stretch of recorded frames
// per drawn frame, so that the screen can show how far it is.
class ReplayScreenPlayer : public engine::EngineSystem, public game::IReplayPlayer {
public:
    // Recorded frames a move to another moment plays per drawn frame.
    static constexpr long seekFramesPerFrame = 90;
    // The free camera's zoom, as a share of the follow camera's view where it was left.
    static constexpr float closestZoom = 8.0f;
    static constexpr float farthestZoom = 0.25f;

    ReplayScreenPlayer();
    ~ReplayScreenPlayer() override;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return viewer != nullptr; }
    void Frame() override;

    void SetPaused(bool paused) override;
    bool Paused() const override;
    void SetSpeed(int index) override;
    int SpeedIndex() const override;

    long Position() const override;
    long Length() const override;
    void SeekTo(long frame) override;
    bool Seeking() const override { return seekTarget >= 0; }
    long SeekTarget() const override { return seekTarget; }
    float SeekProgress() const override;
    const std::vector<long>& FractureFrames() const override { return fractureFrames; }

    void Pan(engine::Vector2 screenDelta) override;
    void Zoom(float factor, engine::Vector2 screenPoint) override;
    void FollowAgain() override { following = true; }
    bool Following() const override { return following; }

    // The replay's viewer while it is open (tests look into it).
    ReplayViewer* Viewer() { return viewer.get(); }
    // The camera the replay is drawn through now: where it stands and its orthographic size.
    using View = ReplayViewer::View;
    std::optional<View> CurrentView();

    // The level going ends its replay.
    void SceneEnding() override;

private:
    void DrawWorld(engine::RenderDevice& into);
    void LeaveFollowCamera();
    void Fail(const std::string& fault);

    engine::Engine* game = nullptr;  // the engine the screen is in
    std::unique_ptr<ReplayViewer> viewer;
    std::vector<long> fractureFrames;
    long seekTarget = -1;
    long seekFrom = -1;  // where the move to seekTarget began playing; -1: not yet
    bool following = true;
    View free;
    float followSize = 5.0f;  // the follow camera's size when the free camera left it
};

// Gives a game the replay screen's player (the window game and the headless runner alike).
void InstallReplayScreen(engine::Engine& engine);
// Ends a replay still on the game's screen, as the game ends: the quit hooks that follow save
// into the player's own data folder, not the replay's.
void CloseReplayScreen(engine::Engine& engine);

}  // namespace app
