#include "engine/content/SceneLoader.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string lastFault;
}
bool SceneLoader::BuildScene(const std::string&, std::vector<GameObject*>&) { return false; }
GameObject* SceneLoader::BuildTemplate(const std::string&) { return nullptr; }
bool SceneLoader::BuildFromJson(const Json&, const std::string&, std::vector<GameObject*>&) { return false; }
const std::string& SceneLoader::LastFault() { return lastFault; }
bool SceneLoader::InstallBuildList(Engine&) { return false; }
std::string SceneLoader::CheckAllContent() { return {}; }
}  // namespace engine
