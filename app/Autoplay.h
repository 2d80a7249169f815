#pragma once

namespace app {

// What a level played by itself is asked to do.
struct AutoplayInputs {
    // The dismount is held so that its swing stops at dismountProgress (0..1) at dismountAt
    // seconds of game time; never pressed when dismountAt is negative.
    float dismountAt = -1.0f;
    float dismountProgress = 0.5f;
    float rampHeight = -1.0f;  // the ramp height saved before the run; negative: as saved
};

// Plays a level the way a player's fingers would: pointer presses and releases on the level's
// own gas and dismount controls, at the centres of their rectangles on screen, handed to the
// engine's input system. The gas is tapped once; the dismount is pressed when the arrow's swing
// would reach the asked progress by the asked release time, and released then.
class Autoplay {
public:
    // The frame in which the gas press lands; its pointer lifts two frames later.
    static constexpr long gasFrame = 11;

    // Saves the ramp height, before the level's first frame reads it, as the ramp slider would.
    explicit Autoplay(const AutoplayInputs& inputs);

    // Before each frame: queues the pointer events of the coming frame. False once the run has
    // ended and its results have had time to show.
    bool Step();

private:
    AutoplayInputs inputs;
    bool pressed = false;
    bool released = false;
    long endFrame = -1;  // the first frame to come after the run ended
};

}  // namespace app
