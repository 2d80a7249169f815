#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputEvent.h"

namespace engine {

// Input read from a script of timed events, for headless runs and tests (the format is described
// in engine/input/README.md). Each event is handed out once, in the first frame that reaches its
// frame number or game time; events due in the same frame keep the order of the file.
class ScriptedInputSource : public InputSource {
public:
    // False when the file is missing or malformed; the fault is logged naming the file, the
    // event and the field, and no event of the file is kept.
    bool LoadFile(const std::string& path);
    bool Load(const nlohmann::json& document, const std::string& file);
    const std::string& LastFault() const { return fault; }

    void Poll(long frame, double gameTime, std::vector<InputEvent>& out) override;
    // Events not yet handed out.
    int Pending() const;

private:
    struct Timed {
        bool byFrame = true;
        long frame = 0;
        double time = 0.0;
        InputEvent event;
        bool sent = false;
    };
    std::vector<Timed> events;
    size_t next = 0;  // the first event not yet sent
    std::string fault;
};

}  // namespace engine
