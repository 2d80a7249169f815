#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// What one run of the inputs shares (an engine, a data folder), made before the first input and
// kept until after the last.
class Session {
public:
    virtual ~Session() = default;
    // Reads one input the way the game reads a file of its kind. Returns what went wrong with how
    // it was handled, or an empty string when it was handled soundly: read, or refused with a
    // logged fault that names the file. A crash or a sanitizer report is a finding too.
    virtual std::string Run(std::string_view input) = 0;
};

// A reader of outside data under test.
struct Target {
    std::string name;  // also its seed corpus: fuzz/corpus/NAME
    std::function<std::unique_ptr<Session>()> open;
};

// Every target: "content" (scenes and templates), "preferences" (the saved preferences file),
// "input-script" (the headless runner's --input file), "content-archive" (the release's
// content.pak) and "replay" (a recorded run's file).
const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

std::unique_ptr<Session> OpenContentSession();
std::unique_ptr<Session> OpenPreferencesSession();
std::unique_ptr<Session> OpenInputScriptSession();
std::unique_ptr<Session> OpenContentArchiveSession();
std::unique_ptr<Session> OpenReplaySession();

}  // namespace fuzz
