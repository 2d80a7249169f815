/*
 * Encodes a small synthetic clip at run time and returns the finished MP4 as a string of bytes.
 * One colour rule serves both sides: the encoder paints each picture from it, and a test can ask
 * it what a decoded pixel should look like. Pictures go through the encoder into a muxer that
 * writes a temporary file, which is read back only after the trailer is written and the file
 * closed.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/engine/platform/TempFolder.h"

namespace videotest {

// The colour of a test video's picture at (x, y) in frame `frame`: the left half red and the
// right half blue in even frames, the two swapped in odd ones, so a decoded picture shows both
// where it stands and which frame it is.
struct Rgb {
    int r, g, b;
};
inline Rgb TestColour(int frame, int x, int width) {
    const bool left = x < width / 2;
    // The sides swap when the frame is odd: at width 64, x 8 is red in frame 0, but in frame 1
    // left and odd are both true, so it is blue.
    return (left != (frame % 2 == 1)) ? Rgb{220, 30, 30} : Rgb{30, 30, 220};
}

// A tiny MPEG-4 video in an MP4 file, encoded with the libraries themselves: `frames` pictures
// of width × height at `fps`. Empty when it cannot be made.
inline std::string EncodeTestVideo(int width, int height, int frames, int fps) {
    const engine::testing::TempFolder folder;
    const std::string path = folder.File("test.mp4");
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0) return {};
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = codec ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    std::string result;
    if (stream != nullptr && encoder != nullptr) {
        encoder->width = width;
        encoder->height = height;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one picture, so the loop index serves as the timestamp: at 10 fps, picture 3
        // is at 0.3 s.
        encoder->time_base = AVRational{1, fps};
        encoder->framerate = AVRational{fps, 1};
        encoder->gop_size = 4;
        encoder->bit_rate = 400000;
        // Such a container keeps the codec headers once in its own header; the flag has to be set
        // before the encoder opens.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVFrame* frame = av_frame_alloc();
        AVPacket* packet = av_packet_alloc();
        stream->time_base = encoder->time_base;
        // The order matters: the stream's parameters are copied from the opened encoder, and the
        // header needs both them and an open output. The first failure skips the rest.
        bool ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
                  avcodec_parameters_from_context(stream->codecpar, encoder) >= 0 &&
                  avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
                  avformat_write_header(format, nullptr) >= 0;
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = width;
        frame->height = height;
        ok = ok && av_frame_get_buffer(frame, 0) >= 0;
        // Writes out whatever packets are ready, stopping when the encoder wants more input or is
        // finished. Writing the header may have changed the stream's time base, so times are
        // rescaled from the encoder's ticks.
        auto drain = [&] {
            while (avcodec_receive_packet(encoder, packet) == 0) {
                packet->duration = 1;
                av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
                packet->stream_index = stream->index;
                av_interleaved_write_frame(format, packet);
            }
        };
        for (int i = 0; ok && i < frames; ++i) {
            // The encoder may still hold a reference to the previous picture's buffer, which must
            // not be painted over.
            av_frame_make_writable(frame);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Rgb c = TestColour(i, x, width);
                    // Integer RGB to limited-range luma: red {220, 30, 30} gives 16 + 19268 / 256
                    // = 91.
                    frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(
                        16 + (66 * c.r + 129 * c.g + 25 * c.b + 128) / 256);
                    // Chroma planes have half the resolution both ways, so each 2 × 2 block takes
                    // its colour from its upper-left pixel.
                    if (x % 2 == 0 && y % 2 == 0) {
                        frame->data[1][(y / 2) * frame->linesize[1] + x / 2] =
                            static_cast<std::uint8_t>(
                                128 + (-38 * c.r - 74 * c.g + 112 * c.b + 128) / 256);
                        frame->data[2][(y / 2) * frame->linesize[2] + x / 2] =
                            static_cast<std::uint8_t>(
                                128 + (112 * c.r - 94 * c.g - 18 * c.b + 128) / 256);
                    }
                }
            }
            frame->pts = i;
            ok = avcodec_send_frame(encoder, frame) >= 0;
            drain();
        }
        if (ok) {
            // A null frame flushes the encoder; pictures it still holds must be written before the
            // trailer completes the file.
            avcodec_send_frame(encoder, nullptr);
            drain();
            av_write_trailer(format);
        }
        av_packet_free(&packet);
        av_frame_free(&frame);
        if (format->pb != nullptr) avio_closep(&format->pb);
        if (ok) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            result = bytes.str();
        }
    }
    avcodec_free_context(&encoder);
    avformat_free_context(format);
    return result;
}

}  // namespace videotest
