// The scripted input reader under fuzzing: an input is the file given to the headless runner's
// --input. A file is refused whole with a fault naming it, or every event in it is handed out
// exactly once, and what the input system makes of the events stays inside what a screen and a
// hand can do.

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/ScratchFolder.h"

namespace fuzz {
namespace {

constexpr int frames = 240;
constexpr int pointerIds = 32;

bool Finite(engine::Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string CheckState(const engine::InputSystem& input) {
    if (!Finite(input.MousePosition()) || !Finite(input.MouseDelta())) {
        return "the mouse position is not finite";
    }
    if (input.Touches().size() > pointerIds) return "more touches than pointers";
    for (const engine::Touch& touch : input.Touches()) {
        if (touch.fingerId < 0 || touch.fingerId >= pointerIds) return "a touch of no pointer";
        if (!Finite(touch.position) || !Finite(touch.deltaPosition)) {
            return "a touch position is not finite";
        }
    }
    return {};
}

class InputScriptSession : public Session {
public:
    std::string Run(std::string_view input) override {
        const std::string path = folder.File("script.json");
        std::ofstream(path, std::ios::binary).write(input.data(), std::streamsize(input.size()));
        engine::ScriptedInputSource script;
        if (!script.LoadFile(path)) {
            if (script.LastFault().rfind(path, 0) != 0) {
                return "the fault does not name the file: " + script.LastFault();
            }
            if (script.Pending() != 0) return "a refused script kept events";
            return {};
        }
        const int events = script.Pending();
        int handed = 0;
        engine::InputSystem system;
        std::vector<engine::InputEvent> out;
        for (long frame = 1; frame <= frames; ++frame) {
            out.clear();
            script.Poll(frame, static_cast<double>(frame - 1) / 60.0, out);
            handed += static_cast<int>(out.size());
            for (const engine::InputEvent& event : out)
                system.Queue(event);
            system.BeginFrame();
            if (std::string fault = CheckState(system); !fault.empty()) return fault;
        }
        out.clear();
        script.Poll(LONG_MAX, std::numeric_limits<double>::max(), out);
        handed += static_cast<int>(out.size());
        if (handed != events || script.Pending() != 0) {
            return "events were lost or handed out twice";
        }
        return {};
    }

private:
    ScratchFolder folder;
};

}  // namespace

std::unique_ptr<Session> OpenInputScriptSession() {
    return std::make_unique<InputScriptSession>();
}

}  // namespace fuzz
