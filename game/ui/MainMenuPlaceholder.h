#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ui/ScrollButton.h"

namespace game {

// The stand-in main menu: one level button that starts its level by the same rules as every
// level button (open levels start, a level without a scene is logged and does nothing). The back
// key asks whether to quit.
class MainMenuPlaceholder : public engine::Behaviour {
public:
    engine::Ref<ScrollButton> levelButton;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    // The back key asks "Quit?" in the dialog window.
    void LateUpdate() override;
    void LevelClick();
};

}  // namespace game
