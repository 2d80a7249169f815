/*
 * Encodes RGBA pictures to H.264 in an MP4 file, and reads such a file back to report what it
 * holds. Open builds the whole FFmpeg chain and writes the header; AddFrame converts a picture,
 * sends it to the encoder and drains the finished packets into the container; Close flushes,
 * writes the trailer and renames the file. The chain lives in one EncoderImpl, whose presence
 * means a clip is in progress. A failing step goes through Fail, which drops that state and
 * deletes the temporary file, so later calls return false until the next Open. ProbeClip shares
 * none of this state.
 */
#include "engine/video/ClipEncoder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace video_detail {

// Owns the FFmpeg objects of one clip. Members start null and the free functions accept null, so a
// chain built halfway can be destroyed at any step of Open.
struct EncoderImpl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    std::string partPath;
    bool headerWritten = false;

    ~EncoderImpl() {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        // Freeing the format context does not close its file, so the file is closed first. Close
        // leaves pb null, which keeps it from being closed twice.
        if (format != nullptr) {
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Hands every packet the encoder has ready to the container.
    int Drain() {
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet);
            // Neither code is an error: EAGAIN means the encoder wants more pictures first, EOF
            // that a flush has given up its last packet.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return 0;
            if (got < 0) return got;
            // The encoder counts time in frames, while the container may have picked its own unit
            // when the header was written. With a stream time base of 1/15360, frame 3 at 30
            // frames per second becomes 1536.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so the next round can
            // reuse it.
            const int written = av_interleaved_write_frame(format, packet);
            if (written < 0) return written;
        }
    }
};

}  // namespace video_detail

