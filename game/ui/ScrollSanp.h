#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

// Snaps a level scroll view so the button nearest the centre marker comes to the centre, and grows
// that button while the others shrink. Each time it is shown it first glides to the level saved as
// chosen. While the view still coasts fast after a flick it leaves it alone. The panel's anchored
// x of 0 must centre the first button; the buttons are evenly spaced, in level order.
class ScrollSanp : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> ScrollPanel;
    std::vector<engine::Ref<engine::RectTransform>> _Bttn;
    engine::Ref<engine::RectTransform> _center;
    engine::Ref<engine::ScrollRect> _RectPanel;
    std::vector<float> _distance;
    int bttnDistance = 0;
    int minButtonNum = 0;
    bool isRunning = false;
    bool isEnable = false;
    float duration = 1.0f;
    int value = 0;
    bool inited = false;
    engine::Vector3 scale{0.0085f};

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    // Bound to the scroll view's value change.
    void Onvaluechange();

    // Above this horizontal speed (canvas units a second) the view is left to coast.
    static constexpr float runningSpeed = 250.0f;

private:
    void StartOpening();
    void StepOpening();
    // Grows button k toward full size and shrinks the others, one frame's step.
    void Scaling(int k);
    void SetPanelX(float x);
    float PanelX() const;

    bool started = false;
    bool opening = false;
    // The opening move has ended; the snapping starts on the next frame.
    bool openingDone = false;
    float openingT = 0.0f;
};

}  // namespace game
