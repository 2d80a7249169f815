#pragma once

#include "engine/content/Fields.h"
#include "game/ui/LevelStripScroller.h"

namespace engine {
class RectTransform;
}

namespace game {

// A strip of level buttons inside an interface. Lengths are canvas units measured in the frame of
// the strip's parent (its pivot is the centre the buttons settle on), so the strip follows the
// pointer on any screen. It starts with no button selected.
class ScrollUIController : public LevelStripScroller {
public:
    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;

protected:
    bool PointerPoint(engine::Vector2& point) const override;
    engine::Vector2 Here() const override;
    engine::Vector2 ButtonPoint(const ScrollButton& button) const override;
    float StripX() const override;
    void DragStripTo(float x) override;
    engine::TweenHandle SettleStripBy(float dx) override;

private:
    // A point in screen pixels, in canvas units off the frame's pivot.
    engine::Vector2 InFrame(engine::Vector2 screen) const;
    engine::RectTransform* StripRect() const;
};

}  // namespace game
