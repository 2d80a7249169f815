// The replay reader under fuzzing: an input is a replay file of the data folder's replays/ (what
// `--replay FILE` reads). A file is refused with a fault that says what is wrong, or read whole;
// one that is read is written again the same.

#include "fuzz/FuzzTarget.h"
#include "game/replay/ReplayFile.h"

namespace fuzz {
namespace {

class ReplaySession : public Session {
public:
    std::string Run(std::string_view input) override {
        std::string fault;
        const std::optional<game::ReplayRecord> record = game::ParseReplay(input, fault);
        if (!record) return fault.empty() ? "a refused replay gave no reason" : std::string();
        if (!fault.empty()) return "a replay that was read left a fault: " + fault;
        const std::string again = game::FormatReplay(*record);
        const std::optional<game::ReplayRecord> reread = game::ParseReplay(again, fault);
        if (!reread) return "a replay written again is refused: " + fault;
        if (game::FormatReplay(*reread) != again) return "a replay written again reads otherwise";
        return {};
    }
};

}  // namespace

std::unique_ptr<Session> OpenReplaySession() {
    return std::make_unique<ReplaySession>();
}

}  // namespace fuzz
