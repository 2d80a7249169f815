#include "app/ReplayViewer.h"

#include <algorithm>

namespace app {

ReplayViewer::ReplayViewer(game::ReplayRecord played) : record(std::move(played)) {}

bool ReplayViewer::Start(std::string& fault) {
    // The engine playing before goes first, so the new one starts as the only replay.
    playback.reset();
    auto fresh = std::make_unique<ReplayPlayback>(record);
    if (!fresh->Start(fault)) return false;
    playback = std::move(fresh);
    drawn = 0;
    return true;
}

void ReplayViewer::Frame() {
    if (paused || !playback) return;
    const Speed s = speeds[static_cast<std::size_t>(speed)];
    if (++drawn < s.every) return;
    drawn = 0;
    for (int i = 0; i < s.frames && !playback->Done(); ++i)
        playback->Step();
}

void ReplayViewer::SetSpeed(int index) {
    speed = std::clamp(index, 0, static_cast<int>(speeds.size()) - 1);
    drawn = 0;
}

bool ReplayViewer::Seek(long frame, std::string& fault, Progress progress, void* context) {
    frame = std::clamp(frame, 0L, Length());
    if (!playback || frame < playback->Frame()) {
        if (!Start(fault)) return false;
    }
    const long from = playback->Frame();
    const long total = frame - from;
    while (playback->Frame() < frame) {
        playback->Step();
        if (progress != nullptr) progress(playback->Frame() - from, total, context);
    }
    drawn = 0;
    return true;
}

}  // namespace app
