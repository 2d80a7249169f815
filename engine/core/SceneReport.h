#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// A behaviour that says what a run of its scene came to. The headless runner merges every
// active reporter's fields into the JSON line it prints at the end.
class SceneReporter {
public:
    virtual ~SceneReporter() = default;
    virtual void Report(nlohmann::json& summary) const = 0;
};

}  // namespace engine
