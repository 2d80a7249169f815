#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/engine/platform/TempFolder.h"

extern char** environ;

namespace enginetest {

// A real HTTP server on 127.0.0.1 for one test (tests/engine/platform/test_http_server.py under
// python3), serving the files of its own folder; stopped and removed with the object. Stop()
// ends it earlier, as a server that went away.
class TestHttpServer {
public:
    TestHttpServer() {
        const std::string script =
            std::string(WRECKWAY_TEST_DIR) + "/engine/platform/test_http_server.py";
        const std::string portFile = control.File("port");
        const char* argv[] = {"python3", script.c_str(), root.path.c_str(), portFile.c_str(),
                              nullptr};
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            pid = 0;
            return;
        }
        // The server writes its port once it listens.
        for (int i = 0; i < 200 && port == 0; ++i) {
            std::ifstream in(portFile);
            if (!(in >> port)) {
                port = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
    }
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool Running() const { return pid != 0 && port != 0; }
    // "http://127.0.0.1:PORT/"
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    // A file the server serves, written now.
    void Serve(const std::string& path, const std::string& body) const {
        const std::filesystem::path file = std::filesystem::path(root.path) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << body;
    }
    void Stop() {
        if (pid == 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = 0;
    }

    engine::testing::TempFolder root;

private:
    engine::testing::TempFolder control;
    pid_t pid = 0;
    int port = 0;
};

}  // namespace enginetest
