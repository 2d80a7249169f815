#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

// What a dependency check of the app-services SDK answers.
enum class DependencyStatus {
    available,
    unavailable_disabled,
    unavailable_invalid,
    unavailable_missing,
    unavailable_permission,
    unavailable_updateable,
    unavailable_updating,
    unavailable_other,
};

const char* DependencyStatusName(DependencyStatus status);

// The app-services SDK the analytics stand on: a check of what it needs on the device, answered
// later, and the SDK's default app once the check has passed.
class AppServicesSdk {
public:
    using Answer = std::function<void(DependencyStatus)>;
    virtual ~AppServicesSdk() = default;
    // Asks the SDK to check and fix its dependencies; the answer comes on the main thread at the
    // start of a later frame.
    virtual void CheckAndFixDependenciesAsync(Answer answer) = 0;
    // The name of the default app, empty while there is none.
    virtual std::string DefaultAppName() const = 0;
    virtual void Update() {}
};

// The desktop's own SDK: it needs nothing, so every check answers `available` on the next frame.
class BuiltInAppServices : public AppServicesSdk {
public:
    void CheckAndFixDependenciesAsync(Answer answer) override;
    std::string DefaultAppName() const override { return checked ? "[DEFAULT]" : ""; }
    void Update() override;

private:
    std::vector<Answer> waiting;
    bool checked = false;
};

// The app-services SDK of the running game, stepped once a frame.
class AppServices : public EngineSystem {
public:
    AppServices() : sdk(std::make_unique<BuiltInAppServices>()) {}
    AppServicesSdk& Sdk() { return *sdk; }
    void SetSdk(std::unique_ptr<AppServicesSdk> replacement) { sdk = std::move(replacement); }
    void BeginFrame() override { sdk->Update(); }

private:
    std::unique_ptr<AppServicesSdk> sdk;
};

}  // namespace engine
