/*
 * Saves a numbered picture for each update in which space is held. Start checks the folder name
 * and creates the folder, and Update captures only if that succeeded, so a bad name or a failed
 * creation disables capture after one log line.
 */
#include "game/ui/chupscreen.h"

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/render/Screenshot.h"
#include "engine/time/Time.h"

namespace game {

void chupscreen::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("folder", &chupscreen::folder);
}

std::string chupscreen::ShotPath(const std::string& folder, long frame) {
    // The name comes from content: it may not climb out of the data folder.
    if (folder.empty() || folder == "." || folder == ".." ||
        folder.find_first_of("/\\") != std::string::npos) {
        // "a/b" and ".." give an empty path, which Start takes as a refusal. For a plain name,
        // frame 7 gives "0007 shot.png" and frame 12345 keeps its five digits.
        return {};
    }
    return fmt::format("{}/{:04} shot.png", engine::DataFolder::File(folder), frame);
}

void chupscreen::Start() {
    // Frame 0 is a probe; only the folder check matters here.
    if (ShotPath(folder, 0).empty()) {
        engine::Log::Errorf("Screen capture: the folder \"{}\" is not a plain folder name", folder);
        return;
    }
    ready = engine::Files::CreateDirectories(engine::DataFolder::File(folder));
    if (!ready) engine::Log::Errorf("Screen capture: the folder {} could not be made", folder);
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
}

void chupscreen::Update() {
    if (!ready || !engine::Input::GetKey(engine::KeyCode::space)) return;
    engine::CaptureScreenshot(engine::Engine::Current(),
                              ShotPath(folder, engine::Time::FrameCount()));
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::chupscreen, "chupscreen")
