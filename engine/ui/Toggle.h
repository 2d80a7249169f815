#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// An on/off control: a click flips it; its graphic (the check mark) shows only while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void Describe(FieldBuilder<Component>& f);

    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Start() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(bool value, bool notify);
    void UpdateGraphic();
    bool isOn = false;
};

}  // namespace engine
