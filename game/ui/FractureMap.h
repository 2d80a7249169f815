#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace game {

class StickmanPlayer;

// The results panel's small stickman: each limb coloured by the damage the rider's limb took in
// the run (unhurt, then yellow, then red at fullDamage and above) and a crack mark on each limb
// that fractured. The limbs and the marks are listed in the order of the skeleton's limb names.
// It is drawn afresh whenever the panel shows it.
class FractureMap : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> limbImages;
    std::vector<engine::Ref<engine::GameObject>> crackMarks;
    float fullDamage = 2000.0f;
    engine::Color unhurtColor = engine::Color(0.95f, 0.98f, 0.93f, 1.0f);
    engine::Color hurtColor = engine::Color(1.0f, 0.72f, 0.01f, 1.0f);
    engine::Color brokenColor = engine::Color(0.9f, 0.22f, 0.27f, 1.0f);

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnEnable() override;

    // Colours the figure after the level's rider (none: every limb unhurt).
    void Show();
    // The colour of a limb that took this much damage.
    engine::Color DamageColor(float damage) const;

private:
    static const StickmanPlayer* LevelPlayer();
};

}  // namespace game
