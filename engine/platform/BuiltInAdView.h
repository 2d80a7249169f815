#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

class BuiltInAdNetwork;

// The built-in network's full-screen placeholders, drawn over the game: an interstitial until its
// close button is pressed, and a short rewarded video that counts its seconds down. The button
// skips the video (which then pays nothing) until the count ends, and closes it afterwards (which
// pays). The back key presses the button. Content lays the view out; it shows `root` only while
// a placeholder covers the screen, and stays hidden when another network serves the ads.
class BuiltInAdView : public Behaviour {
public:
    Ref<GameObject> root;
    Ref<Text> titleText;
    Ref<Text> countdownText;
    Ref<Button> closeButton;
    Ref<Text> closeText;
    // The placeholder video's length, handed to the network; 0 or less keeps the network's own.
    float videoSeconds = 0.0f;

    static void Describe(FieldBuilder<Component>& f);

    void Awake() override;
    void Update() override;

private:
    static BuiltInAdNetwork* Network();
};

}  // namespace engine
