#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "game/core/RegisteredService.h"

namespace game {

// Plays the level's run just finished again for the replay screen, in the level it was played
// in, drawn in place of the level's world: paused, at one of the speeds, taken to any moment, and
// seen through the game's follow camera or a free one. The application provides it; with none
// registered the results panel has no "Replay".
class IReplayPlayer : public RegisteredService<IReplayPlayer> {
public:
    // The speeds, slowest first, as the screen names them.
    static constexpr int speedCount = 7;
    static constexpr const char* speedNames[speedCount] = {"1/16x", "1/8x", "1/4x", "1/2x",
                                                           "1x",    "2x",   "4x"};
    static constexpr int normalSpeed = 4;

    virtual ~IReplayPlayer() = default;
    // Plays the run just finished (saved first, if it is still being recorded) from its start;
    // false, logged, when there is none or it cannot be set up again.
    virtual bool Open() = 0;
    // Ends the replay; the level's own world is drawn again.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // One drawn frame of the screen: the recorded frames the speed gives it, or the next stretch
    // of a move to another moment.
    virtual void Frame() = 0;

    virtual void SetPaused(bool paused) = 0;
    virtual bool Paused() const = 0;
    // 0 (1/16x) to speedCount - 1 (4x); one outside them is clamped to the nearest.
    virtual void SetSpeed(int index) = 0;
    virtual int SpeedIndex() const = 0;

    // Recorded frames played so far, and in the whole run.
    virtual long Position() const = 0;
    virtual long Length() const = 0;
    // Takes the replay to a recorded frame over the coming drawn frames, from the snapshot
    // nearest before it, a bounded stretch a frame, so that a long move shows how far it is
    // rather than stopping the game. A later move replaces one under way.
    virtual void SeekTo(long frame) = 0;
    virtual bool Seeking() const = 0;
    virtual long SeekTarget() const = 0;
    // How far the move under way is, 0..1.
    virtual float SeekProgress() const = 0;
    // The recorded frames in which a limb of the rider fractured, in order.
    virtual const std::vector<long>& FractureFrames() const = 0;

    // The free camera: a drag of this many screen pixels (y up) moves the view with the finger;
    // a zoom by a factor (above 1: closer) keeps the world point under the screen point in place.
    // The first of either leaves the follow camera where it stood.
    virtual void Pan(engine::Vector2 screenDelta) = 0;
    virtual void Zoom(float factor, engine::Vector2 screenPoint) = 0;
    // Back to the game's own follow camera.
    virtual void FollowAgain() = 0;
    virtual bool Following() const = 0;

    static IReplayPlayer* Get() { return Registered(); }
};

}  // namespace game
