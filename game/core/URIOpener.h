#pragma once

#include <string>

namespace game {

// Opens a web or store address in the platform's viewer. Addresses arrive from downloads, so only
// http, https and market addresses are opened; any other is refused with a log line.
class URIOpener {
public:
    // True when the address was handed to the viewer.
    static bool OpenURI(const std::string& url);
    static bool IsOpenable(const std::string& url);
    // What the platform's viewer is given: on a desktop, store addresses become the store's web
    // pages.
    static std::string ForThisPlatform(const std::string& url);
};

}  // namespace game
