#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace game {

class StickmanPhysicsController;
class StickmanPhysicsLimb;

// One ring of the dart board: everything closer to the bull's eye (vertically) than
// dstFromCentre scores scoreAmount, shown in color.
struct BowTargetScoreSpace {
    float dstFromCentre = 0.0f;
    engine::Color color = engine::Color::White();
    int scoreAmount = 0;

    static void Describe(engine::FieldBuilder<BowTargetScoreSpace>& f);
};

// The dart board: a stickman whose torso hits it fast enough sticks to it like a dart. Limbs that
// went past the board freeze where they are, drawn behind it; the camera closes in and time
// slows; the ring hit is scored on the board, and the bull's eye completes the level goal.
class BowTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> checkCollider;
    engine::Ref<StickmanPhysicsLimb> connectionLimb;
    engine::Ref<StickmanPhysicsController> connectedLimbController;
    // The board's front, drawn over a stuck stickman.
    engine::Ref<engine::SpriteRenderer> overlayBowTargetPart;
    engine::Ref<engine::TextMesh> scoreText;
    engine::Ref<engine::Animator> scoreCanvasAnimation;
    engine::Ref<engine::Transform> centrePoint;
    // Innermost first.
    std::vector<BowTargetScoreSpace> scoreSpaces;
    std::uint32_t connectionMask = 0;
    // Impact speed (units per second) a hit must exceed to stick.
    float connectionVelocityThreshold = 30.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void ConnectLimb(const engine::Collision& collision, StickmanPhysicsLimb& limb);
    void ShowScore(const BowTargetScoreSpace& space);
    // The ring a hit this far from the centre (vertically) lands in, or null outside them all.
    const BowTargetScoreSpace* ScoreSpaceAt(float distanceFromCentre) const;

private:
    engine::Routine LetOnlyTheTorsoHit();
};

}  // namespace game
