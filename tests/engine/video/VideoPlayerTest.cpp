/*
 * Checks the decoder and the player against clips encoded on the spot, so the expected colours and
 * times follow from the encoding parameters. The decoder is read directly, picture by picture,
 * while the player is driven through engine frames and judged by how many pictures it has shown.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/TestVideo.h"

namespace {

// The picture's colour at (x, y), from 0xAABBGGRR words.
videotest::Rgb At(const std::vector<std::uint32_t>& pixels, int width, int x, int y) {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
    return {static_cast<int>(p & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>((p >> 16) & 0xff)};
}

// Leaves room for lossy compression and colour conversion, yet cannot confuse the two test
// colours, whose red and blue differ by 190.
bool Near(videotest::Rgb a, videotest::Rgb b) {
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
}

TEST(VideoDecoder, DecodesEveryPictureInOrderWithItsTime) {
    const std::string video = videotest::EncodeTestVideo(64, 36, 6, 10);
    ASSERT_FALSE(video.empty());
    engine::VideoDecoder decoder;
    std::string fault;
    ASSERT_TRUE(decoder.Open(video, fault)) << fault;
    EXPECT_EQ(decoder.Width(), 64);
    EXPECT_EQ(decoder.Height(), 36);
    std::vector<std::uint32_t> pixels;
    double seconds = -1.0;
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE(decoder.NextFrame(pixels, seconds)) << frame;
        EXPECT_NEAR(seconds, frame * 0.1, 1e-6);
        // Columns 8 and 56 lie well inside their halves, away from the edge at 32 where
        // compression blends the colours.
        EXPECT_TRUE(Near(At(pixels, 64, 8, 18), videotest::TestColour(frame, 8, 64))) << frame;
        EXPECT_TRUE(Near(At(pixels, 64, 56, 18), videotest::TestColour(frame, 56, 64))) << frame;
    }
    // The end of the clip is reported as false, and rewinding must make the first picture readable
    // again, at time 0.
    EXPECT_FALSE(decoder.NextFrame(pixels, seconds));
    ASSERT_TRUE(decoder.Rewind());
    ASSERT_TRUE(decoder.NextFrame(pixels, seconds));
    EXPECT_NEAR(seconds, 0.0, 1e-6);
}

TEST(VideoDecoder, RefusesBytesThatAreNoVideo) {
    const std::string video = videotest::EncodeTestVideo(32, 32, 2, 10);
    for (const std::string& bytes :
         {std::string(), std::string("not a video at all"), video.substr(0, video.size() / 3)}) {
        engine::VideoDecoder decoder;
        std::string fault;
        std::vector<std::uint32_t> pixels;
        double seconds = 0.0;
        // Refused at once, or it ends without a whole picture: never a crash.
        if (decoder.Open(bytes, fault)) {
            // The pictures themselves don't matter here, but NextFrame has to return false
            // eventually or the test would hang.
            while (decoder.NextFrame(pixels, seconds)) {
            }
        } else {
            EXPECT_FALSE(fault.empty());
        }
    }
}

TEST(VideoPlayer, ShowsThePicturesOnRealTimeAndLoops) {
    engine::Engine engine;
    engine::GameObject* object = engine::GameObject::Create("Video");
    auto& player = *object->AddComponent<engine::VideoPlayer>();
    ASSERT_TRUE(player.SetVideo(videotest::EncodeTestVideo(32, 32, 4, 10)));
    player.Play();
    // A picture is there straight after Play, before any engine frame has run, and it counts as
    // the first one shown.
    ASSERT_NE(player.Frame(), nullptr);
    EXPECT_EQ(player.FramesShown(), 1u);
    // 10 pictures a second at 60 frames a second: a new picture every 6 frames, in slow motion too.
    engine::Time::SetTimeScale(0.1f);
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0f / 60.0f);
    // Sixty frames make one second: ten new pictures plus the first, give or take one for
    // rounding. The four-picture clip lasts 0.4 s, so reaching this count takes looping, and
    // following the slowed time would show only about two.
    EXPECT_NEAR(static_cast<double>(player.FramesShown()), 11.0, 1.0);
    EXPECT_TRUE(player.IsPlaying());
    player.loop = false;
    // Looping is switched off in mid-play; at most 0.4 s of the clip remains, so another second is
    // enough to reach its end.
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
