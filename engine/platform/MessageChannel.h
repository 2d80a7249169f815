#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One end of a local two-way channel between processes (a Unix socket pair): whole messages of a
// kind and bytes, each with at most one file descriptor passed along. Closed with its owner; the
// other end then reads the channel's end.
class MessageChannel {
public:
    MessageChannel() = default;
    explicit MessageChannel(int fd) : fd(fd) {}
    ~MessageChannel() { Close(); }
    MessageChannel(MessageChannel&& other) noexcept : fd(other.Release()) {}
    MessageChannel& operator=(MessageChannel&& other) noexcept;
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // A fresh channel's two ends (close-on-exec: a program the game starts gets neither).
    static bool Pair(MessageChannel& a, MessageChannel& b);

    // False when the other end is gone. The descriptor passed stays open here too.
    bool Send(std::uint32_t kind, const std::string& body, int passFd = -1);
    // Waits for the next message; false at the channel's end or on a fault. A descriptor passed
    // along comes in `passedFd` (else -1); it is the receiver's to close.
    bool Receive(std::uint32_t& kind, std::string& body, int* passedFd = nullptr);
    // True when a message or the channel's end is waiting, within the time given.
    bool Waiting(int timeoutMilliseconds = 0) const;

    bool IsOpen() const { return fd >= 0; }
    int Fd() const { return fd; }
    void Close();
    int Release() {
        const int f = fd;
        fd = -1;
        return f;
    }

private:
    int fd = -1;
};

}  // namespace engine
