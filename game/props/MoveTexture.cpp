/*
 * Builds up a scroll offset from frame time and writes it to whichever of two texture properties
 * the drawable's material has.
 */
#include "game/props/MoveTexture.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Drawable.h"
#include "engine/time/Time.h"

namespace game {

void MoveTexture::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("speed", &MoveTexture::speed);
}

void MoveTexture::Update() {
    // Grows even while there is no drawable to show it.
    offset += speed * engine::Time::DeltaTime();
    auto* drawable = GetGameObject().GetComponent<engine::Drawable>();
    if (drawable == nullptr) return;
    engine::Material& material = drawable->GetMaterial();
    if (material.HasProperty("_MainTex"))
        material.SetTextureOffset("_MainTex", engine::Vector2(offset, 0.0f));
    // At speed 0.1, two seconds give a main offset of 0.2 and a bump offset of (-0.2, -0.4).
    if (material.HasProperty("_BumpMap"))
        material.SetTextureOffset("_BumpMap", engine::Vector2(-offset, -2.0f * offset));
}

WRECKWAY_REGISTER_COMPONENT(MoveTexture)

}  // namespace game
