#pragma once

#include <string>

namespace engine {

class Engine;

// Draws the engine's current frame (world and interface) off screen with SDL's software renderer
// and writes it to a PNG. False (logged) when the image cannot be drawn or written.
bool CaptureScreenshot(Engine& engine, const std::string& pngPath, int width = 1280,
                       int height = 720);

}  // namespace engine
