#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"

namespace game {

// Snaps the scroll view on its object to evenly spaced pages when a drag ends: the view settles
// on the nearest page, and a new drag stops the settle where it is. The view's own inertia is
// switched off.
class ScrollRectSnap : public engine::Behaviour {
public:
    // At least 2.
    int screens = 2;
    bool snapInH = true;
    bool snapInV = false;
    std::vector<float> points;
    float stepSize = 1.0f;
    bool LerpH = false;
    bool LerpV = false;
    float targetH = 0.0f;
    float targetV = 0.0f;

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void Update() override;
    void OnDrag();
    void DragEnd();

    // The index of the first element nearest f; 0 for an empty list.
    static int FindNearest(float f, const std::vector<float>& array);

private:
    engine::Ref<engine::ScrollRect> scroll;
};

}  // namespace game
