#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { simple, sliced, filled };
enum class FillMethod { horizontal, vertical, radial_360 };

// A coloured rectangle, optionally showing a sprite: stretched over the rectangle (simple), as a
// nine-slice whose borders keep their size (sliced), or cut to fillAmount along the fill method
// (filled; origin 0 fills from the left or bottom, 1 from the right or top; radial fills sweep
// clockwise from the top).
class Image : public Graphic {
public:
    static void Describe(FieldBuilder<Component>& f);

    std::shared_ptr<Sprite> sprite;
    ImageType imageType = ImageType::simple;
    FillMethod fillMethod = FillMethod::horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // The part of the rectangle a horizontal or vertical fill covers, in the element's own space.
    Rect FilledRect() const;

    void Draw(DrawList& list, const UIDrawContext& context) const override;

private:
    float fillAmount = 1.0f;
};

}  // namespace engine

WRECKWAY_ENUM_NAMES(engine::ImageType, {"simple", engine::ImageType::simple},
                    {"sliced", engine::ImageType::sliced}, {"filled", engine::ImageType::filled});
WRECKWAY_ENUM_NAMES(engine::FillMethod, {"horizontal", engine::FillMethod::horizontal},
                    {"vertical", engine::FillMethod::vertical},
                    {"radial_360", engine::FillMethod::radial_360});
