#pragma once

#include <functional>
#include <string>

namespace engine {

// Where the game puts the pictures and clips it makes for the player: on a desktop the user's
// pictures folder (XDG_PICTURES_DIR from the XDG user-dirs file, else ~/Pictures) with the game's
// own "wreckway" folder inside it.
std::string PicturesFolder();

// Hands a file the game made (a clip, "video/mp4") to the platform: on a phone its share sheet
// takes it; the desktop's implementation leaves it where it is, in the pictures folder, and says
// so in the log. Returns whether the platform took it.
bool ShareFile(const std::string& path, const std::string& mimeType);

// Replaces the platform's share (the phone build, tests); an empty function restores the
// desktop's.
void SetFileSharer(std::function<bool(const std::string&, const std::string&)> sharer);

}  // namespace engine
