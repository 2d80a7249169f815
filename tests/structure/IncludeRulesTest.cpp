// The include rules of the tree: the engine never includes the game, the game never reaches a
// third-party backend or an engine backend folder, public engine headers name no backend type,
// and a module includes only modules on lower floors of the order in the README's "Module order".
// A broken rule fails with the file and line of the include.

#include <gtest/gtest.h>

// GCC 12 at -O1 with the sanitizers warns that libstdc++'s own regex automaton may copy an
// uninitialised std::function, a false positive inside <regex>; it is silenced for this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

// Floor of each module, by layer ("engine" or "game"): a module may include only lower floors.
using Floors = std::map<std::string, std::map<std::string, int>>;

// A file that can't be opened reads as empty text. For the README that ends in a reported problem,
// because no floors are found in it.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads lines such as "engine: math, io  <  core  <  time" from the README's module order.
Floors ReadFloors(const std::string& readme, std::vector<std::string>& problems) {
    Floors floors;
    std::istringstream lines(readme);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        // Every level-two heading sets the flag again, so the section ends at the next one. A "###
        // " heading doesn't match the prefix and leaves the flag as it was.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Module order";
        if (!inSection) continue;
        std::smatch m;
        // The whole line has to match, so code fences, blank lines and prose inside the section
        // are skipped.
        if (!std::regex_match(line, m, std::regex(R"(\s*(engine|game):\s*(.+))"))) continue;
        std::istringstream rest(m[2].str());
        std::string floor;
        int index = 0;
        // Each '<' starts a higher floor and commas separate modules that share one: "math, io <
        // core < content" gives math 0, io 0, core 1 and content 2.
        while (std::getline(rest, floor, '<')) {
            std::istringstream names(floor);
            std::string name;
            while (std::getline(names, name, ',')) {
                // Splitting leaves the blanks around each name, and an untrimmed " io " would
                // never equal the module name taken from a path.
                name = std::regex_replace(name, std::regex(R"(^\s+|\s+$)"), "");
                if (!name.empty()) floors[m[1].str()][name] = index;
            }
            ++index;
        }
    }
    // Indexing with [] also creates an empty entry for a layer that has no line. CheckTree depends
    // on that: its floors.at(layer) would throw if the layer were absent.
    if (floors["engine"].empty() || floors["game"].empty()) {
        problems.push_back(
            "README.md: the \"## Module order\" section has no engine: or game: line");
    }
    return floors;
}

// Used both on the folder of the including file and on the folder named in an include. An empty
// name, from an include without a subfolder, is no backend.
bool IsBackendFolder(const std::string& folder) {
    return folder == "sdl" || folder == "openal" || folder == "curl" || folder == "null" ||
           folder == "detail";
}

