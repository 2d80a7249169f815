/*
 * Turns a frame's device calls into a byte stream and plays such a stream back into a device.
 * DrawTriangles writes one record per call and leaves the naming of the texture to PutTexture;
 * Play reads the same fields in the same order, so a change to one side needs the matching change
 * on the other. The recorder's `sent` and the player's `received` both outlive a frame: pixels
 * travel in one recording and later ones name them by key alone, so recordings are to be played in
 * order by one player.
 */
#include "engine/render/DrawRecording.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "engine/io/ByteStream.h"
#include "engine/render/sdl/SdlSurface.h"

namespace engine {
namespace {

// These values are written into the stream. None is 0, so a value-initialised Op or TextureKind
// matches no case in Play.
enum class Op : std::uint8_t { clear = 1, triangles = 2 };
enum class TextureKind : std::uint8_t { shared = 1, level = 2, sent = 3, pixels = 4 };

}  // namespace

// `sent` is kept here, so a texture whose pixels went out in an earlier frame costs only its key
// in this one.
void DrawRecorder::Begin(int w, int h) {
    width = w;
    height = h;
    out.Clear();
    drawCalls = 0;
}

void DrawRecorder::Clear(const Color& color) {
    out.Put(Op::clear);
    out.Put(color);
}

// The cheapest form that fits wins. With sharedUpTo 100, serial 40 goes as shared; serial 120,
// being level 2 of serial 40, goes as level with 40 and 2; serial 121 with no base goes as pixels
// first and as sent afterwards.
void DrawRecorder::PutTexture(const Texture& texture) {
    if (texture.Serial() <= sharedUpTo) {
        out.Put(TextureKind::shared);
        out.Put(reinterpret_cast<std::uintptr_t>(&texture));
        out.Put(texture.Serial());
        return;
    }
    const Texture* base = texture.LevelOf();
    if (base != nullptr && base->Serial() <= sharedUpTo) {
        out.Put(TextureKind::level);
        out.Put(reinterpret_cast<std::uintptr_t>(base));
        out.Put(base->Serial());
        out.Put(static_cast<std::int32_t>(texture.LevelIndex()));
        return;
    }
    // The version is part of the key, so a texture that reports a new version has its pixels sent
    // again.
    const std::pair<std::uint64_t, std::uint64_t> key{texture.Serial(), texture.Version()};
    if (sent.contains(key)) {
        out.Put(TextureKind::sent);
        out.Put(key.first);
        out.Put(key.second);
        return;
    }
    // Made here alone: its pixels go along, once.
    SDL_Surface* surface = SurfaceOf(texture);
    const int w = texture.Width();
    const int h = texture.Height();
    // Opaque white stands in when the surface is missing, has another size or isn't 4 bytes a
    // pixel; the record still carries the w × h pixels Play expects.
    std::vector<std::uint32_t> pixels(
        static_cast<std::size_t>(std::max(0, w)) * static_cast<std::size_t>(std::max(0, h)),
        0xffffffffu);
    if (surface != nullptr && surface->w == w && surface->h == h &&
        surface->format->BytesPerPixel == 4) {
        SDL_LockSurface(surface);
        // Copied row by row because a surface's pitch may exceed w * 4, while the stream holds
        // rows without padding.
        for (int row = 0; row < h; ++row) {
            std::memcpy(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                        static_cast<const unsigned char*>(surface->pixels) + row * surface->pitch,
                        static_cast<std::size_t>(w) * 4);
        }
        SDL_UnlockSurface(surface);
    }
    out.Put(TextureKind::pixels);
    out.Put(key.first);
    out.Put(key.second);
    out.Put(static_cast<std::int32_t>(w));
    out.Put(static_cast<std::int32_t>(h));
    out.PutRaw(pixels.data(), pixels.size() * 4);
    sent.insert(key);
}

void DrawRecorder::DrawTriangles(const Texture& texture, const PackedVertex* vertices,
                                 int vertexCount, const int* indices, int indexCount,
                                 const std::optional<ScreenRect>& clip) {
    // An empty draw leaves no trace, neither an op nor a count in drawCalls.
    if (vertexCount <= 0 || indexCount <= 0) return;
    ++drawCalls;
    out.Put(Op::triangles);
    PutTexture(texture);
    out.Put(static_cast<std::int32_t>(vertexCount));
    out.PutRaw(vertices, static_cast<std::size_t>(vertexCount) * sizeof(PackedVertex));
    out.Put(static_cast<std::int32_t>(indexCount));
    out.PutRaw(indices, static_cast<std::size_t>(indexCount) * sizeof(int));
    out.Put(static_cast<std::uint8_t>(clip ? 1 : 0));
    if (clip) out.Put(*clip);
}

bool DrawPlayer::Play(const std::string& bytes, RenderDevice& into) {
    ByteReader in(bytes);
    std::vector<PackedVertex> vertices;
    std::vector<int> indices;
    while (!in.AtEnd()) {
        Op op{};
        if (!in.Get(op)) return false;
        if (op == Op::clear) {
            Color color;
            if (!in.Get(color)) return false;
            into.Clear(color);
            continue;
        }
        if (op != Op::triangles) return false;
        TextureKind kind{};
        if (!in.Get(kind)) return false;
        // Stays null when the texture can't be found. The rest of the record is still read, so
        // that the next op is found where it starts.
        const Texture* texture = nullptr;
        if (kind == TextureKind::shared || kind == TextureKind::level) {
            std::uintptr_t address = 0;
            std::uint64_t serial = 0;
            if (!in.Get(address) || !in.Get(serial)) return false;
            texture = Texture::FindLiving(address, serial);
            std::int32_t level = 0;
            if (kind == TextureKind::level && !in.Get(level)) return false;
            if (texture != nullptr && level != 0) texture = &texture->Level(level);
        } else if (kind == TextureKind::sent || kind == TextureKind::pixels) {
            std::pair<std::uint64_t, std::uint64_t> key;
            if (!in.Get(key.first) || !in.Get(key.second)) return false;
            if (kind == TextureKind::pixels) {
                std::int32_t w = 0, h = 0;
                if (!in.Get(w) || !in.Get(h) || w < 0 || h < 0) return false;
                const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
                const char* p = in.Take(count, 4);
                if (p == nullptr) return false;
                std::vector<std::uint32_t> pixels(count);
                std::memcpy(pixels.data(), p, count * 4);
                received[key] = Texture::FromPixels(w, h, pixels);
            }
            // Pixels stored just above are found at once; a sent key that was never received
            // leaves the texture null.
            const auto found = received.find(key);
            if (found != received.end()) texture = found->second.get();
        } else {
            return false;
        }
        std::int32_t vertexCount = 0, indexCount = 0;
        if (!in.Get(vertexCount) || vertexCount < 0) return false;
        // Take comes before the resize, so a count it refuses allocates nothing. The copy also
        // gives the vertices proper alignment, which a place in the byte stream doesn't promise.
        const char* v = in.Take(static_cast<std::size_t>(vertexCount), sizeof(PackedVertex));
        if (v == nullptr) return false;
        vertices.resize(static_cast<std::size_t>(vertexCount));
        std::memcpy(vertices.data(), v, vertices.size() * sizeof(PackedVertex));
        if (!in.Get(indexCount) || indexCount < 0) return false;
        const char* i = in.Take(static_cast<std::size_t>(indexCount), sizeof(int));
        if (i == nullptr) return false;
        indices.resize(static_cast<std::size_t>(indexCount));
        std::memcpy(indices.data(), i, indices.size() * sizeof(int));
        // Indices must stay inside this draw's own vertices: with 4 vertices, 3 passes and 4 ends
        // the playback.
        for (const int index : indices) {
            if (index < 0 || index >= vertexCount) return false;
        }
        std::uint8_t hasClip = 0;
        if (!in.Get(hasClip)) return false;
        std::optional<ScreenRect> clip;
        if (hasClip != 0) {
            ScreenRect rect;
            if (!in.Get(rect)) return false;
            clip = rect;
        }
        // A texture gone from this process meanwhile: that draw is left out.
        if (texture == nullptr) continue;
        into.DrawTriangles(*texture, vertices.data(), vertexCount, indices.data(), indexCount,
                           clip);
    }
    return true;
}

}  // namespace engine
