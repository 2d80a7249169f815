/*
 * Builds the path of the player's pictures folder and passes finished files to a replaceable share
 * function. PicturesFolder tries the XDG user-dirs entry first and falls back to a folder under
 * HOME; it only composes a path and creates nothing. SetFileSharer and ShareFile meet in the one
 * function object that Sharer holds, with no lock around it.
 */
#include "engine/platform/SharedPictures.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" from the user-dirs file; empty when it says nothing usable.
std::string UserDirsPictures(const std::string& home) {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    const std::optional<std::string> text = Files::Read(config + "/user-dirs.dirs");
    if (!text) return {};
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    std::size_t at = 0;
    while (at < text->size()) {
        const std::size_t end = text->find('\n', at);
        const std::string_view line(text->data() + at,
                                    (end == std::string::npos ? text->size() : end) - at);
        at = end == std::string::npos ? text->size() : end + 1;
        // The first line with the key and a closing quote decides, even if its folder is then
        // rejected. The key test runs first, so back() is never asked of an empty line.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value(line.substr(key.size(), line.size() - key.size() - 1));
        // With HOME at /home/u, "$HOME/Pictures" becomes "/home/u/Pictures"; 5 is the length of
        // "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // Only an absolute folder: anything else is not where the user's pictures are.
        return !value.empty() && value.front() == '/' ? value : std::string();
    }
    return {};
}

std::function<bool(const std::string&, const std::string&)>& Sharer() {
    static std::function<bool(const std::string&, const std::string&)> sharer;
    return sharer;
}

}  // namespace

std::string PicturesFolder() {
    const std::string home = Environment("HOME");
    std::string pictures = UserDirsPictures(home);
    if (pictures.empty()) pictures = (home.empty() ? std::string(".") : home) + "/Pictures";
    return pictures + "/wreckway";
}

bool ShareFile(const std::string& path, const std::string& mimeType) {
    // An installed sharer's answer is returned as it is; otherwise success means that the file
    // exists.
    if (Sharer()) return Sharer()(path, mimeType);
    Log::Infof("Saved {} ({})", path, mimeType);
    return Files::Exists(path);
}

void SetFileSharer(std::function<bool(const std::string&, const std::string&)> sharer) {
    Sharer() = std::move(sharer);
}

}  // namespace engine
