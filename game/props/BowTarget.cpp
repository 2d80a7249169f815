#include "game/props/BowTarget.h"

#include <cmath>
#include <string>

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/props/IPropsCamera.h"
#include "game/props/LimbFire.h"
#include "game/services/LevelGoalManager.h"
#include "game/services/SlowmotionManager.h"
#include "game/stickman/IStickmanLevel.h"
#include "game/stickman/StickmanPhysicsController.h"
#include "game/stickman/StickmanPlayer.h"

namespace game {
namespace {

// Compared with a ring's scoreAmount, so the ring data must give the bull's eye this value for the
// goal to complete.
constexpr int bullseyeScore = 10;

bool IsTorso(const std::string& limbName) {
    return limbName == "spine0" || limbName == "spine1" || limbName == "spine2";
}

// A limb caught by the board stops where it is: it is still before it turns kinematic, so it reads
// as at rest (a kinematic body keeps the speed it last had, and a stuck rider whose pelvis kept its
// flight speed would never come to rest and end the run).
void Freeze(engine::Rigidbody& body) {
    body.SetVelocity(engine::Vector3(0.0f));
    body.SetAngularVelocity(engine::Vector3(0.0f));
    body.SetKinematic(true);
}

}  // namespace

void BowTargetScoreSpace::Describe(engine::FieldBuilder<BowTargetScoreSpace>& f) {
    f.Field("dstFromCentre", &BowTargetScoreSpace::dstFromCentre)
        .Field("color", &BowTargetScoreSpace::color)
        .Field("scoreAmount", &BowTargetScoreSpace::scoreAmount);
}

void BowTarget::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = BowTarget;
    f.Field("checkCollider", &C::checkCollider)
        .Field("overlayBowTargetPart", &C::overlayBowTargetPart)
        .Field("scoreText", &C::scoreText)
        .Field("scoreCanvasAnimation", &C::scoreCanvasAnimation)
        .Field("centrePoint", &C::centrePoint)
        .Field("scoreSpaces", &C::scoreSpaces)
        .Field("connectionMask", &C::connectionMask)
        .Field("connectionVelocityThreshold", &C::connectionVelocityThreshold);
}

void BowTarget::Start() {
    StartRoutine(LetOnlyTheTorsoHit());
}

// Arms, legs and the head of the level's stickman pass through the board; only the torso can
// strike it.
engine::Routine BowTarget::LetOnlyTheTorsoHit() {
    // The pairs are set up once, after half a second; limbs of a stickman that appears later are
    // not covered.
    co_await engine::WaitSeconds{0.5f};
    engine::Collider* board = checkCollider.Get();
    const IStickmanLevel* level = IStickmanLevel::Get();
    if (board == nullptr || level == nullptr) co_return;
    for (const StickmanPlayer* player : engine::FindObjectsOfType<StickmanPlayer>()) {
        // Other stickmen in the scene keep all their limbs solid against the board.
        if (!level->IsLevelPlayer(*player)) continue;
        const StickmanPhysicsController* ragdoll = LimbFire::RagdollOf(*player);
        if (ragdoll == nullptr) continue;
        for (const auto& limb : ragdoll->physicsLimbs) {
            if (!limb || IsTorso(limb->GetLimbName())) continue;
            for (engine::Collider* collider : limb->GetComponents<engine::Collider>())
                engine::Physics::IgnoreCollision(*board, *collider);
        }
    }
}

void BowTarget::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject == nullptr ||
        !engine::LayerIsInMask(collision.gameObject->Layer(), connectionMask)) {
        return;
    }
    if (auto* limb = collision.gameObject->GetComponent<StickmanPhysicsLimb>())
        ConnectLimb(collision, *limb);
}

void BowTarget::ConnectLimb(const engine::Collision& collision, StickmanPhysicsLimb& limb) {
    StickmanPhysicsController* ragdoll = limb.physicsController.Get();
    if (ragdoll != nullptr && connectedLimbController.Get() == ragdoll) return;
    if (!(glm::length(collision.relativeVelocity) > connectionVelocityThreshold)) return;
    connectionLimb.Reset(&limb);
    connectedLimbController.Reset(ragdoll);
    const engine::SpriteRenderer* overlay = overlayBowTargetPart.Get();
    if (engine::SpriteRenderer* sprite = limb.spriteRenderer.Get(); sprite && overlay)
        sprite->sortingOrder = overlay->sortingOrder - 5;

    const engine::Vector3 centre =
        centrePoint ? centrePoint->Position() : GetTransform().Position();
    if (ragdoll != nullptr) {
        // Limbs that went through the board stay behind it, frozen where they are.
        const engine::Vector3 beyond = centre + engine::Vector3(3.0f, 0.0f, 0.0f);
        for (const auto& other : ragdoll->physicsLimbs) {
            if (!other) continue;
            const engine::Collider* collider = other->GetComponent<engine::Collider>();
            const bool beyondBoard =
                collider != nullptr && collider->ClosestPoint(beyond).x - 0.5f > centre.x;
            if (beyondBoard) {
                if (engine::SpriteRenderer* sprite = other->spriteRenderer.Get())
                    sprite->sortingOrder -= 100;
            }
            // The torso is the dart's shaft: it stays where it struck, all of it. A torso limb
            // left free hangs from the stuck one pressed against the board by its joint, and
            // never comes to rest, so the run would never end.
            if (beyondBoard || IsTorso(other->GetLimbName())) {
                if (engine::Rigidbody* body = other->rb.Get()) Freeze(*body);
            }
        }
    }
    // The stickman hangs on the board like a dart.
    if (engine::Rigidbody* body = limb.rb.Get()) Freeze(*body);

    IPropsCamera::Get().TempFollow(limb.GetTransform(),
                                   {5.0f, engine::Vector3(0.0f), 0.2f, 1.0f, 0.5f});
    if (SlowmotionManager* slowmotion = SlowmotionManager::instance())
        slowmotion->CreateSlowmotion({0.1f, 0.2f, 2.0f, 0.4f});

    const engine::Vector3 hit = collision.contacts.empty() ? limb.GetTransform().Position()
                                                           : collision.contacts.front().point;
    const BowTargetScoreSpace* space = ScoreSpaceAt(std::abs(centre.y - hit.y));
    if (space == nullptr) return;
    ShowScore(*space);
    if (space->scoreAmount == bullseyeScore) LevelGoalManager::CompleteGoal();
}

const BowTargetScoreSpace* BowTarget::ScoreSpaceAt(float distanceFromCentre) const {
    // The first ring that is wide enough wins, which is why the list must run from the innermost
    // outwards. With rings of 0.5 and 1, a distance of 0.7 skips the first and lands in the
    // second; exactly 0.5 also belongs to the second.
    for (const BowTargetScoreSpace& space : scoreSpaces) {
        if (distanceFromCentre < space.dstFromCentre) return &space;
    }
    return nullptr;
}

void BowTarget::ShowScore(const BowTargetScoreSpace& space) {
    // Text and animation are independent, and either may be absent.
    if (engine::TextMesh* text = scoreText.Get()) {
        text->text = "+" + std::to_string(space.scoreAmount);
        text->color = space.color;
    }
    if (engine::Animator* animation = scoreCanvasAnimation.Get()) animation->Play("showResult");
}

WRECKWAY_REGISTER_COMPONENT(BowTarget)

}  // namespace game
