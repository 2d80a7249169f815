// The results panel's fracture map after a real run of level 0: every limb shows the damage the
// rider's limb took, a crack marks exactly the limbs that fractured, and the summary's `limbs`
// tells the same.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "game/flow/GameController.h"
#include "game/services/RaceStatsManager.h"
#include "game/stickman/StickmanPlayer.h"
#include "game/stickman/StickmanSkeletonUtils.h"
#include "game/ui/FractureMap.h"
#include "tests/game/GameTestKit.h"

namespace {

// The expected colours and limits come from the map's own fields, so retuning them does not break
// the test. Damage below zero counts as unhurt and damage beyond fullDamage stays at brokenColor.
TEST(FractureMap, DamageGoesFromUnhurtThroughYellowToRed) {
    const game::FractureMap map;
    const struct {
        float damage;
        engine::Color color;
    } cases[] = {{0.0f, map.unhurtColor},
                 {-5.0f, map.unhurtColor},
                 {map.fullDamage / 2.0f, map.hurtColor},
                 {map.fullDamage, map.brokenColor},
                 {map.fullDamage * 10.0f, map.brokenColor}};
    for (const auto& c : cases) {
        const engine::Color shown = map.DamageColor(c.damage);
        EXPECT_FLOAT_EQ(shown.r, c.color.r) << c.damage;
        EXPECT_FLOAT_EQ(shown.g, c.color.g) << c.damage;
        EXPECT_FLOAT_EQ(shown.b, c.color.b) << c.damage;
    }
}

// Compares three accounts of one run, limb by limb: the player's own record, the images and marks
// on the panel, and the session's summary. The player's record is the reference for the other two.
TEST(FractureMap, TheResultsShowEachLimbsDamageAndCrackTheFracturedOnes) {
    gametest::GameSession session(gametest::GameSession::Start::headless);
    ASSERT_TRUE(session.Load(1));
    app::Autoplay autoplay({2.6f, 0.6f, 0.8f});
    for (int frame = 0; frame < 60 * 90 && autoplay.Step(); ++frame)
        session.Frames(1);
    const game::GameController& level = *game::GameController::instance;
    ASSERT_EQ(level.gameState(), game::GameState::after_gameplay);
    const auto maps = engine::FindObjectsOfType<game::FractureMap>();
    ASSERT_EQ(maps.size(), 1u) << "the map shows with the results";
    const game::FractureMap& map = *maps.front();
    const auto& taken = level.player->LimbDamage();
    // These size checks are fatal because the loop below uses one index for the player's record,
    // the images and the marks.
    ASSERT_EQ(map.limbImages.size(), taken.size());
    ASSERT_EQ(map.crackMarks.size(), taken.size());

    const nlohmann::json limbs = session.Summary()["limbs"];
    ASSERT_EQ(limbs.size(), taken.size());
    int fractured = 0;
    float damage = 0.0f;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        // The player's record has no names here, so the limb's name is taken from the skeleton
        // list at the same index; the two must keep the same order. The summary is looked up by
        // that name.
        const std::string& name = game::StickmanSkeletonUtils::skeletonLimbs[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(map.crackMarks[i]->ActiveSelf(), taken[i].fractured);
        const engine::Color want = map.DamageColor(taken[i].damage);
        // Exact equality is meant: the expected colour comes from the same function and the same
        // damage as the one shown.
        EXPECT_EQ(map.limbImages[i]->color.r, want.r);
        EXPECT_EQ(map.limbImages[i]->color.g, want.g);
        EXPECT_EQ(limbs[name]["fractured"], taken[i].fractured);
        EXPECT_FLOAT_EQ(limbs[name]["damage"].get<float>(), taken[i].damage);
        // A fracture is a hit above the threshold, so a fractured limb took at least that.
        if (taken[i].fractured) {
            EXPECT_GT(taken[i].damage, game::StickmanPlayer::fractureDamageThreshold);
        }
        fractured += taken[i].fractured ? 1 : 0;
        damage += taken[i].damage;
    }
    // This counts fractures, while the loop counted fractured limbs. If one limb broke twice and
    // another once, fractured is 2 and fractures is 3, and the player's list must hold 3 entries.
    const int fractures = game::RaceStatsManager::instance->currentRaceStats.fracturesCount;
    // Without any damage every limb would match as unhurt and the comparisons above would prove
    // little, so the run must have hurt the rider.
    EXPECT_GT(damage, 0.0f);
    EXPECT_LE(fractured, fractures) << "a limb may break more than once";
    // The counts may differ, but they must be zero together.
    EXPECT_EQ(fractured > 0, fractures > 0);
    EXPECT_EQ(static_cast<int>(level.player->Fractures().size()), fractures);
}

}  // namespace
