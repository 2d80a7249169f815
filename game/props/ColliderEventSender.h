#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

enum class ColliderEventType : std::int32_t { reusable = 0, single = 1 };
enum class ColliderEventProgress : std::int32_t { none = 0, used = 1 };

// A handler wired in content: the method of that name on the target object's behaviours, given
// `argument` when it takes one (a health bar's new value).
struct ColliderEventHandler {
    engine::Ref<engine::GameObject> target;
    std::string method;
    float argument = 0.0f;

    static void Describe(engine::FieldBuilder<ColliderEventHandler>& f);
};

// Turns contacts into calls, for wiring props together in content (a piston's head that punches
// out when touched): a contact with something on a layer of collisionMask calls every handler of
// collisionEvent. A single sender does so once; a reusable one on every such contact.
class ColliderEventSender : public engine::Behaviour {
public:
    ColliderEventType eventType = ColliderEventType::reusable;
    ColliderEventProgress progress = ColliderEventProgress::none;
    std::uint32_t collisionMask = 0;
    std::vector<ColliderEventHandler> collisionEvent;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Invoke() const;
};

}  // namespace game

WRECKWAY_ENUM_NAMES(game::ColliderEventType, {"reusable", game::ColliderEventType::reusable},
                    {"single", game::ColliderEventType::single});
WRECKWAY_ENUM_NAMES(game::ColliderEventProgress, {"none", game::ColliderEventProgress::none},
                    {"used", game::ColliderEventProgress::used});
