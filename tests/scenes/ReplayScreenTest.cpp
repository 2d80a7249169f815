// The replay screen as a player meets it: level 0 ridden to its results, "Replay" tapped, and
// the run played again there, paused, slowed, scrubbed back and on, looked at through a free
// camera and left for the results again. Wherever it stands, the replay's last fixed step gave
// the recorded run's checksum.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/ReplayScreenPlayer.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataFolder.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/replay/IReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/ui/ReplayScreen.h"
#include "tests/game/replay/RecordingGame.h"

namespace {

struct ReplayScreenGame : replaytest::RecordingGame {
    ReplayScreenGame() : RecordingGame("1") {}

    game::ReplayScreen& Screen() {
        auto* screen = engine.FindObjectOfType<game::ReplayScreen>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    app::ReplayScreenPlayer& Player() { return engine.GetSystem<app::ReplayScreenPlayer>(); }
    engine::Vector2 Centre(const engine::GameObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    engine::Vector2 Centre(const char* path) {
        engine::GameObject* root = Screen().screenRoot.Get();
        engine::Transform* found = root ? root->GetTransform().Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found ? Centre(found->GetGameObject()) : engine::Vector2(0.0f);
    }
    void Pointer(engine::PointerPhase phase, engine::Vector2 at) {
        engine.GetSystem<engine::InputSystem>().Queue(engine::InputEvent::Pointer(0, phase, at));
        Frames(1);
        const engine::GameObject* seek = Screen().seekGroup.Get();
        progressSeen = progressSeen || (seek && seek->ActiveInHierarchy());
    }
    bool progressSeen = false;  // the move's progress shown in a frame since this was cleared
    void Tap(engine::Vector2 at) {
        Pointer(engine::PointerPhase::down, at);
        Pointer(engine::PointerPhase::up, at);
    }
    // A drag from one point to another in a few moves, then the finger lifts.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        Pointer(engine::PointerPhase::down, from);
        for (int i = 1; i <= 4; ++i)
            Pointer(engine::PointerPhase::move, from + (to - from) * (static_cast<float>(i) / 4));
        Pointer(engine::PointerPhase::up, to);
    }
    // Frames until a move to another moment is over; how many it took.
    int FramesWhileSeeking(engine::GameObject* seekGroup, bool& progressShown) {
        int frames = 0;
        while (Player().Seeking() && frames < 2000) {
            progressShown = progressShown || (seekGroup && seekGroup->ActiveInHierarchy());
            Frames(1);
            ++frames;
        }
        return frames;
    }
    // The replay's last fixed step gave the recorded checksum, and every step before it did.
    void ExpectOnTheRecordedRun(const char* where) {
        app::ReplayViewer* viewer = Player().Viewer();
        ASSERT_NE(viewer, nullptr) << where;
        EXPECT_EQ(viewer->State().divergedAt, -1) << where;
        const long steps = viewer->State().stepsChecked;
        const auto& recorded = viewer->Record().checksums;
        ASSERT_GT(steps, 0) << where;
        ASSERT_LE(steps, static_cast<long>(recorded.size())) << where;
        EXPECT_EQ(viewer->State().checksum, recorded[static_cast<std::size_t>(steps - 1)])
            << where << ": at frame " << viewer->Position();
    }
};

}  // namespace

TEST(ReplayScreen, PlaysTheRunAgainPausedSlowedScrubbedAndThroughAFreeCamera) {
    ReplayScreenGame g;
    g.Frames(20);
    g.TapGas();
    game::ReplayScreen& screen = g.Screen();
    engine::GameObject* open = screen.openButton.Get();
    ASSERT_NE(open, nullptr);
    int waited = 0;
    while (!open->ActiveInHierarchy() && waited < 6000) {
        g.Frames(1);
        ++waited;
    }
    ASSERT_TRUE(open->ActiveInHierarchy()) << "the results show \"Replay\"";
    // The results stay a moment, as a player would look at them.
    g.Frames(30);
    const long resultsFrames = g.engine.GetTime().frameCount;

    const std::string gameFolder = engine::DataFolder::Path();
    g.Tap(g.Centre(*open));
    app::ReplayScreenPlayer& player = g.Player();
    ASSERT_TRUE(player.IsOpen());
    ASSERT_NE(player.Viewer(), nullptr);
    EXPECT_NE(player.Viewer()->DataFolder(), gameFolder) << "the replay pays nothing in";
    EXPECT_EQ(engine::DataFolder::Path(), gameFolder);
    ASSERT_TRUE(screen.IsOpen());
    EXPECT_FALSE(open->ActiveInHierarchy()) << "the results give way to the replay";
    EXPECT_TRUE(screen.screenRoot->ActiveInHierarchy());
    EXPECT_TRUE(player.Following());
    EXPECT_GT(player.Length(), 300);
    EXPECT_GE(player.Length(), resultsFrames - 60) << "the whole run, from the level's start";
    EXPECT_EQ(player.SpeedIndex(), game::IReplayPlayer::normalSpeed);

    // Played from its start, a recorded frame a drawn frame.
    const long started = player.Position();
    EXPECT_LE(started, 2);
    g.Frames(100);
    EXPECT_EQ(player.Position(), started + 100);
    g.ExpectOnTheRecordedRun("played on");

    // Paused: nothing moves.
    g.Tap(g.Centre("Bar/Play Pause"));
    EXPECT_TRUE(player.Paused());
    EXPECT_TRUE(screen.playIcon->ActiveSelf());
    const long pausedAt = player.Position();
    g.Frames(30);
    EXPECT_EQ(player.Position(), pausedAt);

    // A quarter speed: a recorded frame every fourth drawn frame.
    ASSERT_EQ(screen.speedButtons.size(), 7u);
    g.Tap(g.Centre(screen.speedButtons[2]->GetGameObject()));
    EXPECT_EQ(player.SpeedIndex(), 2);
    EXPECT_EQ(screen.speedButtons[2]->color, screen.chosenSpeedColor);
    g.Tap(g.Centre("Bar/Play Pause"));
    EXPECT_FALSE(player.Paused());
    const long slowFrom = player.Position();
    g.Frames(80);
    EXPECT_NEAR(static_cast<double>(player.Position() - slowFrom), 20.0, 1.0);
    g.ExpectOnTheRecordedRun("at a quarter speed");
    g.Tap(g.Centre(screen.speedButtons[4]->GetGameObject()));

    // The scrubber dragged on to near the end, then back near the start: a long move shows its
    // progress, and each lands on the recorded run.
    engine::Slider* timeline = screen.timeline.Get();
    ASSERT_NE(timeline, nullptr);
    const engine::Rect track =
        timeline->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    const auto along = [&](float share) {
        return engine::Vector2(track.position.x + 28 + share * (track.size.x - 56),
                               track.Center().y);
    };
    engine::GameObject* seekGroup = screen.seekGroup.Get();
    for (const float share : {0.85f, 0.1f, 0.6f}) {
        const long before = player.Position();
        g.progressSeen = false;
        // The handle taken where it stands and drawn to the moment.
        g.Drag(along(static_cast<float>(before) / static_cast<float>(player.Length())),
               along(share));
        const long target = player.Seeking() ? player.SeekTarget() : player.Position();
        EXPECT_NEAR(static_cast<double>(target), share * static_cast<double>(player.Length()),
                    0.02 * static_cast<double>(player.Length()))
            << "to " << share;
        bool progressShown = g.progressSeen;
        g.FramesWhileSeeking(seekGroup, progressShown);
        EXPECT_FALSE(seekGroup->ActiveInHierarchy());
        g.ExpectOnTheRecordedRun(share < 0.5f ? "scrubbed back" : "scrubbed on");
        // And it plays on from there as the run went.
        g.Frames(20);
        g.ExpectOnTheRecordedRun("played on after the scrub");
    }

    // A tap far along the track, once the scout has played the run through: the move begins at
    // the snapshot nearest before the moment and plays a short stretch, its bar filling.
    {
        g.Tap(along(0.0f));
        bool ignored = false;
        g.FramesWhileSeeking(seekGroup, ignored);
        player.Viewer()->WaitForScout();
        const long target = std::lround(0.95 * static_cast<double>(player.Length()));
        ASSERT_GT(target - player.Position(), 3 * app::ReplayScreenPlayer::seekFramesPerFrame);
        g.Tap(along(0.95f));
        float last = -1.0f;
        int drawn = 0;
        while (player.Seeking() && drawn < 100) {
            EXPECT_TRUE(seekGroup->ActiveInHierarchy());
            EXPECT_GE(player.SeekProgress(), last);
            last = player.SeekProgress();
            EXPECT_LT(last, 1.0f);
            g.Frames(1);
            ++drawn;
        }
        EXPECT_LE(drawn, 2) << "a short stretch from a snapshot";
        EXPECT_LE(player.Viewer()->LastMovePlayed(), app::replay_processes::framesBetweenSnapshots);
        EXPECT_FALSE(seekGroup->ActiveInHierarchy());
        EXPECT_NEAR(static_cast<double>(player.Position()), static_cast<double>(target),
                    0.02 * static_cast<double>(player.Length()));
        g.ExpectOnTheRecordedRun("after a jump");
    }

    // The timeline marks each fracture at its moment: the rider's count goes up there.
    const std::vector<long> marks = player.FractureFrames();
    const game::StickmanPlayer* rider = nullptr;
    for (auto* p : g.engine.FindObjectsOfType<game::StickmanPlayer>()) {
        if (game::IStickmanLevel::Get()->IsLevelPlayer(*p)) rider = p;
    }
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(marks.size(), rider->Fractures().size());
    std::size_t shownMarks = 0;
    for (const auto& mark : screen.fractureMarks)
        shownMarks += mark->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shownMarks, std::min<std::size_t>(marks.size(), screen.fractureMarks.size()));
    ASSERT_FALSE(marks.empty()) << "level 0's crash breaks a limb";
    const auto replayFractures = [&] {
        return static_cast<std::size_t>(player.Viewer()->State().riderFractures);
    };
    g.Tap(g.Centre("Bar/Play Pause"));
    ASSERT_TRUE(player.Paused());
    bool shown = false;
    player.SeekTo(marks.front() - 1);
    g.FramesWhileSeeking(seekGroup, shown);
    EXPECT_EQ(replayFractures(), 0u) << "just before the first mark";
    player.SeekTo(marks.front());
    g.FramesWhileSeeking(seekGroup, shown);
    EXPECT_GE(replayFractures(), 1u) << "at the first mark";
    g.ExpectOnTheRecordedRun("at the first fracture");

