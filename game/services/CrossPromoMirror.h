#pragma once

#include <optional>
#include <string>

namespace game {

// The local copies of the promotion files in the data folder. The game chooses every file name
// (the constants below); nothing downloaded names a file, so no download can write or read
// outside the folder. Copies are replaced whole, and a link in a copy's place is never followed.
class CrossPromoMirror {
public:
    static constexpr const char* managerFile = "cross-promo-manager.xml";
    static constexpr const char* appFile = "cross-promo-app.xml";
    static constexpr const char* iconFile = "cross-promo-icon";
    static constexpr const char* interstitialFile = "cross-promo-interstitial";
    static constexpr const char* videoFile = "cross-promo-video";

    static bool Write(const char* file, const std::string& data);
    // The copy, or nothing when there is none (or a link stands in its place).
    static std::optional<std::string> Read(const char* file);

    // A path of a promotion file on the server, to append to the server's base address: relative,
    // inside the server's tree ("a/b.png"), with no scheme, no ".." and nothing a request line
    // could not carry.
    static bool IsServerPath(const std::string& path);
};

}  // namespace game
