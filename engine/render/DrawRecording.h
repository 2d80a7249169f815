#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/io/ByteStream.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// A device that keeps a frame's draws as bytes, for another process to draw: a world played in a
// process of its own (a replay) is drawn in the game's window this way. Textures the two
// processes share (those made before the recording process was split off the game's, up to
// `sharedUpTo` by serial) go by address and serial; a size level of a shared texture goes as its
// level; any other texture's pixels go along the first time it is drawn.
class DrawRecorder : public RenderDevice {
public:
    explicit DrawRecorder(std::uint64_t sharedUpTo) : sharedUpTo(sharedUpTo) {}

    // Starts another frame's draws at this output size.
    void Begin(int width, int height);
    std::string& Bytes() { return out.Bytes(); }

    int Width() const override { return width; }
    int Height() const override { return height; }
    void Clear(const Color& color) override;
    void DrawTriangles(const Texture& texture, const PackedVertex* vertices, int vertexCount,
                       const int* indices, int indexCount,
                       const std::optional<ScreenRect>& clip) override;
    void Present() override {}

private:
    void PutTexture(const Texture& texture);
    std::uint64_t sharedUpTo;
    int width = 0;
    int height = 0;
    ByteWriter out;
    std::set<std::pair<std::uint64_t, std::uint64_t>> sent;  // serial and version
};

// Draws what a DrawRecorder kept into a device. Pixels that came along are kept until Forget
// (the recording process is another one from then on).
class DrawPlayer {
public:
    // False when the bytes are not a whole recording (what came before the fault is drawn).
    bool Play(const std::string& bytes, RenderDevice& into);
    void Forget() { received.clear(); }

private:
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::shared_ptr<Texture>> received;
};

}  // namespace engine
