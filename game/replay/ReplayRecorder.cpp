#include "game/replay/ReplayRecorder.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemLanguage.h"
#include "game/services/PrefKeys.h"

namespace game {
namespace {

// FNV-1a over the bits of each value: the same floats give the same sum on every machine.
class Checksum {
public:
    void Add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ULL;
        }
    }
    void Add(const engine::Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint32_t Value() const { return static_cast<std::uint32_t>(hash ^ (hash >> 32)); }

private:
    std::uint64_t hash = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint32_t ReplayRecorder::WorldChecksum(engine::Engine& engine) {
    Checksum sum;
    for (const engine::Rigidbody* body : engine.FindObjectsOfType<engine::Rigidbody>()) {
        const engine::Quaternion q = body->Rotation();
        sum.Add(body->Position());
        sum.Add(q.x);
        sum.Add(q.y);
        sum.Add(q.z);
        sum.Add(q.w);
        sum.Add(body->Velocity());
        sum.Add(body->AngularVelocity());
    }
    for (const engine::Rigidbody2D* body : engine.FindObjectsOfType<engine::Rigidbody2D>()) {
        const engine::Vector2 p = body->Position();
        const engine::Vector2 v = body->Velocity();
        sum.Add(p.x);
        sum.Add(p.y);
        sum.Add(body->Rotation());
        sum.Add(v.x);
        sum.Add(v.y);
        sum.Add(body->AngularVelocity());
    }
    return sum.Value();
}

void ReplayRecorder::Check(const ReplayRecord& recorded) {
    checked = recorded;
    current.reset();
    steps = 0;
    divergedAt = -1;
}

void ReplayRecorder::SceneEnding() {
    if (current && summaryBuilder) Finish(summaryBuilder());
    current.reset();
}

void ReplayRecorder::SceneLoading(int buildIndex) {
    // Only levels are runs; the menu and the tool scenes are not recorded.
    if (checked || buildIndex < 1) return;
    Begin(buildIndex);
}

void ReplayRecorder::Begin(int buildIndex) {
    engine::Engine& engine = engine::Engine::Current();
    ReplayRecord r;
    r.buildIndex = buildIndex;
    const auto& list = engine.BuildList();
    if (buildIndex < static_cast<int>(list.size()))
        r.sceneName = list[static_cast<std::size_t>(buildIndex)].name;
    r.seed = seed;
    r.language = static_cast<int>(engine::GetSystemLanguage());
    r.random = engine::Random::Shared().GetState();
    const engine::TimeState& t = engine.GetTime();
    r.clock = {t.frameCount, t.gameTime,    t.realTime, t.playTime,
               t.fixedTime,  t.accumulator, t.timeScale};
    engine::Preferences::Snapshot(r.prefInts, r.prefFloats);
    r.compositionId =
        engine::Preferences::GetInt(PrefKeys::compositionId, PrefKeys::compositionIdDefault);
    constexpr std::string_view equiped = "equiped";
    for (const auto& [key, value] : r.prefInts) {
        if (key.rfind(equiped, 0) == 0) r.outfit[key.substr(equiped.size())] = value;
    }
    current = std::move(r);
    // A level loaded at the end of a frame (a button of the menu asked for it) begins with the
    // next frame: the rest of this one belongs to the scene before.
    skipFrame = inFrame;
    rampTaken = false;
    frames = 0;
    steps = 0;
    stepsAtFrameStart = 0;
}

void ReplayRecorder::BeginFrame() {
    // A paused application's frame stops here, with no EndFrame.
    inFrame = !engine::Engine::Current().IsPaused();
    // The ramp as the first frame finds it: a height set before the run (the editor's saved
    // value, or one moved in before the first frame) is part of what the run began from.
    if (!current || rampTaken) return;
    rampTaken = true;
    current->rampHeight =
        engine::Preferences::GetFloat(PrefKeys::rampHeight, PrefKeys::rampHeightDefault);
}

void ReplayRecorder::FixedStep(float /*dt*/) {
    if (!current && !checked) return;
    const std::uint32_t sum = WorldChecksum(engine::Engine::Current());
    lastChecksum = sum;
    if (current) current->checksums.push_back(sum);
    if (checked) {
        const auto i = static_cast<std::size_t>(steps);
        if (divergedAt < 0 && (i >= checked->checksums.size() || checked->checksums[i] != sum)) {
            divergedAt = steps;
            engine::Log::Errorf(
                "The replay parts from the recorded run at fixed step {}: this game does not play "
                "it the same",
                steps);
        }
    }
    ++steps;
}

void ReplayRecorder::EndFrame() {
    inFrame = false;
    if (skipFrame) {
        skipFrame = false;
        return;
    }
    if (!current) return;
    engine::Engine& engine = engine::Engine::Current();
    for (const engine::InputEvent& e : engine.GetSystem<engine::InputSystem>().FrameEvents())
        current->inputs.push_back({frames, stepsAtFrameStart, e});
    current->AddFrame(engine.GetTime().unscaledDeltaTime);
    ++frames;
    stepsAtFrameStart = steps;
}

std::string ReplayRecorder::Finish(const nlohmann::json& summary) {
    if (!current) return {};
    ReplayRecord record = std::move(*current);
    current.reset();
    record.summary = summary;
    lastSaved = ReplayStore::Save(record);
    return lastSaved;
}

}  // namespace game
