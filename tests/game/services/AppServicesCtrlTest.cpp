/*
 * Runs the controller on a fresh engine for each case, with the built-in SDK or with one that
 * holds its answer until its update. The controller's status therefore has to stay at its initial
 * value until frames are played, and only then take the SDK's answer. The app name and the error
 * log are checked after that.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/AppServicesCtrl.h"

namespace {

// An SDK whose check answers with a given status on the next frame.
class AnsweringSdk : public engine::AppServicesSdk {
public:
    explicit AnsweringSdk(engine::DependencyStatus s) : status(s) {}
    void CheckAndFixDependenciesAsync(Answer a) override { answer = std::move(a); }
    std::string DefaultAppName() const override { return "app"; }
    void Update() override {
        // The member is emptied before the call, so an answer is given once, and a new request
        // made from inside the callback is kept.
        if (answer) std::exchange(answer, nullptr)(status);
    }

private:
    engine::DependencyStatus status;
    Answer answer;
};

TEST(AppServicesCtrl, KeepsTheDefaultAppOnlyWhenEveryDependencyIsAvailable) {
    struct Case {
        bool builtIn;
        engine::DependencyStatus status;
        std::string app;
        bool logsError;
    };
    const Case cases[] = {
        {true, engine::DependencyStatus::available, "[DEFAULT]", false},
        {false, engine::DependencyStatus::available, "app", false},
        {false, engine::DependencyStatus::unavailable_missing, "", true},
    };
    for (const Case& c : cases) {
        engine::Engine engine;
        if (!c.builtIn) {
            engine.GetSystem<engine::AppServices>().SetSdk(
                std::make_unique<AnsweringSdk>(c.status));
        }
        // Capturing starts before the component exists, so an error logged as early as its
        // creation counts too.
        engine::LogCapture log;
        auto* ctrl =
            engine::GameObject::Create("App Services")->AddComponent<game::appServicesCtrl>();
        EXPECT_EQ(ctrl->dependencyStatus, engine::DependencyStatus::unavailable_other);
        // More than one frame, because the answer comes from an update after the request.
        for (int i = 0; i < 3; ++i)
            engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(ctrl->dependencyStatus, c.status);
        EXPECT_EQ(ctrl->app, c.app);
        EXPECT_EQ(log.Contains(engine::LogLevel::error,
                               "Could not resolve all app-services dependencies: "
                               "unavailable_missing"),
                  c.logsError);
    }
}

}  // namespace
