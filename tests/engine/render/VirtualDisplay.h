#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// A virtual X display for the length of a test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
        // Xvfb picks a free display itself and writes its number to the pipe, so tests running
        // side by side never share (and never tear down) each other's display.
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string digits;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            digits += c;
        ::close(fds[0]);
        if (pid < 0 || digits.empty()) return;
        const std::string display = ":" + digits;
        const char* old = std::getenv("DISPLAY");
        if (old != nullptr) previous = old;
        ::setenv("DISPLAY", display.c_str(), 1);
        ready = true;
    }
    ~VirtualDisplay() {
        if (previous.empty()) {
            ::unsetenv("DISPLAY");
        } else {
            ::setenv("DISPLAY", previous.c_str(), 1);
        }
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool ready = false;

private:
    pid_t pid = -1;
    std::string previous;
};
