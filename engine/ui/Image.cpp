#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"

namespace engine {

void Image::Describe(FieldBuilder<Component>& f) {
    Graphic::Describe(f);
    f.Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property<Image, float>(
            "fillAmount", [](const Image& i) { return i.fillAmount; },
            [](Image& i, const float& v) { i.SetFillAmount(v); });
}

void Image::SetFillAmount(float amount) {
    if (amount == amount) fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::FilledRect() const {
    const RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    if (type != ImageType::filled || fillMethod == FillMethod::radial_360) return r;
    const int axis = fillMethod == FillMethod::horizontal ? 0 : 1;
    const float full = r.size[axis];
    r.size[axis] = full * fillAmount;
    if (fillOrigin == 1) r.position[axis] += full - r.size[axis];
    return r;
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Image, "Image")
