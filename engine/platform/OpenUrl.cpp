/*
 * Checks an address, then passes it to the installed opener or, if there is none, starts xdg-open
 * as a detached process. Both routes come after the same checks.
 */
#include "engine/platform/OpenUrl.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A static inside the function is built on first use, so an opener can be set even during another
// file's static initialization.
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

// Found before forking: between fork and exec only the simplest calls are safe.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // Shells read an empty entry, as in "/usr/bin::/bin", as the current directory; here it is
        // passed over.
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool Launch(const std::string& url) {
    const std::string program = FindProgram("xdg-open");
    if (program.empty()) {
        Log::Error("The address could not be opened: xdg-open was not found");
        return false;
    }
    // Fork twice so that the opener is adopted by init and never left as a zombie of ours.
    const pid_t child = ::fork();
    if (child < 0) {
        Log::Error("The address could not be opened: fork failed");
        return false;
    }
    if (child == 0) {
        // The middle process leaves at once, and _exit keeps it from running the game's exit
        // handlers or flushing copied stdio buffers.
        if (::fork() != 0) ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        // Keeps the opener's output off the game's terminal.
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                              nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    int status = 0;
    // This reaps the short-lived middle process, so the wait is brief; a signal that interrupts it
    // only causes another try.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace

bool OpenUrl(const std::string& url) {
    if (url.empty() || url[0] == '-') {
        Log::Errorf("The address \"{}\" was not opened: it is not an address", url);
        return false;
    }
    for (const char c : url) {
        // Where char is signed, UTF-8 bytes such as 0xC3 are negative and would count as control
        // characters without the cast.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            Log::Error("The address was not opened: it holds control characters");
            return false;
        }
    }
    if (Opener()) return Opener()(url);
    return Launch(url);
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

}  // namespace engine
