#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One stat row of the vehicle shop: its name, its value and a bar filled by the share of the
// largest value.
class VehicleStatDisplayer : public engine::Behaviour {
public:
    engine::Ref<engine::Image> progressBar;
    float currentProgress = 0.0f;
    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::Text> statNameText;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    // The bar's fill, clamped to 0..1.
    void SetProgress(float progress);
    void SetValue(const std::string& value);
    void SetStatText(const std::string& name, std::shared_ptr<engine::Font> font);
};

}  // namespace game
