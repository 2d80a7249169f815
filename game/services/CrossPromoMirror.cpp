#include "game/services/CrossPromoMirror.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace game {

bool CrossPromoMirror::Write(const char* file, const std::string& data) {
    engine::Files::CreateDirectories(engine::DataFolder::Path());
    if (engine::Files::WriteAtomic(engine::DataFolder::File(file), data)) return true;
    engine::Log::Errorf("The local copy {} could not be written", file);
    return false;
}

std::optional<std::string> CrossPromoMirror::Read(const char* file) {
    const std::string path = engine::DataFolder::File(file);
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        engine::Log::Warningf("The local copy {} is a link and is not read", file);
        return std::nullopt;
    }
    std::string fault;
    return engine::Files::Read(path, fault);
}

bool CrossPromoMirror::IsServerPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find("://") != std::string::npos) return false;
    const bool plain = std::none_of(path.begin(), path.end(), [](unsigned char c) {
        return c <= ' ' || c == 0x7f || c == '\\' || c == '?' || c == '#' || c == ':' || c == '%';
    });
    if (!plain) return false;
    std::istringstream segments(path);
    std::string segment;
    while (std::getline(segments, segment, '/')) {
        if (segment == ".." || segment == ".") return false;
    }
    return true;
}

}  // namespace game
