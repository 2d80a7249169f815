#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/platform/AppServices.h"

namespace game {

// Starts the app-services SDK the analytics stand on: when first activated it asks the SDK to
// check and fix its dependencies and, once they are all available, keeps the SDK's default app.
// A failed check is only logged; the game runs without the SDK.
class appServicesCtrl : public engine::Behaviour {
public:
    std::string app;  // the SDK's default app, empty until the check has passed
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::unavailable_other;

    static void Describe(engine::FieldBuilder<engine::Component>&) {}

    void Start() override;
};

}  // namespace game