// Every broken rule below root, as "file:line: why: include".
std::vector<std::string> CheckTree(const fs::path& root) {
    // A fault in the README is the first entry, and the tree is still checked after it.
    std::vector<std::string> problems;
    const Floors floors = ReadFloors(ReadText(root / "README.md"), problems);
    const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // Group 1 is the layer, 2 the module and 4 an optional subfolder:
    // "engine/render/sdl/SdlRenderDevice.h" gives engine, render and sdl, while
    // "engine/math/Vectors.h" leaves group 4 empty.
    const std::regex ownInclude(R"(^(engine|game)/([a-z0-9]+)/(([a-z0-9]+)/)?)");
    const std::regex thirdParty(
        R"(^(SDL2?/|SDL[._]|AL/|al\.h|alc\.h|bullet/|btBullet|LinearMath/|BulletCollision/|BulletDynamics/|box2d/|sndfile|curl/|libav[a-z]*/|libsw[a-z]*/))");
    const std::regex backendType(
        R"(\b(SDL_[A-Za-z]+|_?TTF_[A-Za-z]+|IMG_[A-Za-z]+|b2[A-Z][A-Za-z]+|bt[A-Z][A-Za-z]+|AL[a-z]+|SNDFILE)\b)");
    for (const std::string layer : {"engine", "game"}) {
        // A tree may lack a layer: the scratch trees below plant a file in just one of them, and
        // iterating over a missing folder would throw.
        if (!fs::exists(root / layer)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inl")) {
                files.push_back(entry.path());
            }
        }
        // Directory iteration has no specified order; sorting keeps the report the same from run
        // to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const fs::path rel = fs::relative(file, root);
            std::vector<std::string> parts;
            for (const auto& p : rel)
                parts.push_back(p.string());
            // For "engine/render/sdl/F.h" the parts are engine, render, sdl and F.h. A file
            // directly in the layer folder has no module, so the order check passes over it, but
            // the other rules still apply.
            const std::string module = parts.size() > 2 ? parts[1] : "";
            // More than three parts means that parts[2] is a folder and not the file's own name.
            const bool inBackend = parts.size() > 3 && IsBackendFolder(parts[2]);
            const bool publicHeader = layer == "engine" && !inBackend && file.extension() == ".h";
            std::istringstream text(ReadText(file));
            std::string line;
            // The count goes up in the loop header, so the continue statements below can't make
            // the reported line numbers drift.
            for (int number = 1; std::getline(text, line); ++number) {
                auto fail = [&](const std::string& why, const std::string& what) {
                    problems.push_back(rel.string() + ":" + std::to_string(number) + ": " + why +
                                       ": " + what);
                };
                std::smatch inc;
                if (!std::regex_search(line, inc, includeLine)) {
                    std::smatch type;
                    // Text after "//" is dropped, so a comment may mention a backend type. Without
                    // a "//", find gives npos and substr keeps the whole line.
                    const std::string code = line.substr(0, line.find("//"));
                    if (publicHeader && std::regex_search(code, type, backendType)) {
                        fail("a public engine header names a backend type", type[1].str());
                    }
                    continue;
                }
                const std::string target = inc[2].str();
                // The checks run from here down and each include reports at most one fault, since
                // a match leaves the rest of the line's checks out.
                if (layer == "engine" && target.rfind("game/", 0) == 0) {
                    fail("the engine includes the game", target);
                    continue;
                }
                if (std::regex_search(target, thirdParty)) {
                    if (layer == "game")
                        fail("the game includes a third-party backend", target);
                    else if (publicHeader)
                        fail("a public engine header includes a backend", target);
                    // Reached without a fault too: engine sources and headers in backend folders
                    // may include a backend, and such a target has no place in the module order.
                    continue;
                }
                std::smatch own;
                // Standard headers and other paths outside the two layers stop here.
                if (!std::regex_search(target, own, ownInclude) || module.empty()) continue;
                const std::string toLayer = own[1].str();
                const std::string toModule = own[2].str();
                // This has to come before the next check, which lets every other include from game
                // to engine through.
                if (layer == "game" && toLayer == "engine" && IsBackendFolder(own[4].str())) {
                    fail("the game includes an engine backend", target);
                    continue;
                }
                // Floors are compared only within one layer, and a module may include its own
                // headers freely.
                if (toLayer != layer || toModule == module) continue;
                const auto& order = floors.at(layer);
                const auto from = order.find(module);
                const auto to = order.find(toModule);
                // The including module is looked up first, so when neither module is listed only
                // that one is named.
                if (from == order.end()) {
                    fail(layer + "/" + module + " is not in the module order", target);
                } else if (to == order.end()) {
                    fail(layer + "/" + toModule + " is not in the module order", target);
                } else if (to->second >= from->second) {
                    // Equal floors fail as well as higher ones: in the test order below, anim and
                    // ui share floor 4, so neither may include the other.
                    fail(layer + "/" + module + " includes a module that is not below it", target);
                }
            }
        }
    }
    return problems;
}