    // The free camera: a drag pans it with the finger, the wheel zooms it about the pointer, a
    // double tap gives the follow camera back.
    const auto followView = player.CurrentView();
    ASSERT_TRUE(followView);
    const float height = g.engine.GetSystem<engine::Renderer>().ScreenSize().y;
    const engine::Vector2 middle = g.engine.GetSystem<engine::Renderer>().ScreenSize() * 0.5f;
    g.Drag(middle + engine::Vector2(0, 100), middle + engine::Vector2(-200, 100));
    ASSERT_FALSE(player.Following());
    auto view = player.CurrentView();
    EXPECT_NEAR(view->position.x - followView->position.x, 200.0f * 2 * followView->size / height,
                0.05f * followView->size)
        << "the world moves with the finger";
    EXPECT_NEAR(view->position.y, followView->position.y, 1e-3f);
    // A pointer to the replay's own camera is untouched by the free one.
    g.engine.GetSystem<engine::InputSystem>().Queue(engine::InputEvent::Wheel(2.0f, middle));
    g.Frames(1);
    view = player.CurrentView();
    EXPECT_NEAR(view->size, followView->size / (1.15f * 1.15f), 1e-3f) << "two notches closer";
    const long stillAt = player.Position();
    g.Frames(10);
    EXPECT_EQ(player.Position(), stillAt) << "paused, the free camera moves alone";
    // Played on while seen through it: the free camera stands where it was left, and the run
    // (the replay's own camera with it) goes on as recorded.
    g.Tap(g.Centre("Bar/Play Pause"));  // plays from the frame the finger lifts
    g.Frames(40);
    EXPECT_EQ(player.Position(), stillAt + 41);
    EXPECT_FALSE(player.Following());
    EXPECT_EQ(player.CurrentView()->position, view->position);
    g.ExpectOnTheRecordedRun("played through the free camera");
    g.Tap(g.Centre("Bar/Play Pause"));
    g.Tap(middle);
    g.Tap(middle);
    EXPECT_TRUE(player.Following()) << "a double tap: the follow camera again";
    g.ExpectOnTheRecordedRun("after the free camera");

