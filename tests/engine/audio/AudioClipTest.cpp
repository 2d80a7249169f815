/*
 * Checks that clips read through the resource lookup and from a file path carry the right name and
 * format, and that unusable input gives a false result with a stated reason. Expected figures for
 * content clips are fixed in a table, while the Ogg test writes its own file first, so its length
 * follows from the frame count. Decoding reports a failure in the caller's fault string; loading
 * reports it in the log.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;

namespace {

TEST(AudioClipTest, LoadsWavContentWithItsLength) {
    struct Case {
        const char* path;
        const char* name;
        float length;
        int channels;
    };
    // The third path has an extension and the others have none; the clip's name is the bare file
    // name in both forms.
    const Case cases[] = {
        {"Sounds/Test/beep", "beep", 0.25f, 1},
        {"Sounds/Test/chirp", "chirp", 0.5f, 1},
        {"Sounds/Test/hum.wav", "hum", 1.0f, 2},
    };
    for (const Case& c : cases) {
        auto clip = Resources::Load<AudioClip>(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_NEAR(clip->Length(), c.length, 1e-4f) << c.path;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 22050);
    }
    EXPECT_EQ(Resources::List<AudioClip>("Sounds/Test"),
              (std::vector<std::string>{"beep", "chirp", "hum"}));
}

TEST(AudioClipTest, DecodesOggVorbis) {
    const engine::testing::TempFolder folder;
    const std::filesystem::path path = folder.File("wreckway_tone.ogg");
    SF_INFO info{};
    info.samplerate = 16000;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    std::vector<short> tone(12000);  // 0.75 s
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i) * 0.2));
    }
    sf_writef_short(out, tone.data(), static_cast<sf_count_t>(tone.size()));
    // Closing finishes the Ogg stream on disk, so it has to come before the load below.
    sf_close(out);

    auto clip = AudioClip::Load(path.string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "wreckway_tone");
    EXPECT_NEAR(clip->Length(), 0.75f, 1e-3f);
}

TEST(AudioClipTest, BadSoundIsReportedNotPlayed) {
    std::string fault;
    EXPECT_FALSE(AudioClip::Decode("RIFF but not really a sound", "broken", fault));
    EXPECT_TRUE(fault.starts_with("broken: not a sound file")) << fault;

    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("/nonexistent/crash.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::error, "/nonexistent/crash.wav: missing file"));
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Test/none"));
}

}  // namespace