namespace {

std::string Describe(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

}  // namespace

ClipEncoder::ClipEncoder() = default;

ClipEncoder::~ClipEncoder() {
    if (impl) {
        // The path is copied because it lives in the state being dropped. Dropping the state first
        // closes the file, since some platforms refuse to delete an open one. The error code
        // overload keeps a failed removal from throwing out of the destructor.
        const std::string part = impl->partPath;
        impl.reset();
        std::error_code ec;
        std::filesystem::remove(part, ec);
    }
}

// Returns false so that callers can report and leave in one statement. References into impl are
// dangling once it returns.
bool ClipEncoder::Fail(std::string what) {
    fault = "clip " + path + ": " + std::move(what);
    if (impl) {
        const std::string part = impl->partPath;
        impl.reset();
        std::error_code ec;
        std::filesystem::remove(part, ec);
    }
    return false;
}

bool ClipEncoder::Open(const std::string& file, int width, int height, int framesPerSecond) {
    path = file;
    fault.clear();
    frames = 0;
    // YUV 4:2:0 stores colour at half size in both directions, 640 x 360 for a 1280 x 720 picture,
    // hence the even sides. This is checked before anything is allocated or written.
    if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0 || framesPerSecond <= 0) {
        return Fail("the size and rate must be positive and the size even");
    }
    impl = std::make_unique<video_detail::EncoderImpl>();
    impl->partPath = file + ".part";
    auto& d = *impl;
    // The format is named outright because the .part ending would not tell FFmpeg which container
    // to use.
    if (avformat_alloc_output_context2(&d.format, nullptr, "mp4", d.partPath.c_str()) < 0) {
        return Fail("no MP4 writer");
    }
    const AVCodec* h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (h264 == nullptr) return Fail("no H.264 encoder in this FFmpeg");
    d.stream = avformat_new_stream(d.format, nullptr);
    d.codec = avcodec_alloc_context3(h264);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (d.stream == nullptr || d.codec == nullptr || d.frame == nullptr || d.packet == nullptr) {
        return Fail("out of memory");
    }
    d.codec->width = width;
    d.codec->height = height;
    // One tick is one frame, which lets AddFrame use the frame number as the timestamp.
    d.codec->time_base = AVRational{1, framesPerSecond};
    d.codec->framerate = AVRational{framesPerSecond, 1};
    d.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most one second between key frames, so a player can seek without decoding far back.
    d.codec->gop_size = framesPerSecond;
    // A few threads at most: the machine is shared with the game itself.
    d.codec->thread_count = 4;
    // MP4 keeps the codec's parameters in its header and not in the stream. The flag has to be set
    // before the encoder is opened.
    if (d.format->oformat->flags & AVFMT_GLOBALHEADER)
        d.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(d.codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(d.codec->priv_data, "crf", "23", 0);
    if (const int e = avcodec_open2(d.codec, h264, nullptr); e < 0) {
        return Fail("the H.264 encoder does not start: " + Describe(e));
    }
    // Copied after opening, because the encoder fills in its header data only then; the MP4 header
    // below is written from this copy.
    avcodec_parameters_from_context(d.stream->codecpar, d.codec);
    d.stream->time_base = d.codec->time_base;
    d.stream->avg_frame_rate = d.codec->framerate;
    if (const int e = avio_open(&d.format->pb, d.partPath.c_str(), AVIO_FLAG_WRITE); e < 0) {
        return Fail("cannot be written: " + Describe(e));
    }
    if (const int e = avformat_write_header(d.format, nullptr); e < 0) {
        return Fail("the MP4 header cannot be written: " + Describe(e));
    }
    d.headerWritten = true;
    // Format and size must be set before the buffer is requested, as they determine its planes.
    d.frame->format = AV_PIX_FMT_YUV420P;
    d.frame->width = width;
    d.frame->height = height;
    if (av_frame_get_buffer(d.frame, 0) < 0) return Fail("out of memory");
    // Source and target have the same size, so only the pixel format changes; the alpha channel is
    // lost.
    d.scale = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (d.scale == nullptr) return Fail("no pixel converter");
    return true;
}

bool ClipEncoder::AddFrame(const std::uint8_t* rgba, int pitch) {
    if (!impl) return false;
    auto& d = *impl;
    // The encoder may still hold the previous picture's buffer. This gives the frame a fresh one
    // in that case, so the conversion below does not overwrite a picture waiting to be encoded.
    if (av_frame_make_writable(d.frame) < 0) return Fail("out of memory");
    const std::uint8_t* planes[] = {rgba};
    const int pitches[] = {pitch};
    sws_scale(d.scale, planes, pitches, 0, d.codec->height, d.frame->data, d.frame->linesize);
    // At 30 frames per second, frame 45 is shown at 1.5 seconds. The count rises only after
    // success, so timestamps have no gaps.
    d.frame->pts = frames;
    if (const int e = avcodec_send_frame(d.codec, d.frame); e < 0) {
        return Fail("a frame cannot be encoded: " + Describe(e));
    }
    if (const int e = d.Drain(); e < 0) return Fail("cannot be written: " + Describe(e));
    ++frames;
    return true;
}

bool ClipEncoder::Close() {
    if (!impl) return false;
    auto& d = *impl;
    // A null frame announces the end; the drain that follows then writes the packets the encoder
    // was holding back.
    if (const int e = avcodec_send_frame(d.codec, nullptr); e < 0) {
        return Fail("the encoder cannot be flushed: " + Describe(e));
    }
    if (const int e = d.Drain(); e < 0) return Fail("cannot be written: " + Describe(e));
    if (const int e = av_write_trailer(d.format); e < 0) {
        return Fail("the MP4 index cannot be written: " + Describe(e));
    }
    // Closing flushes the last buffered bytes, so a full disk may show up only here. It has to
    // succeed before the file gets its final name.
    if (avio_closep(&d.format->pb) < 0) return Fail("cannot be written to the end");
    std::error_code ec;
    // The temporary file sits in the same folder as the target, so this is a plain rename that
    // replaces an older clip.
    std::filesystem::rename(d.partPath, path, ec);
    if (ec) return Fail("cannot be put in place: " + ec.message());
    impl.reset();
    return true;
}

ClipInfo ProbeClip(const std::string& path, std::string* middleFrameRgba) {
    ClipInfo info;
    AVFormatContext* format = nullptr;
    // A failed open frees the context itself, so this exit needs no cleanup; the later ones go
    // through done.
    if (const int e = avformat_open_input(&format, path.c_str(), nullptr, nullptr); e < 0) {
        info.fault = Describe(e);
        return info;
    }
    AVCodecContext* codec = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scale = nullptr;
    const auto done = [&] {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        return info;
    };
    if (avformat_find_stream_info(format, nullptr) < 0) {
        info.fault = "no stream information";
        return done();
    }
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        info.fault = "no video stream";
        return done();
    }
    const AVStream* stream = format->streams[index];
    info.container = format->iformat->name;
    info.codec = avcodec_get_name(stream->codecpar->codec_id);
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;
    info.framesPerSecond = av_q2d(stream->avg_frame_rate);
    // The container counts in microseconds, so 2500000 becomes 2.5; an unknown duration is
    // negative and becomes 0.
    info.durationSeconds =
        format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0.0;
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    codec = decoder != nullptr ? avcodec_alloc_context3(decoder) : nullptr;
    if (codec == nullptr || avcodec_parameters_to_context(codec, stream->codecpar) < 0 ||
        avcodec_open2(codec, decoder, nullptr) < 0) {
        info.fault = "no decoder for " + info.codec;
        return done();
    }
    // 90 frames give index 45. A container that does not state its count gives 0, and so the first
    // frame.
    const long middle = std::max<long>(0, static_cast<long>(stream->nb_frames) / 2);
    // Empties the decoder after each packet, counting frames and converting the one whose index is
    // the middle. If fewer frames decode than that, the caller's string is left as it was.
    const auto take = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            if (middleFrameRgba != nullptr && info.frames == middle) {
                scale = sws_getCachedContext(scale, frame->width, frame->height,
                                             static_cast<AVPixelFormat>(frame->format),
                                             frame->width, frame->height, AV_PIX_FMT_RGBA,
                                             SWS_BILINEAR, nullptr, nullptr, nullptr);
                middleFrameRgba->assign(static_cast<std::size_t>(frame->width) * frame->height * 4,
                                        '\0');
                std::uint8_t* out[] = {reinterpret_cast<std::uint8_t*>(middleFrameRgba->data())};
                const int pitch[] = {frame->width * 4};
                if (scale != nullptr)
                    sws_scale(scale, frame->data, frame->linesize, 0, frame->height, out, pitch);
            }
            ++info.frames;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0) take();
        av_packet_unref(packet);
    }
    // Decoders hold frames back to reorder them; a null packet releases the last ones.
    avcodec_send_packet(codec, nullptr);
    take();
    info.readable = info.frames > 0;
    if (!info.readable) info.fault = "no frame could be decoded";
    return done();
}

}  // namespace engine
