#include "game/ui/MainMenuPlaceholder.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/ui/DialogWindow.h"

namespace game {

void MainMenuPlaceholder::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("levelButton", &MainMenuPlaceholder::levelButton)
        .Message("LevelClick", &MainMenuPlaceholder::LevelClick);
}

void MainMenuPlaceholder::Start() {
    if (levelButton) LevelButtons::Refresh({levelButton});
}

void MainMenuPlaceholder::LateUpdate() {
    // An open dialog takes the back key first; without a dialog window the key quits at once.
    if (!engine::Input::GetBackKeyDown()) return;
    DialogWindow* dialog = DialogWindow::instance.Get();
    if (dialog == nullptr) return;
    engine::Input::TakeBackKey();
    dialog->ShowWindow("Quit?", {{"Yes", dialog->defaultYesColor,
                                  [] {
                                      if (engine::Engine* engine = engine::Engine::CurrentOrNull())
                                          engine->RequestQuit();
                                  }},
                                 {"No", dialog->defaultNoColor, [] {}}});
}

void MainMenuPlaceholder::LevelClick() {
    if (!levelButton) return;
    // Only open levels are offered here: buying waits for the real menu.
    LevelButtons::Click(*levelButton, {},
                        [](int levelID) { engine::SceneManager::LoadScene(levelID + 1); });
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::MainMenuPlaceholder, "MainMenuPlaceholder")
