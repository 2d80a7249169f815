// The shops through the executable itself: level 0 played with taps on the shops' buttons, the
// saved file read back by key name, and the next launch on the same data folder riding and
// wearing what was bought.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/GameTestKit.h"
#include "tests/scenes/WreckwayProcess.h"

namespace {

using engine::testing::TempFolder;
using scenetest::LastLine;
using scenetest::RunWreckway;

// The screen centres of level 0's controls on the headless runner's 1280 x 720 screen, read from
// the real scene.
std::map<std::string, engine::Vector2> ControlCentres(const std::vector<std::string>& paths) {
    std::map<std::string, engine::Vector2> centres;
    gametest::GameSession session(gametest::GameSession::Start::headless);
    EXPECT_TRUE(session.Load(1)) << engine::SceneLoader::LastFault();
    session.Frames(1);
    game::CanvasManager* manager = game::CanvasManager::instance.Get();
    // The empty map returned here is caught by the caller's size check.
    if (manager == nullptr) return centres;
    for (const std::string& path : paths) {
        engine::Transform* t = manager->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        // A missing control is reported and skipped, so one run names all the paths that fail.
        if (t == nullptr) continue;
        // A hidden window lays its controls out once it is shown.
        for (engine::Transform* at = t; at != nullptr; at = at->Parent())
            at->GetGameObject().SetActive(true);
        // The frame must run between showing the parents and reading the rectangle, or the centre
        // would come from a layout not yet done.
        session.Frames(1);
        centres[path] =
            t->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    return centres;
}

// A script of taps, one every 20 frames from frame 20, on the controls named.
std::string TapScript(const std::vector<std::string>& taps,
                      const std::map<std::string, engine::Vector2>& at) {
    nlohmann::json events = nlohmann::json::array();
    long frame = 20;
    for (const std::string& path : taps) {
        // Throws if the path was not measured, so the caller compares the sizes first.
        const engine::Vector2 p = at.at(path);
        for (const char* phase : {"down", "up"}) {
            events.push_back(
                {{"frame", frame}, {"pointer", 0}, {"phase", phase}, {"x", p.x}, {"y", p.y}});
            ++frame;
        }
        // The press is on frame 20 and the release on 21; the counter then stands at 22, and
        // adding 19 puts the next press on frame 41.
        frame += 19;
    }
    return events.dump();
}

void WriteFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // launch reads it.
    std::ofstream(path) << text;
}

// The saved integers by key name, absent keys read as their default 0.
struct SavedFile {
    explicit SavedFile(const std::string& folder) {
        std::ifstream in(folder + "/prefs.json");
        // Parsing without exceptions turns a missing or broken file into a discarded value. The
        // object check then fails and ints stays empty, so every key reads 0.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object() && doc.contains("int")) ints = doc["int"];
    }
    int operator[](const std::string& key) const { return ints.value(key, 0); }
    nlohmann::json ints = nlohmann::json::object();
};

// Plays one process to its end and returns the summary from its last output line. Calling it again
// with the same folder is the restart; the fixed seed keeps launches comparable.
nlohmann::json Launch(const TempFolder& data, const std::string& extra) {
    const scenetest::RunResult run =
        RunWreckway("--headless --scene 1 --seed 1 --data-dir " + data.path + " " + extra);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return LastLine(run.output);
}

TEST(ShopsRestart, AFreshStoreOwnsTheFirstVehicleAndWearsTheFreeItems) {
    const TempFolder data;
    const nlohmann::json first = Launch(data, "--frames 10");
    const SavedFile saved(data.path);
    // In these purchase and state keys 2 marks the item in use, 1 an owned one that is not in use,
    // and 0 a locked one.
    EXPECT_EQ(saved["vehicle_purchase_Bike"], 2);
    for (const char* other : {"Car", "Cart", "RocketBoard", "MonsterTruck", "Dragster"})
        EXPECT_EQ(saved[std::string("vehicle_purchase_") + other], 0) << other;
    EXPECT_EQ(saved["composition-id"], 0);
    EXPECT_EQ(saved["use-nitro"], 0);
    for (const char* unit : {"head", "body", "legs"}) {
        EXPECT_EQ(saved[std::string("equiped") + unit], 0);
        EXPECT_EQ(saved[std::string("state_") + unit + "_1"], 0) << "locked";
    }
    // The second launch reads what the first one saved, and must report the same vehicle and
    // outfit.
    const nlohmann::json again = Launch(data, "--frames 10");
    for (const nlohmann::json* run : {&first, &again}) {
        EXPECT_EQ((*run)["vehicle"], (nlohmann::json{{"name", "Bike"}, {"nitro", false}}));
        EXPECT_EQ((*run)["outfit"], nlohmann::json::array());
        EXPECT_EQ((*run)["errors"], 0);
    }
}

TEST(ShopsRestart, WhatIsBoughtIsSavedByKeyAndRiddenAndWornAfterARestart) {
    const std::string garage = "In Game/Preplay/Shop Buttons/Vehicle Shop";
    const std::string outfits = "In Game/Preplay/Shop Buttons/Outfit";
    // The order matters: Next moves from the Bike to the Car before Buy, the nitro is bought for
    // the vehicle just purchased, and each shop is left by Back before the run goes on.
    const std::vector<std::string> taps = {garage,
                                           "Vehicle Shop/Next",
                                           "Vehicle Shop/Panel/Buy",
                                           "Vehicle Shop/Panel/Nitro",
                                           "Vehicle Shop/Back",
                                           outfits,
                                           "Outfit Shop/Panel/Head Next",
                                           "Outfit Shop/Panel/Head Button",
                                           "Outfit Shop/Panel/Body Next",
                                           "Outfit Shop/Panel/Body Button",
                                           "Outfit Shop/Back"};
    const std::map<std::string, engine::Vector2> at =
        ControlCentres(std::vector<std::string>(taps.begin(), taps.end()));
    // Holds only if every control was found and no path is listed twice, since the map keeps one
    // entry per path.
    ASSERT_EQ(at.size(), taps.size());

    const TempFolder data;
    // Seeds the balance before the first launch: 3000 covers the 2250 spent below and leaves 750.
    WriteFile(data.File("prefs.json"), R"({"int": {"money": 3000}, "float": {}})");
    WriteFile(data.File("taps.json"), TapScript(taps, at));
    // Eleven taps, 21 frames apart, put the last press on frame 230 and its release on 231, so 260
    // frames leave time for it to take effect.
    const nlohmann::json played = Launch(data, "--frames 260 --input " + data.File("taps.json"));
    // Being back in the run's own window shows that the Back taps closed the shops.
    EXPECT_EQ(played["window"], "inGame");
    EXPECT_EQ(played["errors"], 0);

    const SavedFile saved(data.path);
    // The roadster (1500 $) with its nitro (500 $), a cap (100 $) and a T-shirt (150 $).
    EXPECT_EQ(saved["money"], 3000 - 1500 - 500 - 100 - 150);
    // The Car has index 1, the same number that ends its nitro keys below.
    EXPECT_EQ(saved["composition-id"], 1);
    EXPECT_EQ(saved["vehicle_purchase_Car"], 2);
    // The Bike drops from 2 to 1: still owned, no longer ridden.
    EXPECT_EQ(saved["vehicle_purchase_Bike"], 1);
    EXPECT_EQ(saved["vehicle_nitro_purchased1"], 1);
    EXPECT_EQ(saved["use-nitro1"], 1);
    // The key without a number follows the vehicle being ridden, so it is 1 here although the
    // Bike's own key stays 0.
    EXPECT_EQ(saved["use-nitro"], 1);
    EXPECT_EQ(saved["use-nitro0"], 0);
    for (const char* unit : {"head", "body"}) {
        EXPECT_EQ(saved[std::string("equiped") + unit], 1) << unit;
        EXPECT_EQ(saved[std::string("state_") + unit + "_1"], 2) << unit;
        // The free item 0 gives way to the bought item 1 but remains owned.
        EXPECT_EQ(saved[std::string("state_") + unit + "_0"], 1) << unit;
    }
    // No tap touched the legs, so they keep the free item.
    EXPECT_EQ(saved["equipedlegs"], 0);

    // This launch gets no taps, so the Car, its nitro and the clothes can only come from the saved
    // file.
    const nlohmann::json restarted = Launch(data, "--frames 10");
    EXPECT_EQ(restarted["vehicle"], (nlohmann::json{{"name", "Car"}, {"nitro", true}}));
    EXPECT_EQ(restarted["outfit"], (nlohmann::json{"Cap", "TShirt"}));
    EXPECT_EQ(restarted["balance_before"], saved["money"]);
}

}  // namespace
