/*
 * Colours a figure's limbs by the damage the level's player has taken and marks the fractured
 * ones. Enabling it looks the player up afresh and repaints; limb images, crack marks and the
 * player's damage list are matched by index, so their order must agree.
 */
#include "game/ui/FractureMap.h"

#include <algorithm>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {

void FractureMap::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("limbImages", &FractureMap::limbImages)
        .Field("crackMarks", &FractureMap::crackMarks)
        .Field("fullDamage", &FractureMap::fullDamage)
        .Field("unhurtColor", &FractureMap::unhurtColor)
        .Field("hurtColor", &FractureMap::hurtColor)
        .Field("brokenColor", &FractureMap::brokenColor);
}

void FractureMap::OnEnable() {
    Show();
}

// Gives the first player the level accepts as its own, or null without a level or a match.
const StickmanPlayer* FractureMap::LevelPlayer() {
    const IStickmanLevel* level = IStickmanLevel::Get();
    if (level == nullptr) return nullptr;
    for (const StickmanPlayer* player : engine::FindObjectsOfType<StickmanPlayer>()) {
        if (level->IsLevelPlayer(*player)) return player;
    }
    return nullptr;
}

// With fullDamage 100, damage 25 is halfway from unhurtColor to hurtColor and 75 halfway from
// hurtColor to brokenColor; 100 or more stays at brokenColor. A fullDamage of zero or less skips
// the division and gives brokenColor for any damage.
engine::Color FractureMap::DamageColor(float damage) const {
    // Half the full damage is yellow; the colour goes on to red from there.
    const float t = fullDamage > 0.0f ? std::clamp(damage / fullDamage, 0.0f, 1.0f) : 1.0f;
    return t < 0.5f ? engine::Color::Lerp(unhurtColor, hurtColor, t * 2.0f)
                    : engine::Color::Lerp(hurtColor, brokenColor, t * 2.0f - 1.0f);
}

void FractureMap::Show() {
    const StickmanPlayer* player = LevelPlayer();
    for (std::size_t i = 0; i < limbImages.size(); ++i) {
        // Without a player, or for an image beyond the damage list, a default record is shown
        // instead of reading out of range.
        const bool known = player != nullptr && i < player->LimbDamage().size();
        const StickmanPlayer::LimbDamageTaken taken =
            known ? player->LimbDamage()[i] : StickmanPlayer::LimbDamageTaken{};
        if (engine::Image* image = limbImages[i].Get()) image->color = DamageColor(taken.damage);
        // The list of marks may be shorter than that of images. Each mark is set either way, so
        // one left on by an earlier showing is cleared when its limb is whole.
        if (i < crackMarks.size()) {
            if (engine::GameObject* mark = crackMarks[i].Get()) mark->SetActive(taken.fractured);
        }
    }
}

}  // namespace game

WRECKWAY_REGISTER_COMPONENT_AS(game::FractureMap, "FractureMap")
