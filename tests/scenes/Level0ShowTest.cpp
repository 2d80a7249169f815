// What a player sees of a level 0 run, played by the headless runner's driver: the camera close on
// the throw and the landing and wide enough in flight to keep the ground, a shake at the hard hits,
// a note of the money each fracture adds, the distance readout in flight, and the rested rider
// beside the results panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "app/Autoplay.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraShake.h"
#include "game/effects/FloatingInGameNotification.h"
#include "game/flow/GameController.h"
#include "game/services/PrefKeys.h"
#include "game/services/RaceStatsManager.h"
#include "game/services/SlowmotionManager.h"
#include "game/stickman/StickmanPhysicsAnimation.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPhysicsLimb.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/ui/DistanceReadout.h"
#include "game/ui/InGameCanvas.h"
#include "tests/game/GameTestKit.h"

namespace {

using game::GameState;

// Filled by Play over one run. A flag that starts true is cleared by a single bad frame, and one
// that starts false needs a moment that sets it. The zooms are orthographic sizes, so a smaller
// number means a closer shot.
struct Show {
    float throwZoom = 0.0f;  // two seconds after the throw
    float widestInFlight = 0.0f;
    float landingZoom = 0.0f;  // a second after the first fracture past the barrier
    bool chestAlwaysShown = true;
    bool readoutFollows = true;  // the readout says the distance the run has made, every frame
    bool shook = false;
    int notes = 0;
    bool notesSayMoney = true;
    int fractures = 0;
    // Stays at -1 if the readout is never sampled, which the test tells apart from a real distance
    // of 0.
    float readoutAtEnd = -1.0f;
    float resultsDistance = 0.0f;
    bool settledBesideThePanel = false;
};

Show Play(int shakeSetting) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    Show show;
    // Written before the scene loads, so the scene's objects find the setting already in place.
    engine::Preferences::SetInt(game::PrefKeys::cameraShake, shakeSetting);
    // Play returns a value, so a fatal assertion cannot be used here; the failure is recorded and
    // a default Show goes back.
    if (!session.Load(1)) {
        ADD_FAILURE() << engine::SceneLoader::LastFault();
        return show;
    }
    app::Autoplay autoplay({2.5f, 0.5f, 0.5f});
    long throwFrame = -1;
    long endFrame = -1;
    long landingFrame = -1;
    int fracturesAtThrow = 0;
    // Remembers notes by address only, so one that stays up for many frames is counted once and a
    // destroyed one is never read again.
    std::set<const game::FloatingInGameNotification*> seen;
    // At most 90 seconds of game time at 60 frames a second. A run that never reaches its results
    // leaves settledBesideThePanel false.
    for (int frame = 1; frame < 60 * 90; ++frame) {
        // The driver acts before the frame and every sample below is taken after it, so each
        // reading shows that frame's outcome.
        autoplay.Step();
        session.engine.Frame(1.0f / 60.0f);
        const long f = engine::Time::FrameCount();
        game::GameController& gc = *game::GameController::instance;
        game::CameraFollow& camera = *game::CameraFollow::instance;
        const game::RaceStatsManager& stats = *game::RaceStatsManager::instance;
        const game::StickmanPhysicsAnimation& driver = *gc.player->physicsAnimationController;
        const engine::Transform& chest =
            driver.physicsController->GetLimb("spine1")->GetLimbTransform();
        const float zoom = camera.cam->orthographicSize;
        const auto* slow = game::SlowmotionManager::InstanceIfExist();
        // The first frame of slow motion marks the throw. The fracture count at that moment is the
        // baseline for recognising the landing.
        if (throwFrame < 0 && slow != nullptr && slow->isRunningSlowmotion) {
            throwFrame = f;
            fracturesAtThrow = stats.currentRaceStats.fracturesCount;
        }
        // Two seconds into the slow motion, the shot has closed in.
        if (throwFrame > 0 && f == throwFrame + 120) show.throwZoom = zoom;
        // Sampling starts more than a second after the throw: with the throw at frame 150, the
        // first frame judged is 211.
        if (gc.gameState() == GameState::gameplay && throwFrame > 0 && f > throwFrame + 60) {
            const engine::Vector3 d = chest.Position() - camera.GetTransform().Position();
            // An orthographic size is half the view's height, and times the aspect it is half the
            // width. At size 4 on a 16:9 screen the chest may be 4 units off vertically and about
            // 7.1 sideways.
            if (std::fabs(d.y) > zoom || std::fabs(d.x) > zoom * camera.cam->Aspect())
                show.chestAlwaysShown = false;
            show.widestInFlight = std::max(show.widestInFlight, zoom);
            // Needs both a fracture beyond the baseline and a chest past x = 5, so breaks suffered
            // at the barrier do not count as the landing.
            if (landingFrame < 0 && stats.currentRaceStats.fracturesCount > fracturesAtThrow &&
                chest.Position().x > 5.0f) {
                landingFrame = f;
            }
        }
        // Kept outside the gameplay check, so the sample is still taken if the run ends within
        // that second.
        if (landingFrame > 0 && f == landingFrame + 60) show.landingZoom = zoom;
        // The readout wakes with the controls of the run, when the rider is thrown.
        const game::DistanceReadout* readout = game::DistanceReadout::instance.Get();
        if (gc.gameState() == GameState::gameplay && readout != nullptr) {
            const float made =
                stats.Measured(driver.airTime, driver.maxXPos, driver.maxYPos).maxDistance;
            // The tolerance admits a value rounded to one decimal, which is off by at most 0.05,
            // plus a little float error.
            if (std::fabs(readout->ShownDistance() - made) > 0.051f) show.readoutFollows = false;
            // Overwritten on each gameplay frame, so the last reading before the results is the
            // one kept.
            show.readoutAtEnd = readout->ShownDistance();
        }
        if (gc.gameState() == GameState::gameplay && game::CameraShake::instance->IsShaking())
            show.shook = true;
        for (const auto* note :
             session.engine.FindObjectsOfType<game::FloatingInGameNotification>()) {
            if (!seen.insert(note).second) continue;
            ++show.notes;
            int money = 0;
            // A note without a label reads as empty text and fails the scan below, while "+150 $"
            // yields 150.
            const std::string text = note->label ? note->label->text : "";
            if (std::sscanf(text.c_str(), "+%d $", &money) != 1 || money <= 0)
                show.notesSayMoney = false;
        }
        if (gc.gameState() == GameState::after_gameplay) {
            // The totals are taken once, on the first frame after gameplay.
            if (endFrame < 0) {
                endFrame = f;
                show.fractures = stats.currentRaceStats.fracturesCount;
                show.resultsDistance = stats.currentRaceStats.maxDistance;
            }
            // Waits a second and a half for the shot to settle, judges it once and leaves the
            // loop.
            if (f > endFrame + 90) {
                // The chest on screen, left of the results panel.
                const engine::Vector3 p = camera.cam->WorldToScreenPoint(chest.Position());
                engine::Transform* panel =
                    game::InGameCanvas::instance->GetTransform().Find("Game End/Results Panel");
                const engine::Rect r =
                    panel->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
                // Screen pixels with margins: if the panel's left edge is at 700, the chest must
                // lie between 40 and 660 across and between 200 and 600 in height.
                show.settledBesideThePanel = p.x > 40.0f && p.x < r.position.x - 40.0f &&
                                             p.y > 200.0f && p.y < 720.0f - 120.0f &&
                                             std::fabs(zoom - camera.resultsFraming.size) < 1e-4f;
                break;
            }
        }
    }
    return show;
}