// A scratch tree, removed afterwards.
struct ScratchTree {
    ScratchTree() {
        std::string pattern = (fs::temp_directory_path() / "wreckway-includes-XXXXXX").string();
        // mkdtemp writes the final name over the X's in the string itself, so the pattern must be
        // writable. On failure root stays empty, which the test asserts against before writing
        // anything.
        if (::mkdtemp(pattern.data())) root = pattern;
    }
    ~ScratchTree() {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

TEST(IncludeRules, TheTreeKeepsEveryRule) {
    // WRECKWAY_RULES_ROOT checks another copy of the tree, e.g. one with a planted include.
    const char* other = std::getenv("WRECKWAY_RULES_ROOT");
    // The tree's root is the folder above the tests, where the README and both layers are looked
    // up.
    const fs::path root = other ? fs::path(other) : fs::path(WRECKWAY_TEST_DIR).parent_path();
    const std::vector<std::string> problems = CheckTree(root);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Each planted include breaks one rule, and the fault names its file and line.
TEST(IncludeRules, PlantedFaultsAreNamedByFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        // Matched as a part of the report, so it can leave out the offending include that ends
        // each fault.
        const char* expected;  // empty: no fault
    };
    const Case cases[] = {
        {"engine/core/A.h", "#include \"engine/math/Vectors.h\"\n", ""},
        {"engine/core/B.cpp", "\n#include \"game/flow/GameController.h\"\n",
         "engine/core/B.cpp:2: the engine includes the game"},
        {"engine/core/C.cpp", "#include \"engine/render/Sprite.h\"\n",
         "engine/core/C.cpp:1: engine/core includes a module that is not below it"},
        {"engine/anim/D.cpp", "#include \"engine/ui/Graphic.h\"\n",
         "engine/anim/D.cpp:1: engine/anim includes a module that is not below it"},
        {"engine/render/E.h", "struct SDL_Surface;\n",
         "engine/render/E.h:1: a public engine header names a backend type"},
        {"engine/render/sdl/F.h", "#include <SDL2/SDL.h>\nstruct SDL_Surface;\n", ""},
        {"engine/render/G.h", "#include <SDL2/SDL.h>\n",
         "engine/render/G.h:1: a public engine header includes a backend"},
        {"game/ui/H.cpp", "#include <btBulletDynamicsCommon.h>\n",
         "game/ui/H.cpp:1: the game includes a third-party backend"},
        {"game/ui/I.cpp", "#include \"engine/render/sdl/SdlRenderDevice.h\"\n",
         "game/ui/I.cpp:1: the game includes an engine backend"},
        {"game/ui/I2.cpp", "#include <curl/curl.h>\n",
         "game/ui/I2.cpp:1: the game includes a third-party backend"},
        {"game/ui/I3.cpp", "#include \"engine/platform/curl/CurlWebBackend.h\"\n",
         "game/ui/I3.cpp:1: the game includes an engine backend"},
        {"engine/video/I4.h", "#include <libavcodec/avcodec.h>\n",
         "engine/video/I4.h:1: a public engine header includes a backend"},
        {"game/camera/J.cpp", "#include \"game/flow/GameController.h\"\n",
         "game/camera/J.cpp:1: game/camera includes a module that is not below it"},
        {"game/flow/K.cpp", "#include \"game/camera/CameraFollow.h\"\n", ""},
        {"game/samples/L.cpp", "#include \"game/core/Pool.h\"\n",
         "game/samples/L.cpp:1: game/samples is not in the module order"},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps a file planted earlier from adding its fault to the next
        // report.
        ScratchTree tree;
        ASSERT_FALSE(tree.root.empty());
        const fs::path& root = tree.root;
        // The order is written here, so the cases don't depend on the real README. The stream is a
        // temporary, closed at the end of the statement, so the text is on disk before CheckTree
        // reads it.
        std::ofstream(root / "README.md")
            << "# x\n\n## Module order\n\n```\n"
               "engine: math, io < core < content < render < anim, ui\n"
               "game:   core < camera < flow\n```\n";
        // Opening an output stream doesn't create missing folders, so they have to exist before
        // the file is written.
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << c.text;
        const std::string found = Joined(CheckTree(root));
        // A case without a fault needs an entirely empty report, which also shows that the scratch
        // README was understood.
        if (*c.expected == '\0') {
            EXPECT_EQ(found, "") << c.file;
        } else {
            EXPECT_NE(found.find(c.expected), std::string::npos) << c.file << " gave:\n" << found;
        }
    }
}

}  // namespace
