#include "game/ui/MainMenuPlaceholder.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void MainMenuPlaceholder::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("levelButton", &MainMenuPlaceholder::levelButton)
        .Message("LevelClick", &MainMenuPlaceholder::LevelClick);
}

void MainMenuPlaceholder::Start() {
    if (levelButton) LevelButtons::Refresh({levelButton});
}

void MainMenuPlaceholder::LevelClick() {
    if (!levelButton) return;
    // Only open levels are offered here: buying waits for the real menu.
    LevelButtons::Click(*levelButton, {},
                        [](int levelID) { engine::SceneManager::LoadScene(levelID + 1); });
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::MainMenuPlaceholder, "MainMenuPlaceholder")
