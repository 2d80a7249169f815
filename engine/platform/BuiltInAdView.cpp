/*
 * Mirrors the built-in network's state onto the placeholder widgets once a frame. It keeps no ad
 * state of its own: Update polls the network, shows or hides root and writes the labels, while the
 * close button and the back key both lead to PressClose. Without a built-in network the view stays
 * hidden.
 */
#include "engine/platform/BuiltInAdView.h"

#include <string>

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "engine/platform/BuiltInAdNetwork.h"

namespace engine {
namespace {

void Write(const Ref<Text>& text, std::string value) {
    // A layout may leave a text out; its label is then skipped.
    if (text) text->text = std::move(value);
}

}  // namespace

void BuiltInAdView::Describe(FieldBuilder<Component>& f) {
    f.Field("root", &BuiltInAdView::root)
        .Field("titleText", &BuiltInAdView::titleText)
        .Field("countdownText", &BuiltInAdView::countdownText)
        .Field("closeButton", &BuiltInAdView::closeButton)
        .Field("closeText", &BuiltInAdView::closeText)
        .Field("videoSeconds", &BuiltInAdView::videoSeconds);
}

BuiltInAdNetwork* BuiltInAdView::Network() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return nullptr;
    // The pointer cast gives null when another network is installed, and the callers take that as
    // nothing to show.
    return dynamic_cast<BuiltInAdNetwork*>(&engine->GetSystem<AdService>().Network());
}

void BuiltInAdView::Awake() {
    BuiltInAdNetwork* network = Network();
    if (network != nullptr && videoSeconds > 0.0f)
        network->GetSettings().videoSeconds = videoSeconds;
    if (closeButton) {
        closeButton->onClick.AddListener([] {
            // Looked up at each click, because SetNetwork may have replaced the network since
            // Awake; a stored pointer could dangle.
            if (BuiltInAdNetwork* n = Network()) n->PressClose();
        });
    }
    if (root) root->SetActive(false);
}

void BuiltInAdView::Update() {
    BuiltInAdNetwork* network = Network();
    const bool covering = network != nullptr && network->IsCoveringScreen();
    if (root && root->ActiveSelf() != covering) root->SetActive(covering);
    if (!covering) return;
    // The view is on top of every window: the back key is its close button.
    if (Input::GetBackKeyDown()) {
        Input::TakeBackKey();
        // The labels are left alone after a close; the next Update reads the new state and hides
        // root if nothing covers the screen.
        network->PressClose();
        return;
    }
    using State = BuiltInAdNetwork::AdState;
    const State video = network->RewardedVideoState();
    if (video == State::showing) {
        Write(titleText, "Placeholder video");
        Write(countdownText, "Reward in " + std::to_string(network->VideoSecondsLeft()) + " s");
        Write(closeText, "Skip");
    } else if (video == State::watched) {
        Write(titleText, "Placeholder video");
        Write(countdownText, "Reward earned!");
        Write(closeText, "Close");
    } else {
        // The screen is covered and no video is on it, so this is the interstitial.
        Write(titleText, "Advertisement");
        Write(countdownText, "");
        Write(closeText, "Close");
    }
}

}  // namespace engine

WRECKWAY_REGISTER_COMPONENT_AS(engine::BuiltInAdView, "BuiltInAdView")
