#include "game/core/URIOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"

namespace game {

bool URIOpener::IsOpenable(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    // Something must follow the scheme's "//".
    return url.compare(colon + 1, 2, "//") == 0 && url.size() > colon + 3;
}

bool URIOpener::OpenURI(const std::string& url) {
    if (!IsOpenable(url)) {
        // Downloaded text: show a bounded part of it.
        const std::string shown = url.size() > 200 ? url.substr(0, 200) + "..." : url;
        engine::Log::Warning("URIOpener refused the address \"" + shown +
                             "\": only http, https and market addresses are opened");
        return false;
    }
    return engine::OpenUrl(url);
}

}  // namespace game
