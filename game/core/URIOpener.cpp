/*
 * Opens an address outside the game only if its scheme is on a short list. OpenURI checks the
 * address as given, then adapts it to the platform and hands it to the engine, whose result it
 * returns.
 */
#include "game/core/URIOpener.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"

namespace game {

bool URIOpener::IsOpenable(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // Only this copy is lowercased, so "HTTPS" is accepted while the address keeps its case. The
    // unsigned char matters: tolower is undefined for negative values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // With "http" the colon is at 4, so the size must exceed 7: at least one character after the
    // slashes.
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    // Something must follow the scheme's "//".
    return url.compare(colon + 1, 2, "//") == 0 && url.size() > colon + 3;
}

std::string URIOpener::ForThisPlatform(const std::string& url) {
#if defined(__ANDROID__)
    return url;
#else
    // A desktop has no store app to take market: addresses; its browser shows the same page.
    static const std::pair<const char*, const char*> stores[] = {
        {"market://details", "https://play.google.com/store/apps/details"},
        {"market://search", "https://play.google.com/store/search"},
    };
    for (const auto& [market, web] : stores) {
        const size_t n = std::char_traits<char>::length(market);
        // Only the matched prefix is swapped, so a details address ending in "?id=x" keeps that
        // ending.
        if (url.compare(0, n, market) == 0) return web + url.substr(n);
    }
    return url;
#endif
}

bool URIOpener::OpenURI(const std::string& url) {
    if (!IsOpenable(url)) {
        // Downloaded text: show a bounded part of it.
        const std::string shown = url.size() > 200 ? url.substr(0, 200) + "..." : url;
        engine::Log::Warning("URIOpener refused the address \"" + shown +
                             "\": only http, https and market addresses are opened");
        return false;
    }
    return engine::OpenUrl(ForThisPlatform(url));
}

}  // namespace game
