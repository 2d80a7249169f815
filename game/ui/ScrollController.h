#pragma once

#include "engine/content/Fields.h"
#include "game/ui/LevelStripScroller.h"

namespace game {

// The main menu's strip of level buttons in the scene's world, dragged with the pointer read
// through the main camera. It starts on the level saved as chosen.
class ScrollController : public LevelStripScroller {
public:
    int idex = 0;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;

protected:
    bool PointerPoint(engine::Vector2& point) const override;
    engine::Vector2 Here() const override;
    engine::Vector2 ButtonPoint(const ScrollButton& button) const override;
    float StripX() const override;
    void DragStripTo(float x) override;
    engine::TweenHandle SettleStripBy(float dx) override;
};

}  // namespace game
