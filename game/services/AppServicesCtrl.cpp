/*
 * Starts the SDK's asynchronous dependency check and stores the answer in the component, provided
 * the component still exists when the answer comes.
 */
#include "game/services/AppServicesCtrl.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

void appServicesCtrl::Start() {
    // The callback holds a Ref rather than this, so an answer that arrives after the component is
    // gone finds null and touches nothing.
    engine::Ref<appServicesCtrl> self(this);
    engine::AppServicesSdk& sdk = engine::Engine::Current().GetSystem<engine::AppServices>().Sdk();
    sdk.CheckAndFixDependenciesAsync([self](engine::DependencyStatus status) {
        appServicesCtrl* ctrl = self.Get();
        if (ctrl == nullptr) return;
        ctrl->dependencyStatus = status;
        if (status == engine::DependencyStatus::available) {
            ctrl->app =
                engine::Engine::Current().GetSystem<engine::AppServices>().Sdk().DefaultAppName();
        } else {
            engine::Log::Errorf("Could not resolve all app-services dependencies: {}",
                                engine::DependencyStatusName(status));
        }
    });
}

WRECKWAY_REGISTER_COMPONENT(appServicesCtrl)

}  // namespace game
