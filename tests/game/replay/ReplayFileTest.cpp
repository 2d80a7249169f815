// The replay file: what a run records is read back the same; a file that is damaged, of another
// game, or recorded by another version, compiler or processor is refused with what is wrong; the
// data folder keeps the newest ten.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "game/replay/ReplayFile.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// Fixed values throughout, so two calls give equal records and a test can compare its text or
// spoil one field of it. The run has six frames, numbered 0 to 5, and its last input falls on
// frame 5; a shorter run would leave that input past the end, which the reader refuses.
game::ReplayRecord SmallRun() {
    game::ReplayRecord r;
    r.buildIndex = 1;
    r.sceneName = "Level0";
    r.compositionId = 2;
    r.outfit = {{"head", 3}};
    r.rampHeight = 0.25f;
    r.seed = 7;
    // Both numbers are above 2 to the 53rd, so a reader that passed them through a double would
    // lose their low bits and fail the comparison of the state.
    r.random = {0x123456789abcdef0ULL, 0x0fedcba987654321ULL};
    r.clock.accumulator = 0.0123;
    r.prefInts = {{"money", 150}, {"equipedhead", 3}};
    r.prefFloats = {{"ramp-height", 0.1f}};
    for (int i = 0; i < 5; ++i)
        r.AddFrame(1.0f / 60.0f);
    // A delta unlike the five before it: six frames, but only two spans, and frame 5 is the one
    // that reads 0.021.
    r.AddFrame(0.021f);
    // The inputs go in by rising frame and cover four kinds of event. Coordinates such as 640.5
    // and 200.25 are exact in binary, so they can be compared for equality after the trip through
    // text.
    r.inputs.push_back(
        {1, 1, engine::InputEvent::Pointer(0, engine::PointerPhase::down, {640.5f, 100.0f})});
    r.inputs.push_back({3, 2, engine::InputEvent::Key(engine::KeyCode::escape, true)});
    r.inputs.push_back({4, 3, engine::InputEvent::ReleaseAll()});
    r.inputs.push_back({5, 4, engine::InputEvent::Wheel(-1.5f, {320.0f, 200.25f})});
    r.checksums = {0xdeadbeefu, 0x00000001u};
    r.summary = {{"frames", 6}, {"air_time", 1.25}};
    return r;
}

TEST(ReplayFile, ARecordedRunReadsBackAsWritten) {
    const game::ReplayRecord run = SmallRun();
    const std::string text = game::FormatReplay(run);
    std::string fault;
    const auto read = game::ParseReplay(text, fault);
    ASSERT_TRUE(read) << fault;
    // Writing the read record out again compares everything the format holds, including the fields
    // with no check of their own below.
    EXPECT_EQ(game::FormatReplay(*read), text);
    EXPECT_EQ(read->FrameCount(), 6);
    EXPECT_EQ(read->frames.size(), 2u);  // equal deltas in a row are one span
    EXPECT_EQ(read->FrameDelta(5), 0.021f);
    EXPECT_EQ(read->random.state, run.random.state);
    EXPECT_EQ(read->inputs[0].event.position.x, 640.5f);
    ASSERT_EQ(read->inputs.size(), 4u);
    EXPECT_EQ(read->inputs[3].event.type, engine::InputEvent::Type::wheel);
    EXPECT_EQ(read->inputs[3].event.wheel, -1.5f);
    EXPECT_EQ(read->inputs[3].event.position.y, 200.25f);
    EXPECT_EQ(read->checksums, run.checksums);
    EXPECT_LT(text.size(), 2000u);
}

// A field of the file replaced (or taken out, for a null), and what the refusal must say.
struct Damage {
    // A key at the top level of the document; deeper faults are made by replacing the whole value
    // under it.
    const char* field;
    nlohmann::json value;
    // Looked for anywhere in the fault, so the wording around it may change without breaking the
    // case.
    const char* says;
};

class ReplayFileRefuses : public ::testing::TestWithParam<Damage> {};

