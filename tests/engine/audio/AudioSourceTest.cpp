/*
 * Steps an audio source through whole engine frames and checks what arrives at a recording device
 * wrapped around the null backend. The fixture gives that device to an AudioSystem and keeps a raw
 * pointer to it; tests set fields on the source, call Play or PlayOneShot, run frames, then
 * compare voice counts, the last settings and elapsed game time. Starts and stops show on the
 * device straight after the call, while changed fields need a frame to get there. The last test
 * leaves the fixture out and uses the engine's own audio system.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// The null backend, remembering what reached the device.
class RecordingBackend final : public AudioBackend {
public:
    const char* Name() const override { return "recording"; }
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& s,
                  float offset) override {
        // The inner backend picks the id, and the settings are filed under it so that a later
        // Update overwrites the same entry.
        const VoiceId id = inner.Start(clip, s, offset);
        settings[id] = s;
        return id;
    }
    // Only recorded, not passed on: the inner backend serves here for voice ids, the voice count
    // and the pause flag.
    void Update(VoiceId voice, const VoiceSettings& s) override { settings[voice] = s; }
    // The entry in settings stays, so Last still answers for a voice that has ended while
    // VoiceCount no longer includes it.
    void Stop(VoiceId voice) override { inner.Stop(voice); }
    void SetPaused(bool paused) override { inner.SetPaused(paused); }
    int VoiceCount() const override { return inner.VoiceCount(); }
    bool IsPaused() const { return inner.IsPaused(); }
    // The map is sorted by id, so this is the voice with the highest id, not the one updated last.
    // Before the first Start it gives default settings.
    VoiceSettings Last() const {
        return settings.empty() ? VoiceSettings{} : settings.rbegin()->second;
    }

    NullAudioBackend inner;
    std::map<VoiceId, VoiceSettings> settings;
};

constexpr float frame = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingBackend>();
        // Taken before the move: from the next line on the AudioSystem owns the backend, and this
        // pointer is good only as long as that system lives.
        device = recording.get();
        engine.SetSystem(std::make_unique<AudioSystem>(std::move(recording)));
        beep = Resources::Load<AudioClip>("Sounds/Test/beep");  // 0.25 s
        // A fatal failure in SetUp also keeps the test body from running, so no test meets a null
        // source.
        ASSERT_TRUE(beep);
        object = GameObject::Create("Speaker");
        source = object->AddComponent<AudioSource>();
        source->clip = beep;
    }
    // Frames until the source stops, in seconds of game time.
    float PlayedFor(int maxFrames = 600) {
        const double start = engine.GetTime().gameTime;
        // The cap ends the loop for a source that never stops, such as a looping one. A source
        // that is already silent gives 0.
        for (int i = 0; i < maxFrames && source->IsPlaying(); ++i)
            engine.Frame(frame);
        return static_cast<float>(engine.GetTime().gameTime - start);
    }

    Engine engine;
    RecordingBackend* device = nullptr;
    std::shared_ptr<AudioClip> beep;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForClipLengthOverPitchInGameTime) {
    struct Case {
        float pitch;
        float timeScale;
        float seconds;  // of game time
    };
    // The 0.25 s beep at pitch 0.5 lasts 0.25 / 0.5 = 0.5 s. At time scale 0.25 it still takes
    // 0.25 s of game time, but about 60 frames instead of 15.
    const Case cases[] = {
        {1.0f, 1.0f, 0.25f}, {0.5f, 1.0f, 0.5f}, {2.0f, 1.0f, 0.125f}, {1.0f, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        source->pitch = c.pitch;
        Time::SetTimeScale(c.timeScale);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(device->VoiceCount(), 1);
        // The end is noticed on a frame boundary (0.125 s is 7.5 frames), so the result may be off
        // by one frame, which the time scale shrinks as well.
        EXPECT_NEAR(PlayedFor(), c.seconds, frame * c.timeScale + 1e-4f) << c.pitch;
        EXPECT_FALSE(source->IsPlaying());
        engine.Frame(frame);
        EXPECT_EQ(device->VoiceCount(), 0) << "the voice is handed back once the clip is over";
    }
}

TEST_F(AudioSourceTest, LoopMuteVolumeAndStop) {
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    // Read before any frame has run: the settings travel with the start of the voice.
    EXPECT_FLOAT_EQ(device->Last().gain, 0.5f);
    EXPECT_TRUE(device->Last().loop);
    for (int i = 0; i < 40; ++i)
        engine.Frame(frame);
    EXPECT_TRUE(source->IsPlaying());
    // 40 frames are 0.667 s; less two full loops of 0.25 s that leaves 0.167 s. Time is the
    // position in the clip, not the total time played.
    EXPECT_NEAR(source->Time(), 2.0f / 3.0f - 0.5f, 1e-3f);  // the third loop of 0.25 s

    // Muted, it plays on without sound; field changes reach the device at the end of the frame.
    source->mute = true;
    source->pitch = 1.5f;
    engine.Frame(frame);
    EXPECT_FLOAT_EQ(device->Last().gain, 0.0f);
    EXPECT_FLOAT_EQ(device->Last().pitch, 1.5f);
    EXPECT_TRUE(source->IsPlaying());
    source->mute = false;
    source->volume = 7.0f;  // volumes are 0..1
    engine.Frame(frame);
    EXPECT_FLOAT_EQ(device->Last().gain, 1.0f);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device->VoiceCount(), 0);
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClip) {
    auto chirp = Resources::Load<AudioClip>("Sounds/Test/chirp");  // 0.5 s
    source->volume = 0.8f;
    source->Play();
    source->PlayOneShot(chirp, 0.5f);
    source->PlayOneShot(chirp);
    EXPECT_EQ(device->VoiceCount(), 3);
    // Last sees the second chirp, which has no scale of its own and so plays at the source's
    // volume.
    EXPECT_FLOAT_EQ(device->Last().gain, 0.8f);
    // 20 frames are 0.333 s, between the beep's 0.25 s and the chirps' 0.5 s.
    for (int i = 0; i < 20; ++i)
        engine.Frame(frame);  // the beep is over, the chirps are not
    EXPECT_EQ(device->VoiceCount(), 2);
    // The clip itself has ended, so a running one-shot is enough to count as playing.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(PlayedFor(), 0.5f - 20 * frame, frame + 1e-4f);

    source->PlayOneShot(chirp);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device->VoiceCount(), 0);
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundAndItsClock) {
    source->Play();
    engine.Frame(frame);
    engine.SetPaused(true);
    EXPECT_TRUE(device->IsPaused());
    // A full second, four times the beep's length: it would be over if its clock ran on.
    for (int i = 0; i < 60; ++i)
        engine.Frame(frame);
    EXPECT_TRUE(source->IsPlaying());
    engine.SetPaused(false);
    EXPECT_FALSE(device->IsPaused());
    EXPECT_NEAR(PlayedFor(), 0.25f - frame, frame + 1e-4f);
}

// One source paused while the game runs on: its voices leave the device and come back where
// they were held, the clip and a one-shot alike.
TEST_F(AudioSourceTest, APausedSourceIsSilentAndCarriesOnWhereItWasHeld) {
    source->Play();
    // The same clip started at the same moment, so both voices have equal time left and one
    // measurement covers both.
    source->PlayOneShot(beep);
    for (int i = 0; i < 6; ++i)
        engine.Frame(frame);
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_EQ(device->VoiceCount(), 0);
    const float held = source->Time();
    for (int i = 0; i < 60; ++i)
        engine.Frame(frame);
    // A paused source still counts as playing, although it has no voice on the device.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), held);
    EXPECT_EQ(device->VoiceCount(), 0) << "nothing reached the device while paused";
    source->UnPause();
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(device->VoiceCount(), 2);
    // After 6 frames held is about 0.1 s, leaving 0.15 s. A restart from the beginning would take
    // 0.25 s and miss the tolerance.
    EXPECT_NEAR(PlayedFor(), 0.25f - held, frame + 1e-4f);
    EXPECT_EQ(device->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, InactiveSourcesStopAndDoNotStart) {
    source->loop = true;
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device->VoiceCount(), 0);
    LogCapture log;
    source->Play();
    source->PlayOneShot(beep);
    EXPECT_FALSE(source->IsPlaying());
    // Two refused calls, Play and PlayOneShot, leave one message between them.
    EXPECT_EQ(log.Count("Audio source on \"Speaker\" is not active and does not play"), 1);

    // The scene's sources are found like any other component: the active ones, or all.
    GameObject::Create("Other")->AddComponent<AudioSource>();
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AudioSource>(true).size(), 2u);

    object->SetActive(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Destroyed while looping, the source must give its voice back at once. object and source
    // dangle from here on.
    Object::DestroyImmediate(object);
    EXPECT_EQ(device->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, ContentSourcePlaysOnAwake) {
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::BuildFromJson(Json::parse(R"({"objects": [{"name": "Music",
        "components": [{"type": "AudioSource", "clip": "Sounds/Test/hum", "volume": 0.04,
                        "loop": true, "playOnAwake": true}]}]})"),
                                           "music.json", roots));
    ASSERT_EQ(roots.size(), 1u);
    engine.Adopt(*roots[0], nullptr, &engine.ActiveScene());
    auto* music = roots[0]->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    // Nothing called Play and no frame has run, so playOnAwake took effect while the object was
    // adopted.
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->clip->Name(), "hum");
    EXPECT_NEAR(device->Last().gain, 0.04f, 1e-6f);
    for (int i = 0; i < 120; ++i)
        engine.Frame(frame);
    EXPECT_TRUE(music->IsPlaying());
}

TEST(AudioSystemTest, MissingDeviceFallsBackSilently) {
    Engine engine;
    // In place before the audio system is first asked for, so what that logs is counted.
    LogCapture log;
    AudioSystem& audio = engine.GetSystem<AudioSystem>();
    if (!audio.IsSilent()) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(log.Count("No sound device: the game plays without sound"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::error), 0);
    GameObject* speaker = GameObject::Create("Speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    source->clip = Resources::Load<AudioClip>("Sounds/Test/beep");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // 0.333 s outlasts the 0.25 s beep: the source's clock has to advance without a device too.
    for (int i = 0; i < 20; ++i)
        engine.Frame(frame);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
