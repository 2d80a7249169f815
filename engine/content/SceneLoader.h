#pragma once

#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Engine.h"

namespace engine {

// Builds objects from content JSON. A file holds {"objects": [...]} (a scene) or {"object": {...}}
// (a template). An object is
//   {"name": "Ramp", "id": "ramp", "active": true, "layer": 8, "tag": "Untagged",
//    "position": [x, y, z], "rotation": degrees about Z or [x, y, z], "scale": [x, y, z],
//    "components": [{"type": "ClassName", "field": value, ...}], "children": [...]}
// or a placed template with overrides:
//   {"template": "Vehicles/Bike", "name": ..., "position": ..., "overrides":
//     {"": {"ClassName": {"field": value}}, "Child/Path": {...}}}
// Everything is built into the template store and only handed to a scene when the whole file
// read without a fault; the fault names file, object path and field.
class SceneLoader {
public:
    // Builds the roots of a scene file. False (with the fault logged) leaves nothing behind.
    static bool BuildScene(const std::string& contentPath, std::vector<GameObject*>& roots);
    // Reads a template file into the template store. On failure `fault` says why, as the content
    // that placed or named the template reports it (a missing file, a broken one, a cycle of
    // templates that place each other).
    static GameObject* BuildTemplate(const std::string& contentPath, std::string& fault);
    // Where JSON to build comes from: content written by hand, whose values are held to what the
    // engine can use (a positive mass, a positive scale), or a copy of live objects, which carries
    // what code already set.
    enum class Origin { content, copy };
    // Builds from JSON in memory (tests, copies); `file` names it in faults.
    static bool BuildFromJson(const Json& document, const std::string& file,
                              std::vector<GameObject*>& roots,
                              const std::vector<Object*>& pointers = {},
                              Origin origin = Origin::content);
    // The first fault of the last failed build, as logged.
    static const std::string& LastFault();

    // The build list: content/Scenes/build.json, {"scenes": ["MainMenu", "Level0", ...]} naming
    // files in content/Scenes. Installs the builder on the engine.
    static bool InstallBuildList(Engine& engine);
    // Loads every scene of the build list, then every other scene, template, image, sound and
    // font under the content folder; returns every error that loading logged (none: the content
    // is sound).
    static std::vector<std::string> CheckAllContent();
};

}  // namespace engine
