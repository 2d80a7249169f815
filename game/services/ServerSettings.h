#pragma once

#include <string>

namespace game {

// The maker's servers, which are settings of the build that runs: the command line
// (`--promo-server URL`, `--social-host URL`) or the environment (WRECKWAY_PROMO_SERVER,
// WRECKWAY_SOCIAL_HOST), the command line first. The default build names none, so it makes no
// request at all.
class ServerSettings {
public:
    // The promotion server's base address, always ending in "/" (the promotion files' paths are
    // appended to it); empty when none is set.
    static std::string PromotionServer();
    // The remote settings file on the promotion server; empty when no server is set.
    static std::string RemoteSettingsAddress();
    // The host of the social page's address file, without a trailing "/"; empty when none is set.
    static std::string SocialPageHost();
};

}  // namespace game
