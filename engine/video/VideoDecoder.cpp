/*
 * Decodes the video stream of a file held in memory into RGBA pictures with their times. Open
 * hands FFmpeg two callbacks, Read and Seek, that serve the bytes kept in State, then finds the
 * stream and opens its decoder. NextFrame alternates between asking the decoder for a picture and
 * feeding it packets until one comes out or the stream ends. Rewind returns to the start so that
 * NextFrame can be called again. State exists only after a successful Open, and the other methods
 * check for it.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr int ioBufferSize = 32 * 1024;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Holds the bytes together with the FFmpeg objects that read them. The I/O context keeps this
// object's address, so it must stay where it was allocated; moving the unique_ptr does not change
// that.
struct VideoDecoder::State {
    std::string bytes;
    std::int64_t position = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool drained = false;

    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        // The format context reads through io, so it goes first. It leaves a custom io alone,
        // which is why that is freed by hand, along with its current buffer, as FFmpeg may have
        // replaced the one allocated in Open.
        avformat_close_input(&format);
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<State*>(opaque);
        const auto left = static_cast<std::int64_t>(self->bytes.size()) - self->position;
        // The end has to be reported as EOF and not as 0 bytes. With 100000 bytes and 32768 per
        // read, the fourth call returns 1696 and the fifth EOF.
        if (left <= 0) return AVERROR_EOF;
        const int count = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, self->bytes.data() + self->position, static_cast<std::size_t>(count));
        self->position += count;
        return count;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<State*>(opaque);
        const auto size = static_cast<std::int64_t>(self->bytes.size());
        // A question about the size, not a move: the position stays.
        if ((whence & AVSEEK_SIZE) != 0) return size;
        std::int64_t target = offset;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                break;
            case SEEK_CUR:
                target += self->position;
                break;
            case SEEK_END:
                target += size;
                break;
            default:
                return -1;
        }
        // The end itself is a valid target, where the next Read reports EOF. For 1000 bytes,
        // SEEK_END with -16 lands on 984; a refused seek leaves the position unchanged.
        if (target < 0 || target > size) return -1;
        self->position = target;
        return target;
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(std::string bytes, std::string& fault) {
    // The library's own chatter stays out of the game's log; faults are reported here.
    av_log_set_level(AV_LOG_QUIET);
    // The old video goes first, so a failed Open leaves the decoder closed. The new one is built
    // in a local and stored only when complete; on an early return its destructor frees what
    // exists so far.
    state.reset();
    auto s = std::make_unique<State>();
    s->bytes = std::move(bytes);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(ioBufferSize));
    s->io = buffer ? avio_alloc_context(buffer, ioBufferSize, 0, s.get(), &State::Read, nullptr,
                                        &State::Seek)
                   : nullptr;
    if (s->io == nullptr) {
        // No context took the buffer over, so it is still ours to free.
        av_free(buffer);
        fault = "out of memory";
        return false;
    }
    s->format = avformat_alloc_context();
    if (s->format == nullptr) {
        fault = "out of memory";
        return false;
    }
    // Set before opening, so that the null path below makes FFmpeg read through the callbacks.
    s->format->pb = s->io;
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (int e = avformat_open_input(&s->format, nullptr, nullptr, nullptr); e < 0) {
        fault = "not a video: " + AvError(e);
        return false;
    }
    if (int e = avformat_find_stream_info(s->format, nullptr); e < 0) {
        fault = "no stream information: " + AvError(e);
        return false;
    }
    const AVCodec* decoder = nullptr;
    // Picks the stream and its decoder together; a negative index means there is no usable one.
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->stream < 0 || decoder == nullptr) {
        fault = "no video stream that can be decoded";
        return false;
    }
    s->codec = avcodec_alloc_context3(decoder);
    if (s->codec == nullptr ||
        avcodec_parameters_to_context(s->codec, s->format->streams[s->stream]->codecpar) < 0 ||
        avcodec_open2(s->codec, decoder, nullptr) < 0) {
        fault = "the video's codec could not be opened";
        return false;
    }
    if (s->codec->width <= 0 || s->codec->height <= 0 || s->codec->width > maxSide ||
        s->codec->height > maxSide) {
        fault = "the picture size is out of range";
        return false;
    }
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (s->packet == nullptr || s->frame == nullptr) {
        fault = "out of memory";
        return false;
    }
    state = std::move(s);
    return true;
}

bool VideoDecoder::IsOpen() const {
    return state != nullptr;
}

int VideoDecoder::Width() const {
    return state ? state->codec->width : 0;
}

int VideoDecoder::Height() const {
    return state ? state->codec->height : 0;
}

bool VideoDecoder::NextFrame(std::vector<std::uint32_t>& pixels, double& seconds) {
    if (!state) return false;
    State& s = *state;
    for (;;) {
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) break;
        // EAGAIN alone means the decoder wants another packet.
        if (received != AVERROR(EAGAIN)) return false;  // the end, or a broken stream
        if (s.drained) return false;
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            // A read error is treated like the end of the file. The null packet makes the decoder
            // give up the frames it still holds, so the loop goes on until it reports the end.
            s.drained = true;
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        // Packets of other streams, such as sound, are skipped. One the decoder rejects is dropped
        // and reading continues.
        if (s.packet->stream_index == s.stream) avcodec_send_packet(s.codec, s.packet);
        av_packet_unref(s.packet);
    }
    const int w = s.frame->width;
    const int h = s.frame->height;
    // Keeps the picture in step with what Width and Height report.
    if (w != s.codec->width || h != s.codec->height) return false;
    s.scaler = sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(s.frame->format), w,
                                    h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) return false;
    // One element per pixel without row padding. The bytes lie as red, green, blue, alpha, so on a
    // little-endian machine opaque red reads as 0xFF0000FF.
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr,
                               nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, h, planes, strides);
    const AVRational base = s.format->streams[s.stream]->time_base;
    const std::int64_t pts = s.frame->best_effort_timestamp;
    const std::int64_t start = s.format->streams[s.stream]->start_time;
    // Time counts from the stream's own start: with a time base of 1/15360, start 1024 and
    // timestamp 8704 give 7680 ticks, or 0.5 seconds. A frame without a timestamp gets 0.
    seconds = pts == AV_NOPTS_VALUE
                  ? 0.0
                  : static_cast<double>(pts - (start == AV_NOPTS_VALUE ? 0 : start)) * av_q2d(base);
    av_frame_unref(s.frame);
    return true;
}

bool VideoDecoder::Rewind() {
    if (!state) return false;
    State& s = *state;
    if (av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Drops frames from before the jump and ends the drained state, in which the decoder would
    // accept no more packets. The flag below has to be cleared along with it.
    avcodec_flush_buffers(s.codec);
    s.drained = false;
    return true;
}

}  // namespace engine
