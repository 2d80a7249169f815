/*
 * Holds the table pairing fuzz target names with the functions that open their sessions, and
 * searches it by exact name.
 */
#include "fuzz/FuzzTarget.h"

namespace fuzz {

const std::vector<Target>& Targets() {
    // Static, so the pointers FindTarget returns outlive the call.
    static const std::vector<Target> targets = {
        {"content", OpenContentSession},
        {"preferences", OpenPreferencesSession},
        {"input-script", OpenInputScriptSession},
        {"content-archive", OpenContentArchiveSession},
        {"replay", OpenReplaySession},
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& target : Targets()) {
        if (target.name == name) return &target;
    }
    return nullptr;
}

}  // namespace fuzz
