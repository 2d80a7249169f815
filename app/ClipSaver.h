#pragma once

#include <sys/types.h>
#include <string>

#include "engine/core/EngineSystem.h"
#include "game/replay/IClipSaver.h"

namespace app {

// The desktop's clip saver: the run being recorded is saved as a replay, and a headless copy of
// the game (this executable, `--headless --replay FILE --export-clip OUT`) films its crash into
// the pictures folder while the game goes on; its progress lines fill the button's bar. The clip
// is handed to the platform's share when it is whole.
class ClipSaver : public engine::EngineSystem, public game::IClipSaver {
public:
    // executable: the game's own executable.
    explicit ClipSaver(std::string executable);
    ~ClipSaver() override;

    bool SaveClip() override;
    State GetState() const override { return state; }
    float Progress() const override { return progress; }
    const std::string& SavedPath() const override { return clipPath; }

    // Reads the copy's progress and sees whether it is done.
    void BeginFrame() override;

private:
    void ReadProgress();
    void Finish(bool whole);

    std::string executable;
    State state = State::idle;
    float progress = 0.0f;
    std::string clipPath;
    pid_t child = -1;
    int progressPipe = -1;
    std::string pending;  // progress text not yet read to a line's end
};

}  // namespace app
