#pragma once

#include <memory>
#include <string_view>

#include "engine/content/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/render/Texture.h"

namespace engine {

// How a drawable colours its surface: a main texture (for meshes; sprites bring their own), a
// colour multiplied in, and the main texture's offset and scale, which repeat the texture when
// they move it past its edge. Texture properties are named as shaders name them: only
// "_MainTex" exists here.
struct Material {
    std::shared_ptr<Texture> mainTexture;
    Color color = Color::White();
    Vector2 mainTextureOffset{0.0f};
    Vector2 mainTextureScale{1.0f};

    static constexpr std::string_view mainTextureProperty = "_MainTex";

    bool HasProperty(std::string_view property) const { return property == mainTextureProperty; }
    // Offsets of properties the material does not have are ignored (and read as zero).
    void SetTextureOffset(std::string_view property, Vector2 offset) {
        if (HasProperty(property)) mainTextureOffset = offset;
    }
    Vector2 GetTextureOffset(std::string_view property) const {
        return HasProperty(property) ? mainTextureOffset : Vector2(0.0f);
    }

    static void Describe(FieldBuilder<Material>& f);
};

}  // namespace engine
