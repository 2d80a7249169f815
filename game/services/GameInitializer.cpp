#include "game/services/GameInitializer.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "game/services/ServerSettings.h"

namespace game {
namespace {

template <class T>
void ReadKey(const nlohmann::json& object, const char* key, T& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_null()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Warningf("Remote settings: \"{}\" has a value of the wrong type", key);
    }
}

}  // namespace

void GameInitializer::Describe(engine::FieldBuilder<engine::Component>& f) {
    using C = GameInitializer;
    f.Field("crossPromoManager", &C::crossPromoManager)
        .Field("checkAtStart", &C::checkAtStart)
        .Field("timeoutSeconds", &C::timeoutSeconds)
        .Field("capBytes", &C::capBytes);
}

void GameInitializer::Start() {
    if (!checkAtStart) return;
    const std::string address = ServerSettings::RemoteSettingsAddress();
    if (!address.empty()) LoadFromFile(address);
}

void GameInitializer::LoadFromFile(const std::string& url) {
    StartRoutine(Download(url));
}

engine::Routine GameInitializer::Download(std::string url) {
    engine::WebRequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = static_cast<std::size_t>(capBytes);
    auto request = engine::Web::Get(url, options);
    co_await engine::Web::Wait(request);
    ParseWWWData(request->Succeeded() ? request->Body() : std::string());
}

WreckwaySettings GameInitializer::ParseSettings(const std::string& data) {
    WreckwaySettings settings;
    const nlohmann::json object = nlohmann::json::parse(data, nullptr, false);
    if (!object.is_object()) {
        if (!data.empty()) engine::Log::Warning("Remote settings: not a JSON object");
        return settings;
    }
    ReadKey(object, "lockApp", settings.lockApp);
    ReadKey(object, "faceBookLink", settings.faceBookLink);
    ReadKey(object, "appodealBundleID", settings.appodealBundleID);
    ReadKey(object, "analyticsID", settings.analyticsID);
    ReadKey(object, "lockURL", settings.lockURL);
    return settings;
}

void GameInitializer::ParseWWWData(const std::string& data) {
    engine::Log::Info(data);
    const WreckwaySettings settings = ParseSettings(data);
    engine::Log::Info(settings.lockApp ? "True" : "False");
    if (settings.lockApp) {
        Lock(settings);
    } else {
        DontLock(settings);
    }
}

void GameInitializer::Lock(const WreckwaySettings&) {
    // Only the sources there now: sounds made later play at their own volume.
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        source->mute = true;
        source->volume = 0.0f;
    }
    if (CrossPromoManager* manager = crossPromoManager.Get()) {
        manager->GetGameObject().SetActive(true);
        manager->RunCrossPromo();
    }
}

WRECKWAY_REGISTER_COMPONENT(GameInitializer)

}  // namespace game
