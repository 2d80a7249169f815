#pragma once

namespace engine {
class GameObject;
}

namespace app {

// What a level played by itself is asked to do.
struct AutoplayInputs {
    // The dismount is held so that its swing stops at dismountProgress (0..1) at dismountAt
    // seconds of game time; never pressed when dismountAt is negative.
    float dismountAt = -1.0f;
    float dismountProgress = 0.5f;
    float rampHeight = -1.0f;  // the ramp slider's value before the run; negative: as saved
    // The pause button is pressed at the first frame from pauseAt seconds of game time on (once
    // the gas was tapped), and Continue pauseFor frames later; never when pauseAt is negative.
    float pauseAt = -1.0f;
    int pauseFor = 0;
};

// Moves the level's ramp slider as the player would in the editor before the run: the value is
// shown, saved and the ramp raised. Nothing happens in a level without the slider.
void MoveRampSlider(float value);

// Plays a level the way a player's fingers would: pointer presses and releases on the level's
// own gas, dismount, pause and Continue controls, at the centres of their rectangles on screen,
// handed to the engine's input system. The gas is tapped once; the dismount is pressed when the
// arrow's swing would reach the asked progress by the asked release time, and released then.
// While the pause panel holds the game nothing else is touched, so a paused run plays the same
// game frames as one without the pause.
class Autoplay {
public:
    // The frame in which the gas press lands; its pointer lifts two frames later.
    static constexpr long gasFrame = 11;

    // Moves the ramp slider before the level's first frame, as the player would in the editor.
    explicit Autoplay(const AutoplayInputs& inputs);

    // Before each frame: queues the pointer events of the coming frame. False once the run has
    // ended and its results have had time to show.
    bool Step();

private:
    void StepPause(long frame, float now);
    void StepDismount(float now);

    AutoplayInputs inputs;
    long lastFrame = 0;    // the last frame stepped (a window paused by focus steps it again)
    long heldFrames = 0;   // frames the pause panel held so far
    long pauseFrame = -1;  // the frame the pause button went down in
    bool pressed = false;
    bool released = false;
    long endFrame = -1;  // the first played frame to come after the run ended
};

}  // namespace app
