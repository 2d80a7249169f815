#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: 16-bit samples, mono or stereo, interleaved. Read from WAV or OGG content
// through Resources::Load<AudioClip>("Sounds/crash"); its name is the file's ("crash").
class AudioClip {
public:
    // Decodes a whole file held in memory; null with `fault` set when it is not a sound.
    static std::shared_ptr<AudioClip> Decode(const std::string& bytes, std::string name,
                                             std::string& fault);
    // The Resources loader: reads the file through the file layer and decodes it, logging a fault.
    static std::shared_ptr<AudioClip> Load(const std::string& fullPath);
    // A sound made in code.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate, std::string name);

    const std::string& Name() const { return name; }
    // Seconds at pitch 1.
    float Length() const;
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    std::int64_t Frames() const;
    const std::vector<std::int16_t>& Samples() const { return samples; }

private:
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
};

}  // namespace engine
