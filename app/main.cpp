// wreckway: the window game, or the same game headless with null backends.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Sweep.h"
#include "app/WindowGame.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/platform/SystemLanguage.h"

namespace {

// A variable that is set but empty counts as missing, so DISPLAY="" with no WAYLAND_DISPLAY gives
// false. Only the environment is read; no connection to a display is tried.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

// The order of the branches matters: parse errors and unknown arguments end the program first,
// then a sweep, then the content check, and only then is a display looked for, so neither the
// sweep nor the check needs one.
int main(int argc, char** argv) {
    CLI::App cli{"Stickman Wreckway"};
    bool headless = false;
    bool checkContent = false;
    app::RunOptions options;
    std::string dataDir;
    std::string windowSize;
    std::string language;
    bool developer = false;
    cli.add_flag("--headless", headless, "Run without a window, at a fixed frame delta of 1/60 s");
    cli.add_option("--scene", options.scene, "Build index or name of the scene to run");
    // The handle is kept because count() tells a given --frames from the default already in
    // options.frames; the autoplay limit and the window's own limit both depend on that.
    auto* frames = cli.add_option("--frames", options.frames,
                                  "Frames to run headless or played by itself (in the window: "
                                  "close after them)")
                       ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed,
                   "Seed of the random generator (with --sweep: of the runs it draws)");
    cli.add_option("--input", options.inputFile, "Scripted input file (JSON)");
    auto* dataDirOption = cli.add_option("--data-dir", dataDir, "Folder of the saved preferences");
    cli.add_option("--screenshot", options.screenshotPath, "Write a 1280x720 PNG of a frame");
    cli.add_option("--at-frame", options.screenshotFrame, "Frame of the screenshot")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    cli.add_flag("--autoplay", options.autoplay,
                 "Play the level by itself, in the window or headless: gas, then the dismount "
                 "(with --frames as a limit), printing the run's summary");
    cli.add_option("--dismount-at", options.play.dismountAt,
                   "Game time at which the dismount control is released")
        ->check(app::FiniteNumber());
    cli.add_option("--dismount-progress", options.play.dismountProgress,
                   "Where the dismount swing stops, 0..1")
        ->check(app::FiniteNumber() & CLI::Range(0.0f, 1.0f));
    cli.add_option("--ramp-height", options.play.rampHeight,
                   "Ramp slider before the run, 0..1 (saved, as the editor saves it)")
        ->check(app::FiniteNumber() & CLI::Range(0.0f, 1.0f));
    cli.add_option("--pause-at", options.play.pauseAt,
                   "Game time at which the pause button is pressed (after the gas)")
        ->check(app::FiniteNumber());
    cli.add_option("--pause-for", options.play.pauseFor, "Frames the pause panel stays open")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--window-size", windowSize,
                   "Size of the game's window, WIDTHxHEIGHT (default 1280x720)")
        ->check([](const std::string& value) {
            // CLI11 takes an empty string as acceptance and other text as the refusal. "854x480"
            // passes; "0x480" and "854x480x" do not.
            return app::ParseWindowSize(value) ? std::string()
                                               : "expected WIDTHxHEIGHT, as 854x480";
        });
    cli.add_option("--language", language, "Language of the interface instead of the system's")
        ->check(CLI::IsMember({"en", "ru"}));
    cli.add_flag("--developer", developer,
                 "Window game: hold space to save every frame under ScreenshotFolder in the data "
                 "folder");
    cli.add_flag("--check-content", checkContent,
                 "Load every scene and template, report the first fault");
    // The level sweep: many autoplayed runs of each level, played by child processes of this
    // executable, and what they came to.
    bool sweepRequested = false;
    app::SweepOptions sweep;
    // The options below that name this handle in needs() fail the parse when --sweep is absent,
    // instead of being silently ignored.
    auto* sweepFlag = cli.add_flag(
        "--sweep", sweepRequested,
        "Play each level many times by itself (headless, several runs at once) over ramp "
        "heights, dismounts and every vehicle, and print a table per level; --seed seeds it");
    cli.add_option("--levels", sweep.levels, "Sweep these levels, as 0,3,5-7 (default: all)")
        ->needs(sweepFlag)
        ->check([](const std::string& value) {
            return app::ParseLevelList(value) ? std::string()
                                              : "expected level numbers and ranges, as 0,3,5-7";
        });
    cli.add_option("--runs", sweep.runs, "Runs per level of the sweep (default 200)")
        ->needs(sweepFlag)
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--jobs", sweep.jobs,
                   "Runs of the sweep played at once (default: the cores, at most 8)")
        ->needs(sweepFlag)
        ->check(CLI::Range(1, 256));
    cli.add_option("--timeout", sweep.timeout,
                   "Seconds of real time before a sweep's run is killed as hung (default 120)")
        ->needs(sweepFlag)
        ->check(app::FiniteNumber() & CLI::PositiveNumber);
    // It gets the parser before the parse, as an option has to be on the parser by then to be
    // recognised.
    const app::SceneOptions sceneOptions(cli);
    // Kept to be named with the closest options below, rather than CLI11's plain refusal.
    cli.allow_extras();
    // The macro returns from main on a parse error, and for --help too, which CLI11 reports the
    // same way with exit code 0.
    CLI11_PARSE(cli, argc, argv);
    if (const std::string unknown = app::UnknownArguments(cli.remaining(), app::OptionNames(cli));
        !unknown.empty()) {
        std::fprintf(stderr, "%s\nRun with --help for more information.\n", unknown.c_str());
        return static_cast<int>(CLI::ExitCodes::ExtrasError);
    }
    // Left empty, the player's own data folder would be used in its place.
    if (dataDirOption->count() > 0 && dataDir.empty()) {
        return cli.exit(CLI::ValidationError("--data-dir", "the folder name is empty"));
    }
    // Of the run options only the seed reaches the sweep. Returning here also means that the data
    // folder, the language and the scene options are not applied in this process.
    if (sweepRequested) {
        sweep.seed = options.seed;
        return app::RunSweep(sweep);
    }
    // Comes before each branch that loads a scene, since components such as StickmanDropDirector
    // read their launch arguments in Awake.
    sceneOptions.Publish();

    // A played level runs to its results (which stop it) unless a limit is given: a run may
    // take up to a minute of game time, and its slow motion adds frames.
    if (options.autoplay && frames->count() == 0) options.frames = app::autoplayFrameLimit;
    if (!dataDir.empty()) engine::DataFolder::Set(dataDir);
    if (!language.empty())
        engine::SetSystemLanguageOverride(engine::SystemLanguageFromCode(language.c_str()));
    // The exit status carries the result for scripts: 1 when at least one fault was found, 0 when
    // there was none.
    if (checkContent) {
        const std::vector<std::string> faults = engine::SceneLoader::CheckAllContent();
        for (const std::string& fault : faults)
            std::printf("content fault: %s\n", fault.c_str());
        if (!faults.empty()) return 1;
        std::printf("content ok\n");
        return 0;
    }
    // Without a display the run goes headless rather than failing. With --scene 3 that scene runs
    // with the options as given; it plays itself only if --autoplay was passed.
    if (!headless && !HasDisplay()) {
        std::printf(
            "No display found: playing the headless demo (an autoplayed run of level 0).\n");
        std::fflush(stdout);
        headless = true;
        // The demo is the first level played by itself, unless a scene was asked for.
        if (options.scene.empty()) {
            options.scene = "1";
            options.autoplay = true;
            // A limit below autoplayFrameLimit is raised to it, so that a short --frames does not
            // cut the demo off; a larger one is kept.
            options.frames = std::max(options.frames, app::autoplayFrameLimit);
        }
    }
    if (headless) return app::RunHeadless(options);
    app::WindowOptions window;
    // The option's check used the same parser, so a size that got this far parses again and the
    // default window stands only when none was given.
    if (!windowSize.empty()) window = app::ParseWindowSize(windowSize).value_or(window);
    // A window played by hand gets a limit only when --frames was given; otherwise maxFrames stays
    // 0 and the window runs until the player quits. An autoplayed run takes its limit from
    // options.frames inside RunWindow.
    if (frames->count() > 0 && !options.autoplay) window.maxFrames = options.frames;
    window.developerCapture = developer;
    return app::RunWindow(options, window);
}
