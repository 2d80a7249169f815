#pragma once

namespace game {

// Slow motion, the stickman, the vehicles and the interface ask for their sounds and particles
// through small interfaces of their own (kept here beside the effects, slow motion's beside it in
// the services); these requests go through to the effects manager, which is found or created when
// the first one comes, as any service is. Registered when the program starts.
class EffectsRequests {
public:
    // Registers again (tests that stood in listeners of their own call it).
    static void Register();
};

}  // namespace game
