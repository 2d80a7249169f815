/*
 * Steps an engine through fixed frames and checks what the static Input queries answer in each
 * one. Events come from inline JSON that Script loads into a ScriptedInputSource and hands to the
 * InputSystem, or from a direct Queue call; RunTo then runs frames, and Input is read between
 * steps. Frame numbers only go up, so a script has to be added before the frames it names are run.
 * The last test needs no engine: it loads malformed scripts straight into a source and checks the
 * fault text, the log and that no event is kept.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using Json = nlohmann::json;
// Used both as the step given to the engine and in the expected values, so an easing of 3 units a
// second is 3 * frame = 0.05 per frame.
constexpr float frame = 1.0f / 60.0f;

// An engine with its input system fed by a script given inline.
class InputTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each gets its own engine. It must be
    // declared before the reference below, whose initialiser calls it.
    Engine engine;
    InputSystem& input = engine.GetSystem<InputSystem>();

    // The name "test.json" is only the label put in front of faults; no file is opened.
    void Script(const char* json) {
        auto source = std::make_unique<ScriptedInputSource>();
        // An ASSERT returns from this helper only, not from the test. A script that fails to load
        // is therefore never added, and the test runs on without events.
        ASSERT_TRUE(source->Load(Json::parse(json), "test.json")) << source->LastFault();
        input.AddSource(std::move(source));
    }
    // Runs frames until Time::FrameCount() == n.
    void RunTo(long n) {
        // Runs nothing when n is already reached. The count has to advance on each Frame call or
        // this would never end; it does so even with the time scale at 0, which the Horizontal
        // test relies on.
        while (Time::FrameCount() < n)
            engine.Frame(frame);
    }
};

TEST_F(InputTest, KeysGoDownStayHeldAndGoUpOnTheirFrames) {
    Script(R"([{"frame": 2, "key": "space", "down": true},
               {"frame": 4, "key": "space", "down": false},
               {"frame": 5, "key": "a", "down": true},
               {"frame": 5, "key": "a", "down": false}])");
    RunTo(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::space));
    RunTo(2);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::space));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::AnyKeyDown());
    RunTo(3);
    // The down edge lasts one frame, while the held state stays until the up event of frame 4.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::space));
    EXPECT_TRUE(Input::GetKey(KeyCode::space));
    RunTo(4);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::space));
    EXPECT_FALSE(Input::GetKey(KeyCode::space));
    // Pressed and released within one frame: both edges are seen in it.
    RunTo(5);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::a));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::a));
    EXPECT_FALSE(Input::GetKey(KeyCode::a));
    RunTo(6);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::a));
}

TEST_F(InputTest, TimeStampsFollowGameTime) {
    Script(R"([{"time": 0.5, "key": "enter", "down": true}])");
    RunTo(30);  // game time reaches 0.5 at the end of frame 30
    // 30 frames of 1/60 s make 0.5 s, but only once frame 30 is over, so the event is taken up in
    // frame 31.
    EXPECT_FALSE(Input::GetKey(KeyCode::enter));
    RunTo(31);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::enter));
}

TEST_F(InputTest, TwoPointersAtOnceWithPhases) {
    Script(R"([{"frame": 1, "pointer": 0, "phase": "down", "x": 100, "y": 50},
               {"frame": 1, "pointer": 1, "phase": "down", "x": 900, "y": 60},
               {"frame": 3, "pointer": 1, "phase": "move", "x": 910, "y": 70},
               {"frame": 4, "pointer": 0, "phase": "up", "x": 100, "y": 50},
               {"frame": 4, "pointer": 1, "phase": "cancel", "x": 910, "y": 70}])");
    RunTo(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(900, 60));
    // Pointer 0 is the mouse's primary button too.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The mouse follows pointer 0 at (100, 50) and ignores pointer 1 at (900, 60).
    EXPECT_EQ(Input::MousePosition(), Vector3(100, 50, 0));
    RunTo(2);
    // No event falls in frame 2, so began gives way to stationary and the button's down edge ends
    // while the button stays held.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    RunTo(3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::moved);
    // The move from (900, 60) to (910, 70) gives (10, 10).
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 10));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::stationary);
    RunTo(4);
    // An ended or canceled touch still counts in the frame that reports it, and is gone in the
    // next one.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    RunTo(5);
    // The default touch read after this also has the phase began, so a caller must check the count
    // before trusting a phase.
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::began) << "past the end: a default touch";
}

TEST_F(InputTest, ATapShorterThanAFrameIsNotLost) {
    Script(R"([{"frame": 2, "pointer": 0, "phase": "down", "x": 10, "y": 10},
               {"frame": 2, "pointer": 0, "phase": "up", "x": 10, "y": 10}])");
    RunTo(2);
    // A touch shows one phase per frame, so the up is held over to frame 3. Keys differ: their two
    // edges can show in the same frame.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    RunTo(3);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    RunTo(4);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, SecondaryButtonAndMouseAxes) {
    Script(R"([{"frame": 1, "pointer": 0, "phase": "move", "x": 100, "y": 100},
               {"frame": 2, "mouse": 1, "down": true, "x": 150, "y": 90},
               {"frame": 3, "mouse": 1, "down": false}])");
    RunTo(1);
    EXPECT_EQ(Input::TouchCount(), 0) << "a hovering mouse is no touch";
    RunTo(2);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The pointer goes from (100, 100) to (150, 90), a motion of (50, -10), and the axes report a
    // tenth of it: 5 and -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
    RunTo(3);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // The release carries no position, so the pointer has not moved in this frame and the axis
    // drops straight to zero without easing.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, HorizontalEasesSnapsOnReversalAndRunsInRealTime) {
    Script(R"([{"frame": 1, "key": "right", "down": true},
               {"frame": 31, "key": "right", "down": false},
               {"frame": 31, "key": "a", "down": true},
               {"frame": 41, "key": "a", "down": false}])");
    RunTo(1);
    // The raw axis jumps to 1 at once, while the eased one has covered a single step of 3 / 60 =
    // 0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f * frame, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Nobody reads the axis for a while: it eases all the same.
    RunTo(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 30.0f * frame, 1e-4f);
    RunTo(30);
    // 30 steps of 0.05 would make 1.5; the value stops at exactly 1.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // Reversed: through zero at once, then easing the other way.
    RunTo(31);
    // One frame takes the axis from 1 to -0.05, so the reversal drops the old value instead of
    // easing down from it.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f * frame, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // Released while the game is stopped: it still falls back.
    Time::SetTimeScale(0.0f);
    RunTo(41);
    const float atRelease = Input::GetAxis("Horizontal");
    RunTo(43);
    // The value is negative here, so falling back means rising: two frames at 3 units a second add
    // 0.1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), atRelease + 2.0f * 3.0f * frame, 1e-4f);
    RunTo(80);
    // Enough frames have passed to overshoot, so an exact zero shows that the fall stops there.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, OppositeKeysCancelAndUnknownAxesAreReportedOnce) {
    // Queue feeds the system without any source; the events take effect in the next Frame. The two
    // keys belong to opposite sides of Horizontal, so 1 and -1 add up to 0.
    input.Queue(InputEvent::Key(KeyCode::left_arrow, true));
    input.Queue(InputEvent::Key(KeyCode::d, true));
    engine.Frame(frame);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    // GetAxis and GetAxisRaw share one report per name, so two failed reads leave one message. The
    // key queries below do the same.
    EXPECT_EQ(log.Count("Input Axis Jump is not setup"), 1);
    EXPECT_FALSE(Input::GetKey("hyperspace"));
    EXPECT_FALSE(Input::GetKeyDown("hyperspace"));
    EXPECT_EQ(log.Count("Input Key named: hyperspace is unknown"), 1);
}

TEST(ScriptedInput, MalformedScriptsNameTheEventAndFieldAndKeepNothing) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Events are numbered from 0, so the second case blames event 1. Its event 0 is valid and must
    // still be dropped. The value -1e39 is a fine double but lies beyond the range of a float.
    for (const Case& c : {
             Case{R"({"frame": 1})", "t.json: expected a list of events"},
             Case{R"([{"frame": 1, "key": "space", "down": true}, {"key": "a", "down": true}])",
                  "t.json: event 1: give either a frame or a time"},
             Case{R"([{"frame": 1, "time": 2, "key": "a", "down": true}])",
                  "t.json: event 0: give either a frame or a time"},
             Case{R"([{"frame": 1.5, "key": "a", "down": true}])", "t.json: event 0: frame:"},
             Case{R"([{"frame": 1e300, "key": "a", "down": true}])",
                  "t.json: event 0: frame: past any frame a run reaches"},
             Case{R"([{"time": -1, "key": "a", "down": true}])", "t.json: event 0: time:"},
             Case{R"([{"frame": 1, "key": "hyper", "down": true}])",
                  "t.json: event 0: key: unknown key \"hyper\""},
             Case{R"([{"frame": 1, "key": "a"}])", "t.json: event 0: down:"},
             Case{R"([{"frame": 1, "key": "a", "down": 1}])", "t.json: event 0: down:"},
             Case{R"([{"frame": 1, "pointer": 0, "phase": "tap", "x": 1, "y": 1}])",
                  "t.json: event 0: phase:"},
             Case{R"([{"frame": 1, "pointer": 0, "phase": "down", "x": 1}])",
                  "t.json: event 0: y:"},
             Case{R"([{"frame": 1, "pointer": 0, "phase": "down", "x": -1e39, "y": 1}])",
                  "t.json: event 0: x: expected a position on the screen"},
             Case{R"([{"frame": 1, "mouse": 0, "down": true, "x": 1, "y": 1e300}])",
                  "t.json: event 0: y: expected a position on the screen"},
             Case{R"([{"frame": 1, "pointer": 99, "phase": "down", "x": 1, "y": 1}])",
                  "t.json: event 0: pointer:"},
             Case{R"([{"frame": 1, "mouse": 4, "down": true}])", "t.json: event 0: mouse:"},
             Case{R"([{"frame": 1, "key": "a", "pointer": 0, "down": true}])",
                  "t.json: event 0: give exactly one of key, pointer or mouse"},
             Case{R"([{"frame": 1, "key": "a", "down": true, "repeat": 2}])",
                  "t.json: event 0: repeat: unknown field"},
             Case{R"([3])", "t.json: event 0: expected an object"},
         }) {
        LogCapture log;
        ScriptedInputSource source;
        EXPECT_FALSE(source.Load(Json::parse(c.json), "t.json")) << c.json;
        // Searching back from position 0 can only match at the start, so this is a prefix test.
        // Cases that end in a colon fix the event and field but leave the rest of the wording
        // open.
        EXPECT_EQ(source.LastFault().rfind(c.fault, 0), 0u) << source.LastFault();
        EXPECT_TRUE(log.Contains(LogLevel::error, source.LastFault()));
        EXPECT_EQ(source.Pending(), 0);
    }

    LogCapture log;
    ScriptedInputSource missing;
    EXPECT_FALSE(missing.LoadFile("/nonexistent/input.json"));
    EXPECT_TRUE(log.Contains(LogLevel::error,
                             "/nonexistent/input.json: the input script could not be read"));
}

}  // namespace
}  // namespace engine
