/*
 * Binds the names that content uses for a material's texture, colour, offset and scale to its
 * members.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::Describe(FieldBuilder<Material>& f) {
    f.Field("mainTexture", &Material::mainTexture)
        .Field("color", &Material::color)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("mainTextureScale", &Material::mainTextureScale);
}

}  // namespace engine
