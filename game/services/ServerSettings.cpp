/*
 * Looks up server addresses on each call, from the command line first and then the environment,
 * and brings their trailing slashes to one form. An empty result means no server is set, and it
 * stays empty through every step.
 */
#include "game/services/ServerSettings.h"

#include <cstdlib>

#include "engine/core/LaunchArguments.h"

namespace game {
namespace {

// Initialising this constant is what declares both options, during static initialisation; the
// second is declared only if the first call returns true.
[[maybe_unused]] const bool declared =
    engine::LaunchArguments::Declare({"promo-server",
                                      "base address of the cross-promotion and remote settings "
                                      "server (none: no request)",
                                      false}) &&
    engine::LaunchArguments::Declare(
        {"social-host", "host of the social page's address file (none: no request)", false});

std::string Setting(const char* option, const char* variable) {
    // An option given with an empty value counts as not given, so the environment still decides.
    if (auto given = engine::LaunchArguments::Get(option); given && !given->empty()) return *given;
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

std::string WithoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

}  // namespace

std::string ServerSettings::PromotionServer() {
    const std::string base = WithoutTrailingSlash(Setting("promo-server", "WRECKWAY_PROMO_SERVER"));
    return base.empty() ? base : base + "/";
}

std::string ServerSettings::RemoteSettingsAddress() {
    // Strips the slash PromotionServer added, as the path below brings its own.
    const std::string base = WithoutTrailingSlash(PromotionServer());
    return base.empty() ? base : base + "/StickmanWreckway/stickman-wreckway.json";
}

std::string ServerSettings::SocialPageHost() {
    return WithoutTrailingSlash(Setting("social-host", "WRECKWAY_SOCIAL_HOST"));
}

}  // namespace game
