#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace scenetest {

// The game's executable run to its end, as a player's shell would run it.
struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output; what it logs to standard error is dropped
};

// The last line of the output read as JSON (the summary a headless run prints at its end), or
// a discarded value when it is none.
inline nlohmann::json LastLine(const std::string& output) {
    const size_t end = output.find_last_not_of('\n');
    const size_t start = output.rfind('\n', end);
    return nlohmann::json::parse(output.substr(start == std::string::npos ? 0 : start + 1), nullptr,
                                 false);
}

// Runs a shell command line to its end, with its standard output.
inline RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs `wreckway arguments`, with the content read from `contentDir` when one is given, and
// `prefix` put before the command (as "env -u DISPLAY "). What it logs to standard error goes to
// the file WRECKWAY_CHILD_STDERR names, when set (the sanitizer run reads it for reports).
inline RunResult RunWreckway(const std::string& arguments, const std::string& contentDir = "",
                             const std::string& prefix = "") {
    const std::string env =
        prefix + (contentDir.empty() ? "" : "WRECKWAY_CONTENT='" + contentDir + "' ");
    return RunCommand(env + std::string(WRECKWAY_BINARY) + " " + arguments +
                      " 2>>\"${WRECKWAY_CHILD_STDERR:-/dev/null}\"");
}

// Runs `wreckway arguments` with what it writes to standard error in the output too.
inline RunResult RunWreckwayWithErrors(const std::string& arguments) {
    return RunCommand(std::string(WRECKWAY_BINARY) + " " + arguments + " 2>&1");
}

}  // namespace scenetest