// Each case starts from a text that reads well and spoils a single field, so the refusal can come
// from that field alone. The fault must also say the expected words: a refusal for some other
// reason fails the case.
TEST_P(ReplayFileRefuses, AFileThatCannotBePlayedSayingWhy) {
    nlohmann::json doc = nlohmann::json::parse(game::FormatReplay(SmallRun()));
    const Damage& d = GetParam();
    if (d.value.is_null()) {
        doc.erase(d.field);
    } else {
        doc[d.field] = d.value;
    }
    std::string fault;
    EXPECT_FALSE(game::ParseReplay(doc.dump(), fault));
    EXPECT_NE(fault.find(d.says), std::string::npos) << fault;
}

// The later cases are well-formed JSON with a value out of range. The span {0, 0.016} covers no
// frames, so its count is at fault, and an input on frame 99 lies beyond a run of six.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReplayFileRefuses,
    ::testing::Values(
        Damage{"format", "something-else", "not a replay of this game"},
        Damage{"version", 2, "a replay of format 2"}, Damage{"architecture", "mips", "built with"},
        Damage{"game", "0.1", "recorded by version 0.1"},
        Damage{"compiler", "msvc 19", "would not play it the same"},
        Damage{"checksums", "xyz", "field \"checksums\""},
        Damage{"frames", nlohmann::json::array({{0, 0.016}}), "field \"frames.count\""},
        Damage{"inputs", nlohmann::json::array({{1, 1, "pointer", 0, 9, 1.0, 2.0}}),
               "field \"inputs[0].phase\""},
        Damage{"inputs", nlohmann::json::array({{99, 1, "key", 5, true}}),
               "comes after the last frame"},
        Damage{"inputs", nlohmann::json::array({{1, 1, "wave"}}), "unknown kind \"wave\""},
        Damage{"clock", "noon", "field \"clock\" is not an object"},
        Damage{"seed", -1, "field \"seed\""},
        Damage{"summary", nullptr, "field \"summary\" is missing"}));

// Nothing to parse, an array where an object is due, a format that is a number, and bytes that are
// not UTF-8. Each must come back as a plain refusal with a reason, since an exception escaping the
// parser would fail the test.
TEST(ReplayFile, TextThatIsNoReplayIsRefused) {
    for (const char* text : {"", "[1,2]", "{\"format\": 3}", "\xff\xfe"}) {
        std::string fault;
        EXPECT_FALSE(game::ParseReplay(text, fault)) << text;
        EXPECT_FALSE(fault.empty()) << text;
    }
}

TEST(ReplayStore, KeepsTheNewestTenRunsAndNamesTheFileItRefuses) {
    engine::testing::TempDataFolder data;
    game::ReplayRecord run = SmallRun();
    std::string last;
    for (int i = 0; i < 12; ++i) {
        // The seed marks which run a file holds. Twelve saves use seeds 0 to 11; with ten kept, 0
        // and 1 are gone, so the list runs from seed 2 at the front to 11 at the back.
        run.seed = static_cast<std::uint64_t>(i);
        last = game::ReplayStore::Save(run);
        ASSERT_FALSE(last.empty());
    }
    const std::vector<std::string> kept = game::ReplayStore::List();
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.back(), last);
    std::string fault;
    const auto newest = game::ReplayStore::Load(last, fault);
    ASSERT_TRUE(newest) << fault;
    EXPECT_EQ(newest->seed, 11u);
    const auto oldest = game::ReplayStore::Load(kept.front(), fault);
    ASSERT_TRUE(oldest) << fault;
    EXPECT_EQ(oldest->seed, 2u);

    // JSON cut off in the middle of a string, as a half-written file would be.
    ASSERT_TRUE(engine::Files::WriteAtomic(data.File("broken.json"), "{\"format\": \"wreck"));
    EXPECT_FALSE(game::ReplayStore::Load(data.File("broken.json"), fault));
    // Searching backwards from position 0 can match only at the very start, so the fault has to
    // begin with the path.
    EXPECT_EQ(fault.rfind(data.File("broken.json"), 0), 0u) << fault;
}

}  // namespace
