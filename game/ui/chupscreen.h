#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace game {

// Developer screen capture, kept across scene loads: while space is held, every frame is saved as
// "<folder>/<frame, four digits at least> shot.png" inside the data folder. The window game adds
// it only when started with --developer.
class chupscreen : public engine::Behaviour {
public:
    // A plain folder name inside the data folder.
    std::string folder = "ScreenshotFolder";

    static void Describe(engine::FieldBuilder<engine::Component>& f);

    void Start() override;
    void Update() override;

    // Where frame `frame` is saved; empty when the folder is not a plain name.
    static std::string ShotPath(const std::string& folder, long frame);

private:
    bool ready = false;
};

}  // namespace game