TEST(Level0Show, TheCameraTheNotesAndTheReadoutFollowTheRunToItsResults) {
    const Show show = Play(1);
    EXPECT_LT(show.throwZoom, 4.0f) << "close on the throw";
    EXPECT_GT(show.widestInFlight, show.throwZoom + 0.5f) << "wider in the air, for the ground";
    EXPECT_LT(show.landingZoom, 4.0f) << "close again on the landing";
    EXPECT_TRUE(show.chestAlwaysShown);
    EXPECT_TRUE(show.readoutFollows);
    EXPECT_GE(show.readoutAtEnd, 0.0f) << "the readout was shown";
    EXPECT_NEAR(show.readoutAtEnd, show.resultsDistance, 0.06f);
    EXPECT_TRUE(show.shook);
    EXPECT_GT(show.notes, 0);
    // Fractures can share a note, so there may be fewer notes than fractures but never more.
    EXPECT_LE(show.notes, show.fractures) << "a note for a fracture, or for a few at once";
    EXPECT_TRUE(show.notesSayMoney);
    EXPECT_TRUE(show.settledBesideThePanel);
}

TEST(Level0Show, TheSavedShakeSettingKeepsTheCameraSteady) {
    const Show show = Play(0);
    EXPECT_FALSE(show.shook);
    // Notes also prove that the run got as far as its fractures, so the missing shake is not due
    // to a run without hits.
    EXPECT_GT(show.notes, 0) << "only the shake is switched off";
}

}  // namespace
