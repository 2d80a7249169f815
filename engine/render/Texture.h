#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A texture's pixels as the backend that decoded them keeps them (an SDL surface, see
// render/sdl/SdlSurface.h); only backends look inside.
struct TexturePixels;

// Pixels in memory (RGBA, 8 bits a channel, rows from the top). Devices upload a texture on first
// use and keep their copy until the texture is gone, so game code never sees the backend.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Takes ownership of pixels a backend made, width × height of them (TextureFromSurface in
    // render/sdl/SdlSurface.h makes them from an SDL surface).
    static std::shared_ptr<Texture> Adopt(std::unique_ptr<TexturePixels> pixels, int width,
                                          int height, std::string name = {});
    // Pixels as 0xAABBGGRR words (bytes R, G, B, A in memory), width × height of them.
    static std::shared_ptr<Texture> FromPixels(int width, int height,
                                               const std::vector<std::uint32_t>& pixels,
                                               std::string name = {});
    // A PNG or SVG file read through the file layer; an SVG is rasterised at `svgScale` times its
    // own size (and keeps its source for size levels). Null (logged) when the file is missing or
    // unreadable.
    static std::shared_ptr<Texture> Load(const std::string& fullPath, float svgScale = 1.0f);
    // A PNG or JPEG picture held in memory (a download); null (logged) when it cannot be decoded.
    static std::shared_ptr<Texture> Decode(const std::string& bytes, std::string name);
    // One opaque white pixel: solid shapes are drawn with it so every draw is textured.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Name() const { return name; }
    const TexturePixels* Pixels() const { return pixels.get(); }
    // Changes with every edit of the pixels, so devices know to upload again.
    std::uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

    // Size levels: vector art drawn much smaller or larger than its raster is rasterised again
    // near the size it covers on screen, so its outlines stay whole lines far off and smooth up
    // close. Level k is the picture at 2^(k / levelsPerOctave) times this texture's size; level 0
    // is this texture. Only SVG textures whose pixels were never edited have other levels.
    static constexpr int levelsPerOctave = 4;
    // No level is rasterised with a side longer than this (or than level 0's, if that is longer).
    static constexpr int maxLevelSide = 2048;
    bool HasLevels() const;
    // The coarsest level that still gives every screen pixel a texel of its own, for art drawn at
    // `pixelsPerTexel` screen pixels per texel of level 0 (along its most shrunk direction);
    // level 0 for a texture without levels or a size that is not a positive number.
    int LevelFor(float pixelsPerTexel) const;
    // The level, rasterised on first use and kept with the texture; this texture itself for level
    // 0, for a texture without levels, or when the level cannot be made (logged once).
    const Texture& Level(int k) const;
    // True once Level(k) has been asked for (it is then only looked up).
    bool LevelMade(int k) const;
    // For a size level: the texture it is a level of, and which level; null and 0 otherwise.
    const Texture* LevelOf() const { return levelOf; }
    int LevelIndex() const { return levelIndex; }

    // Every texture has a serial of its own, counted up from 1 in the order they are made.
    // A copy of the game in another process (a replay played in a process of its own) names the
    // textures the two share by address and serial, and this finds the one still alive here.
    std::uint64_t Serial() const { return serial; }
    static std::uint64_t LastSerial();
    static const Texture* FindLiving(std::uintptr_t address, std::uint64_t serial);

private:
    Texture();
    int ClampLevel(int k) const;
    int LevelSide(int k, int side) const;
    struct SizeLevels;
    std::unique_ptr<SizeLevels> levels;
    std::unique_ptr<TexturePixels> pixels;
    int width = 0;
    int height = 0;
    std::string name;
    std::uint64_t version = 1;
    std::uint64_t serial = 0;
    const Texture* levelOf = nullptr;
    int levelIndex = 0;
};

}  // namespace engine
