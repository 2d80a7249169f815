// The content loader under fuzzing: an input is a scene or template file, built as the scene
// loader builds one and then thrown away.

#include <nlohmann/json.hpp>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace fuzz {
namespace {

constexpr const char* fileName = "Scenes/Fuzzed.json";

class ContentSession : public Session {
public:
    std::string Run(std::string_view input) override {
        const nlohmann::json document = nlohmann::json::parse(input, nullptr, false);
        if (document.is_discarded()) return {};  // the loader never sees text that is not JSON
        std::string finding = BuildOnce(document);
        if (!finding.empty()) return finding;
        const size_t afterFirst = engine.AllObjects().size();
        if (afterFirst == objectsBefore) return {};
        // Templates the file placed stay cached; a second build of it must add nothing more.
        finding = BuildOnce(document);
        if (!finding.empty()) return finding;
        if (engine.AllObjects().size() != afterFirst) {
            return "objects of the file were left behind after it was thrown away";
        }
        objectsBefore = afterFirst;
        return {};
    }

private:
    std::string BuildOnce(const nlohmann::json& document) {
        std::vector<engine::GameObject*> roots;
        const int errorsBefore = engine::Log::ErrorCount();
        const bool built = engine::SceneLoader::BuildFromJson(document, fileName, roots);
        if (!built) {
            const std::string& fault = engine::SceneLoader::LastFault();
            if (!roots.empty()) return "a refused file handed over objects";
            if (engine::Log::ErrorCount() == errorsBefore) return "a refused file logged no error";
            if (fault.rfind(fileName, 0) != 0) return "the fault does not name the file: " + fault;
            return {};
        }
        for (engine::GameObject* root : roots) {
            if (!engine::IsLiving(root)) return "a built file handed over a destroyed object";
        }
        for (engine::GameObject* root : roots)
            engine.DestroyNow(*root);
        return {};
    }

    engine::Engine engine;
    size_t objectsBefore = engine.AllObjects().size();
};

}  // namespace

std::unique_ptr<Session> OpenContentSession() {
    return std::make_unique<ContentSession>();
}

}  // namespace fuzz
