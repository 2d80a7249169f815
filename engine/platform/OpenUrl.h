#pragma once

#include <functional>
#include <string>

namespace engine {

// Opens an address with the desktop's opener (xdg-open), started directly with the address as
// its one argument, never through a shell. Returns whether the opener could be started; the
// opener itself runs on, detached. An address that could be read as an option or that holds
// control characters is refused.
bool OpenUrl(const std::string& url);

// Replaces the opener (headless runs and tests, where there is no desktop to open anything);
// an empty function restores xdg-open.
void SetUrlOpener(std::function<bool(const std::string&)> opener);

}  // namespace engine
