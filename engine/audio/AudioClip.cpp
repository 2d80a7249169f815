/*
 * Turns sound files into 16-bit clips of one or two channels. Load reads the bytes through the
 * file layer, Decode runs libsndfile over them with the memory callbacks and mixes down extra
 * channels, and FromSamples builds the clip and sets the limits the length calculations depend on.
 * A loader registered during static initialization connects this to Resources for .wav and .ogg
 * files.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// libsndfile reads from memory through these, so sounds come through the file layer like all
// other content.
struct MemoryFile {
    // Borrowed, not copied: the string has to outlive the sound handle that reads through it.
    const std::string* bytes;
    sf_count_t position = 0;
};

sf_count_t FileLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(f->bytes->size());
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to = f->position + offset;
    if (whence == SEEK_END) to = size + offset;
    // A target outside the file fails and leaves the position as it was. The end itself is
    // allowed, and a read from there returns 0.
    if (to < 0 || to > size) return -1;
    f->position = to;
    return to;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(f->bytes->size());
    // Cuts the request to what is left: with 10 bytes remaining, a request for 64 copies 10, and
    // the next one copies 0, which marks the end of the data.
    const sf_count_t n = std::clamp<sf_count_t>(size - f->position, 0, count);
    std::memcpy(out, f->bytes->data() + f->position, static_cast<size_t>(n));
    f->position += n;
    return n;
}

// The callback table has a slot for writing, but the file is opened with SFM_READ, so this just
// reports that nothing was written.
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

// Takes what follows the last '/' and drops the last extension: "Sounds/crash.ogg" gives "crash",
// and "a.b.wav" gives "a.b".
std::string StemOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = stem.rfind('.');
    return dot == std::string::npos ? stem : stem.substr(0, dot);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& bytes, std::string name,
                                             std::string& fault) {
    SF_VIRTUAL_IO io{&FileLength, &Seek, &Read, &Write, &Tell};
    MemoryFile file{&bytes};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (sound == nullptr) {
        // There is no handle after a failed open, and sf_strerror takes null to report that kind
        // of error.
        fault = name + ": not a sound file (" + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    // The channel count and sample rate are divisors later on. Zero frames pass and give an empty
    // clip.
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        sf_close(sound);
        fault = name + ": the sound has no channels or no sample rate";
        return nullptr;
    }
    std::vector<std::int16_t> decoded(static_cast<size_t>(info.frames) *
                                      static_cast<size_t>(info.channels));
    // Counts in frames, not single samples, and converts the file's own sample format to 16 bits.
    const sf_count_t frames = sf_readf_short(sound, decoded.data(), info.frames);
    sf_close(sound);
    // Keeps only what was really read: if the header promises 1000 stereo frames and 990 arrive,
    // 1980 samples remain instead of a silent tail.
    decoded.resize(static_cast<size_t>(std::max<sf_count_t>(frames, 0)) *
                   static_cast<size_t>(info.channels));
    int channels = info.channels;
    // The sound device takes mono or stereo: more channels are mixed down to mono.
    if (channels > 2) {
        std::vector<std::int16_t> mono(decoded.size() / static_cast<size_t>(channels));
        for (size_t i = 0; i < mono.size(); ++i) {
            // The sum is an int because adding 16-bit samples can exceed their range. Dividing by
            // the channel count brings it back: 100, 200, 300 and 400 give 1000 / 4 = 250.
            int sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += decoded[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            }
            mono[i] = static_cast<std::int16_t>(sum / channels);
        }
        decoded = std::move(mono);
        channels = 1;
    }
    return FromSamples(std::move(decoded), channels, info.samplerate, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& fullPath) {
    std::string fault;
    std::shared_ptr<AudioClip> clip;
    if (auto bytes = Files::Read(fullPath)) {
        clip = Decode(*bytes, StemOf(fullPath), fault);
    } else {
        fault = fullPath + ": missing file";
    }
    // Both ways to fail have filled in the fault by now, so a null result is logged once, here.
    if (!clip) Log::Error(fault);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // At least one channel and a rate of at least 1 keep Frames and Length from dividing by zero.
    clip->channels = std::clamp(channels, 1, 2);
    clip->sampleRate = std::max(sampleRate, 1);
    clip->samples = std::move(samples);
    // Drops an incomplete last frame: 7 stereo samples become 6, so the data always holds whole
    // frames.
    clip->samples.resize(clip->samples.size() -
                         clip->samples.size() % static_cast<size_t>(clip->channels));
    return clip;
}

std::int64_t AudioClip::Frames() const {
    return static_cast<std::int64_t>(samples.size()) / channels;
}

float AudioClip::Length() const {
    // Divides in double so that long sounds keep their precision until the final rounding: 66150
    // frames at 44100 Hz give 1.5 seconds.
    return static_cast<float>(static_cast<double>(Frames()) / sampleRate);
}

namespace {
// The constant exists for its initializer: the comma expression registers the loader, then yields
// true.
[[maybe_unused]] const bool clipLoader =
    (Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, &AudioClip::Load), true);
}  // namespace

}  // namespace engine