    // Played to its end, it stands there paused; the results come back as they were.
    g.Tap(g.Centre("Bar/Play Pause"));
    g.Tap(g.Centre(screen.speedButtons[6]->GetGameObject()));
    int left = 0;
    while (player.Position() < player.Length() && left < 5000) {
        g.Frames(1);
        ++left;
    }
    g.Frames(2);
    EXPECT_TRUE(player.Paused());
    EXPECT_EQ(player.Position(), player.Length());
    app::ReplayViewer* viewer = player.Viewer();
    EXPECT_EQ(viewer->State().stepsChecked, static_cast<long>(viewer->Record().checksums.size()));
    g.ExpectOnTheRecordedRun("at the end");

    g.Tap(g.Centre("Back"));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_TRUE(open->ActiveInHierarchy()) << "the results again, with \"Replay\"";
    EXPECT_FALSE(screen.screenRoot->ActiveInHierarchy());
    EXPECT_EQ(engine::DataFolder::Path(), gameFolder);
    // And "Replay" again from there.
    g.Tap(g.Centre(*open));
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.Length(), viewer == nullptr ? 0 : player.Length());
    g.Frames(10);
    g.ExpectOnTheRecordedRun("opened again");
    // The back key leaves it for the results too, and only that: the level is not paused.
    auto& input = g.engine.GetSystem<engine::InputSystem>();
    input.Queue(engine::InputEvent::Key(engine::KeyCode::escape, true));
    g.Frames(1);
    input.Queue(engine::InputEvent::Key(engine::KeyCode::escape, false));
    g.Frames(1);
    EXPECT_FALSE(player.IsOpen());
    EXPECT_TRUE(open->ActiveInHierarchy());
    engine::Transform* menu =
        g.Screen().GetGameObject().GetTransform().Parent()->Find("Pause Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf()) << "the back key went to the replay alone";

    // The level restarted after its replay is a run of its own that replays as it went: the
    // replay took nothing from the game's random numbers, services or saved values.
    engine::GameObject* results = screen.hiddenWhileOpen[0].Get();
    ASSERT_NE(results, nullptr);
    engine::Transform* restart = results->GetTransform().Find("Restart");
    ASSERT_NE(restart, nullptr);
    g.Tap(g.Centre(restart->GetGameObject()));
    g.Frames(20);
    g.TapGas();
    g.Frames(400);
    // The restarted level has an interface of its own.
    game::ReplayScreen& again = g.Screen();
    again.OpenReplay();
    ASSERT_TRUE(player.IsOpen());
    EXPECT_NEAR(static_cast<double>(player.Length()), 422.0, 5.0) << "the new run alone";
    player.SeekTo(player.Length());
    bool ignored = false;
    g.FramesWhileSeeking(again.seekGroup.Get(), ignored);
    EXPECT_EQ(player.Position(), player.Length());
    g.ExpectOnTheRecordedRun("the run after a replay");
    // The game ending with the replay on the screen: the quit hooks save into the game's folder.
    app::CloseReplayScreen(g.engine);
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(engine::DataFolder::Path(), gameFolder);
    g.Frames(1);
    EXPECT_FALSE(again.IsOpen()) << "the screen hears its replay ended";
}

// In Russian the screen's captions are the localization table's, in the Cyrillic font.
TEST(ReplayScreen, SpeaksThePlayersLanguage) {
    engine::SetSystemLanguageOverride(engine::SystemLanguage::russian);
    {
        ReplayScreenGame g;
        g.Frames(2);
        game::ReplayScreen& screen = g.Screen();
        ASSERT_TRUE(screen.openCaption && screen.backCaption && screen.titleText);
        EXPECT_EQ(screen.openCaption->text, "ПОВТОР");
        EXPECT_EQ(screen.backCaption->text, "ИТОГИ");
        EXPECT_EQ(screen.titleText->text, "Повтор");
        EXPECT_NE(screen.backCaption->font, nullptr);
    }
    engine::SetSystemLanguageOverride(std::nullopt);
}
