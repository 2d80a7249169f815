#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenes/WreckwayProcess.h"

namespace scenetest {

// A run of the game with its own data folder: what it printed, its summary, and the replay files
// it left in the folder's replays/.
struct RecordedRun {
    RunResult run;
    nlohmann::json summary;
    std::vector<std::string> replays;  // paths
};

inline RecordedRun RecordRun(const std::string& arguments,
                             const engine::testing::TempFolder& data) {
    RecordedRun r;
    r.run = RunWreckway(arguments + " --data-dir '" + data.path + "'");
    r.summary = LastLine(r.run.output);
    for (const std::string& name : engine::Files::List(data.File("replays")))
        r.replays.push_back(data.File("replays/" + name));
    return r;
}

// `wreckway --headless --replay FILE`, with more arguments after it.
inline RunResult RunReplay(const std::string& file, const std::string& more = "") {
    return RunWreckway("--headless --replay '" + file + "'" + more);
}

}  // namespace scenetest
