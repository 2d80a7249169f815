/*
 * Draws an element as a partly filled shape, a plain colour or a sprite, and leaves out images
 * that would show nothing. Filled images become triangles here: FillOutline gives the shape in
 * fractions of the rectangle, and Draw scales, places and textures its points. The other two go to
 * the DrawList as a single quad or sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/content/ClassRegistry.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {
// Sprite pixels per canvas unit at which a sprite shows at its own size (and a nine-slice border
// at its pixel size) on an unscaled canvas.
constexpr float referencePixelsPerUnit = 100.0f;
constexpr float pi = 3.14159265358979f;

// The outline of what a fill shows, in 0..1 across the rectangle (y up).
std::vector<Vector2> FillOutline(FillMethod method, int origin, float amount) {
    switch (method) {
        case FillMethod::horizontal: {
            const float x0 = origin == 1 ? 1.0f - amount : 0.0f;
            const float x1 = origin == 1 ? 1.0f : amount;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case FillMethod::vertical: {
            const float y0 = origin == 1 ? 1.0f - amount : 0.0f;
            const float y1 = origin == 1 ? 1.0f : amount;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        case FillMethod::radial_360: {
            // A fan around the centre, clockwise from the top, through the corners it passes.
            const float end = amount * 2.0f * pi;
            std::vector<float> angles{0.0f};
            // Corners lie at 45, 135, 225 and 315 degrees. An amount of 0.5 ends at 180, so the
            // fan takes in the first two; without them its edge would cut straight across the
            // corners.
            for (int corner = 0; corner < 4; ++corner) {
                const float a = (0.25f + 0.5f * static_cast<float>(corner)) * pi;
                if (a < end) angles.push_back(a);
            }
            angles.push_back(end);
            std::vector<Vector2> outline{{0.5f, 0.5f}};
            for (float a : angles) {
                const Vector2 dir(std::sin(a), std::cos(a));
                // Stretches the direction until it meets the border of the square. At 45 degrees
                // both parts are about 0.707, so the point moves by (0.5, 0.5) from the centre to
                // the corner (1, 1).
                const float reach = std::max(std::fabs(dir.x), std::fabs(dir.y));
                outline.push_back(Vector2(0.5f) + dir * (0.5f / reach));
            }
            return outline;
        }
    }
    return {};
}
}  // namespace

void Image::Describe(FieldBuilder<Component>& f) {
    Graphic::Describe(f);
    f.Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("sprite", &Image::sprite)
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
    if (imageType != ImageType::filled || fillMethod == FillMethod::radial_360) return r;
    const int axis = fillMethod == FillMethod::horizontal ? 0 : 1;
    const float full = r.size[axis];
    r.size[axis] = full * fillAmount;
    // With width 200, amount 0.25 and origin 1, the size becomes 50 and the left edge moves by
    // 150, which keeps the right edge in place.
    if (fillOrigin == 1) r.position[axis] += full - r.size[axis];
    return r;
}

void Image::Draw(DrawList& list, const UIDrawContext& context) const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    const Color c = DrawColor(context.groupAlpha);
    const Vector2 size = rect->GetRect().size;
    // The negated tests also turn away NaN, and the aspect check further down divides by size.y.
    if (!(c.a > 0.0f) || !(size.x > 0.0f) || !(size.y > 0.0f)) return;
    Affine2 place = context.Place(*rect);
    const Sprite* s = sprite && sprite->texture ? sprite.get() : nullptr;

    if (imageType == ImageType::filled) {
        if (!(fillAmount > 0.0f)) return;
        const std::vector<Vector2> outline = FillOutline(fillMethod, fillOrigin, fillAmount);
        std::vector<Vertex> vertices;
        for (Vector2 p : outline) {
            Vertex v;
            v.position = place.Apply(p * size);
            v.color = c;
            if (s != nullptr) {
                const float w = static_cast<float>(s->texture->Width());
                const float h = static_cast<float>(s->texture->Height());
                // Texture rows are counted downwards here, so p.y is flipped: the top, p.y = 1,
                // reads the first row of the sprite's rectangle. Mapping each outline point this
                // way uncovers the sprite as it fills instead of squeezing it.
                v.uv = {(s->rect.x + p.x * s->rect.width) / w,
                        (s->rect.y + (1.0f - p.y) * s->rect.height) / h};
            }
            vertices.push_back(v);
        }
        std::vector<int> indices;
        // The triangles all start at point 0. In a radial outline that is the centre, so the fan
        // also holds past half a turn, where the shape is no longer convex. Four points give (0,
        // 1, 2) and (0, 2, 3).
        for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
            indices.insert(indices.end(), {0, i, i + 1});
        }
        list.Triangles(s ? s->texture : Texture::White(), vertices, indices);
        return;
    }
    if (s == nullptr) {
        const Vector2 corners[4] = {place.Apply({0, size.y}), place.Apply(size),
                                    place.Apply({size.x, 0}), place.Apply({0, 0})};
        list.Quad(corners, c);
        return;
    }
    DrawList::SpriteQuad quad;
    quad.sprite = s;
    quad.size = size;
    quad.color = c;
    quad.pivotAtOrigin = false;
    quad.mode = imageType == ImageType::sliced ? SpriteDrawMode::sliced : SpriteDrawMode::simple;
    // A sprite with 200 pixels per unit gets a border scale of 0.5. The lower limit prevents a
    // division by zero.
    quad.borderScale = referencePixelsPerUnit / std::max(s->pixelsPerUnit, 0.001f);
    if (preserveAspect && imageType == ImageType::simple && s->rect.height > 0.0f) {
        // The largest rectangle of the sprite's shape, centred in the element.
        const float aspect = s->rect.width / s->rect.height;
        // A square sprite in a 200 by 100 element has aspect 1; since 2 > 1, the width shrinks to
        // 100 and the offset becomes (50, 0).
        Vector2 fitted = size;
        if (size.x / size.y > aspect) {
            fitted.x = size.y * aspect;
        } else {
            fitted.y = size.x / aspect;
        }
        const Vector2 offset = (size - fitted) * 0.5f;
        // The offset is in the element's own units, so it is applied along the placed axes and
        // follows their rotation and scale.
        place.origin += place.x * offset.x + place.y * offset.y;
        quad.size = fitted;
    }
    list.AddSprite(quad, place);
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::Image, "Image")
