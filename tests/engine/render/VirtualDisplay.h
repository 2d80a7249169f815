#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

// A virtual X display for the length of a test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
        number = 90 + static_cast<int>(::getpid() % 400);
        const std::string display = ":" + std::to_string(number);
        pid = ::fork();
        if (pid == 0) {
            ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!std::filesystem::exists(socket)) return;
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
    int number = 0;
    pid_t pid = -1;
    std::string previous;
};
