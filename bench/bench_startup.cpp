// How long the window game takes from its process start to its first presented menu frame, under
// a virtual display, against a bare SDL program that opens the same window and presents one
// frame. Both run as fresh processes, in turns, several times; the medians are compared. The game
// also starts with its content from the release's archive (content.pak, read whole at start-up)
// instead of the loose folder, for the figure beside it.
#include <SDL2/SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/engine/render/VirtualDisplay.h"

namespace {

// The baseline: the same window as the game's, one cleared frame presented, then gone.
int BareWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Stickman Wreckway", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return 1;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return 1;
    SDL_SetRenderDrawColor(renderer, 69, 122, 158, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Seconds from the fork to the child's exit; negative when it failed. `content`, when given, is
// the child's WRECKWAY_CONTENT.
double Run(const std::vector<std::string>& argv, const char* content = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // Quiet: the game logs to standard error and prints nothing else in the window.
        std::freopen("/dev/null", "w", stderr);
        if (content != nullptr) ::setenv("WRECKWAY_CONTENT", content, 1);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return BareWindow();
    VirtualDisplay display;
    if (!display.ready) {
        std::printf("startup ratio unavailable: no virtual display (Xvfb)\n");
        return 0;
    }
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return 1;
    const std::string dataDir = "/tmp/wreckway-bench-startup-" + std::to_string(::getpid());
    const std::vector<std::string> game = {WRECKWAY_BINARY, "--scene", "0", "--frames", "1",
                                           "--data-dir",    dataDir};
    const std::vector<std::string> bare = {std::string(self, static_cast<size_t>(n)),
                                           "--bare-window"};
    Run(game);  // a first start warms the caches of both (content files, libraries)
    Run(bare);
    Run(game, WRECKWAY_CONTENT_ARCHIVE);
    std::vector<double> gameTimes, bareTimes, archiveTimes;
    for (int i = 0; i < 7; ++i) {
        gameTimes.push_back(Run(game));
        bareTimes.push_back(Run(bare));
        archiveTimes.push_back(Run(game, WRECKWAY_CONTENT_ARCHIVE));
    }
    std::system(("rm -rf '" + dataDir + "'").c_str());
    if (*std::min_element(gameTimes.begin(), gameTimes.end()) < 0.0 ||
        *std::min_element(bareTimes.begin(), bareTimes.end()) < 0.0 ||
        *std::min_element(archiveTimes.begin(), archiveTimes.end()) < 0.0) {
        std::printf("startup ratio unavailable: a run failed\n");
        return 1;
    }
    const double g = Median(gameTimes), b = Median(bareTimes);
    std::printf("game to first menu frame %.1f ms, bare SDL window %.1f ms (medians of 7)\n",
                g * 1000.0, b * 1000.0);
    std::printf("game with its content from content.pak %.1f ms (%.2f of the loose folder's)\n",
                Median(archiveTimes) * 1000.0, Median(archiveTimes) / g);
    std::printf("startup ratio %.2f\n", g / b);
    return 0;
}
