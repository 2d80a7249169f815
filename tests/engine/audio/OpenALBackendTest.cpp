#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenALBackend.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;

namespace {

// OpenAL Soft's wave-file writer stands in for a sound card: the real library mixes the voices
// and writes what would be heard into a file. The library reads its configuration once per
// process, so when another test opened the sound device first this one cannot run (each test
// runs in its own process under ctest).
std::unique_ptr<OpenALBackend> OpenWaveWriter(const engine::testing::TempFolder& folder,
                                              const std::filesystem::path& output) {
    const std::string conf = folder.File("openal-wave.conf");
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << output.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    return OpenALBackend::Open();
}

std::uintmax_t SizeOf(const std::filesystem::path& p) {
    std::error_code error;
    const auto size = std::filesystem::file_size(p, error);
    return error ? 0 : size;
}

TEST(OpenALBackendTest, PlaysThroughTheRealLibrary) {
    const engine::testing::TempFolder folder;
    const std::filesystem::path output = folder.File("openal-out.wav");
    auto backend = OpenWaveWriter(folder, output);
    if (!backend) GTEST_SKIP() << "OpenAL was set up earlier in this process without the writer";
    OpenALBackend* device = backend.get();

    Engine engine;
    engine.SetSystem(std::make_unique<AudioSystem>(std::move(backend)));
    EXPECT_FALSE(engine.GetSystem<AudioSystem>().IsSilent());
    GameObject* speaker = GameObject::Create("Speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    source->clip = Resources::Load<AudioClip>("Sounds/Test/hum");  // stereo, 1 s
    source->loop = true;
    source->Play();
    source->PlayOneShot(Resources::Load<AudioClip>("Sounds/Test/beep"), 0.5f);
    EXPECT_EQ(device->VoiceCount(), 2);
    source->pitch = 1.25f;
    source->volume = 0.3f;
    engine.Frame(1.0f / 60.0f);

    const auto before = SizeOf(output);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GT(SizeOf(output), before) << "the mixer writes while voices play";

    engine.SetPaused(true);
    engine.SetPaused(false);
    for (int i = 0; i < 20; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(device->VoiceCount(), 1) << "the one-shot is over at pitch 1.25 after 0.2 s";
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_EQ(device->VoiceCount(), 0);
}

}  // namespace
