#include "engine/platform/MessageChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

struct Header {
    std::uint32_t kind = 0;
    std::uint32_t reserved = 0;
    std::uint64_t size = 0;
};

// Messages larger than this are taken for a fault on the other side.
constexpr std::uint64_t largest = 1ull << 31;

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

MessageChannel& MessageChannel::operator=(MessageChannel&& other) noexcept {
    if (this != &other) {
        Close();
        fd = other.Release();
    }
    return *this;
}

bool MessageChannel::Pair(MessageChannel& a, MessageChannel& b) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
    a = MessageChannel(fds[0]);
    b = MessageChannel(fds[1]);
    return true;
}

void MessageChannel::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool MessageChannel::Send(std::uint32_t kind, const std::string& body, int passFd) {
    if (fd < 0) return false;
    Header header;
    header.kind = kind;
    header.size = body.size();
    // The header goes with the descriptor; the body follows.
    iovec part{&header, sizeof header};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    if (passFd >= 0) {
        std::memset(control, 0, sizeof control);
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&message);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &passFd, sizeof(int));
    }
    ssize_t n = 0;
    do {
        n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    const auto sent = static_cast<std::size_t>(n);
    if (sent < sizeof header &&
        !WriteAll(fd, reinterpret_cast<const char*>(&header) + sent, sizeof header - sent)) {
        return false;
    }
    return WriteAll(fd, body.data(), body.size());
}

bool MessageChannel::Receive(std::uint32_t& kind, std::string& body, int* passedFd) {
    if (passedFd != nullptr) *passedFd = -1;
    if (fd < 0) return false;
    Header header;
    iovec part{&header, sizeof header};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n = 0;
    do {
        n = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    int passed = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            std::memcpy(&passed, CMSG_DATA(c), sizeof(int));
        }
    }
    // A descriptor nobody asked for is not kept open.
    if (passedFd != nullptr) {
        *passedFd = passed;
    } else if (passed >= 0) {
        ::close(passed);
    }
    const auto got = static_cast<std::size_t>(n);
    if (got < sizeof header &&
        !ReadAll(fd, reinterpret_cast<char*>(&header) + got, sizeof header - got)) {
        return false;
    }
    if (header.size > largest) return false;
    body.resize(static_cast<std::size_t>(header.size));
    kind = header.kind;
    return ReadAll(fd, body.data(), body.size());
}

bool MessageChannel::Waiting(int timeoutMilliseconds) const {
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, timeoutMilliseconds);
    } while (n < 0 && errno == EINTR);
    return n > 0;
}

}  // namespace engine
