#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/services/CrossPromoManager.h"

namespace game {

// The remote settings record, a JSON object whose keys are the field names. Only lockApp is
// read; the other values travel with the record.
struct WreckwaySettings {
    bool lockApp = false;
    std::string faceBookLink;
    std::string appodealBundleID;
    std::string analyticsID;
    std::string lockURL;
};

// Reads the maker's remote settings file, which can lock the game: every sound of the scene is
// muted and the cross-promotion window is started to show the maker's other app. The game keeps
// running. Nothing is asked of the network unless LoadFromFile is called with an address, or
// `checkAtStart` is set and a promotion server is set.
class GameInitializer : public engine::Behaviour {
public:
    engine::Ref<CrossPromoManager> crossPromoManager;
    // Check the settings file on the promotion server when first activated.
    bool checkAtStart = false;
    float timeoutSeconds = 20.0f;
    int capBytes = 64 << 10;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;

    void LoadFromFile(const std::string& url);
    void ParseWWWData(const std::string& data);
    void Lock(const WreckwaySettings& settings);
    void DontLock(const WreckwaySettings&) {}

    // The settings record in a text; the defaults when it is empty or malformed (logged).
    static WreckwaySettings ParseSettings(const std::string& data);

private:
    engine::Routine Download(std::string url);
};

}  // namespace game
