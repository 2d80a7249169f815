#include "game/ui/DistanceReadout.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/content/ClassRegistry.h"

namespace game {

void DistanceReadout::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("valueText", &DistanceReadout::valueText);
}

void DistanceReadout::Awake() {
    instance.Reset(this);
    ShowDistance(0.0f);
}

void DistanceReadout::ShowDistance(float metres) {
    const float value = std::isfinite(metres) && metres > 0.0f ? metres : 0.0f;
    // Tenths are what the text shows: a change below them leaves it as it is.
    const float tenths = std::round(value * 10.0f) / 10.0f;
    if (tenths == shown) return;
    shown = tenths;
    if (engine::Text* text = valueText.Get()) text->text = fmt::format("{:.1f} m", tenths);
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::DistanceReadout, "DistanceReadout")
