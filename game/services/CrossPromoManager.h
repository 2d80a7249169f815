#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "game/services/CrossPromoRecords.h"

namespace game {

// Brings the maker's promotion files down from the promotion server (the manager file, then
// this app's promotion file), keeps local copies in the data folder, loads the promoted app's
// icon and picture or video, and hands the notification to the cross-promotion window. After
// each showing, `showRate` successful loads of the process are skipped before the next one.
//
// A download that fails (no server, an error status, a time-out, a body over the cap) or brings
// something unreadable leaves the local copy from the last good download in use, so the
// notification still shows offline once it has been downloaded.
class CrossPromoManager : public engine::Behaviour {
public:
    static constexpr const char* managerFileName = "cross-promo-manager.xml";
    static constexpr const char* storeLinkPrefix = "market://details?id=";

    static inline int showRateLeft = 0;
    static inline std::optional<CrossPromoApp> currentCrossPromoApp;
    static inline std::optional<CrossPromoFtpManager> currentCrossPromoFtpManager;
    static inline std::optional<FtpAppLink> currentAppFtpLink;

    std::shared_ptr<engine::Sprite> targetAppIconSprite;
    std::shared_ptr<engine::Sprite> targetAppInterstitialSprite;
    bool automaticStart = true;
    // This app's package identifier, looked up in the manager file.
    std::string bundleID = "com.ironfinch.stickmanwreckway";
    // Limits of every download: the promotion files, the pictures, the video.
    float timeoutSeconds = 20.0f;
    int xmlCapBytes = 1 << 20;
    int pictureCapBytes = 8 << 20;
    int videoCapBytes = 48 << 20;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;

    // Starts the replication (the remote settings' lock asks for it).
    void RunCrossPromo();
    // Reads the local manager file and finds this app's link in it.
    bool LoadCrossPromoPackage();
    // Reads the local promotion file into currentCrossPromoApp.
    void LoadCrossPromoAppPackage();
    void LaunchNotification();
    // Developer operation: writes a sample promotion file "sample.xml" into the data folder.
    void SaveXML();

    // While the files or pictures are still coming.
    bool IsReplicating() const { return replication.IsRunning() || pictureLoading.IsRunning(); }

    // Counts the notifications handed to the window by this process (the headless summary).
    static inline int notificationsLaunched = 0;

private:
    engine::Routine ReplicateCrossPromoPackage();
    engine::Routine LoadAppIcon();
    // What a download must be to replace its local copy: the copy to keep, or nothing with the
    // fault said.
    using Check = std::optional<std::string> (*)(const std::string& body, const std::string& file,
                                                 std::string& fault);
    // A promotion file of that record type, as its local copy is written.
    template <class Record>
    static std::optional<std::string> XmlFile(const std::string& text, const std::string& file,
                                              std::string& fault);
    static std::optional<std::string> Picture(const std::string& bytes, const std::string& file,
                                              std::string& fault);
    static std::optional<std::string> Video(const std::string& bytes, const std::string& file,
                                            std::string& fault);
    // Downloads one file into `into`: the fresh download when it passes the check (it then
    // replaces the local copy `mirror`), else the local copy; nothing, with `failure` logged,
    // when neither is there.
    engine::Routine Fetch(std::string url, const char* mirror, std::size_t cap, Check check,
                          const char* failure, std::optional<std::string>* into);
    std::shared_ptr<engine::Sprite> FetchedSprite(const std::optional<std::string>& bytes,
                                                  const char* file, engine::Vector2 pivot);

    std::string server;
    std::string video;
    engine::RoutineHandle replication;
    engine::RoutineHandle pictureLoading;
};

}  // namespace game
