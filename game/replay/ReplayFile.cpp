/*
 * Turns a recorded run into one line of JSON and back, and keeps such texts as numbered files in
 * the replays folder. Writing goes from ReplayStore::Save through FormatReplay to a temporary file
 * that is renamed once complete, after which the lowest-numbered replays beyond the kept count are
 * removed. Reading goes from ReplayStore::Load to ParseReplay, which first checks format, version
 * and build and only then reads the fields through a Reader. The Reader and the parsing helpers
 * share one fault string: while it is empty reading goes on, and once it is set later reads yield
 * defaults and the record is dropped. FormatInput and ParseInput, like FormatChecksums and
 * ParseChecksums, are mirror pairs and must change together.
 */
#include "game/replay/ReplayFile.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace game {
namespace {

// Written to the "format" field and demanded there on reading. The fault text in ParseReplay
// spells the same name out, so the two change together.
constexpr std::string_view formatName = "wreckway-replay";
// ParseReplay refuses any other version. A field that may be absent, as "ramp_moved" may, can be
// added without raising it.
constexpr int formatVersion = 1;
// No run comes near these; a file beyond them is not a replay of this game.
constexpr std::size_t fileLimit = std::size_t{16} << 20;
// Bounds a single span's count, the sum of the counts and an input's frame number.
constexpr long frameLimit = 10'000'000;

// Reads a replay's fields, keeping the first fault with the name of its field.
class Reader {
public:
    // Keeps a reference, so the string must outlive the reader, and it must be empty at the start:
    // an empty string is what Ok() takes for "no fault yet".
    explicit Reader(std::string& fault) : fault(fault) {}
    bool Ok() const { return fault.empty(); }

    // Returns a pointer into the document, valid as long as the document is. After a fault it
    // returns null without looking, so the first fault stays the one reported. A value that is not
    // an object has no members, so its fields count as missing.
    const nlohmann::json* Find(const nlohmann::json& object, const char* name) {
        if (!Ok()) return nullptr;
        const auto it = object.find(name);
        if (it == object.end()) {
            Fail(name, "is missing");
            return nullptr;
        }
        return &*it;
    }
    template <class T>
    T Number(const nlohmann::json& object, const char* name, double low, double high) {
        const nlohmann::json* value = Find(object, name);
        return value != nullptr ? Value<T>(*value, name, low, high) : T{};
    }
    // The range, both ends included, is checked as a double before the conversion to T, so an
    // oversized number is refused rather than overflowing T. The type test has to come first,
    // because get<double>() throws on a text or a list. A faulty value yields T{}, which callers
    // may store because the whole record is dropped in the end.
    template <class T>
    T Value(const nlohmann::json& value, const std::string& name, double low, double high) {
        if (!Ok()) return T{};
        if (!value.is_number() || !std::isfinite(value.get<double>()) ||
            value.get<double>() < low || value.get<double>() > high) {
            Fail(name, "is not a number in its range");
            return T{};
        }
        return value.get<T>();
    }
    std::string Text(const nlohmann::json& object, const char* name) {
        const nlohmann::json* value = Find(object, name);
        if (value == nullptr) return {};
        if (!value->is_string()) {
            Fail(name, "is not a text");
            return {};
        }
        return value->get<std::string>();
    }
    // On a fault this returns a shared null value, which has size 0 and loops zero times, so
    // callers can iterate the result unchecked. Indexing it is another matter: check Ok() first,
    // as is done for "random".
    const nlohmann::json& Kind(const nlohmann::json& object, const char* name,
                               nlohmann::json::value_t kind) {
        static const nlohmann::json none;
        const nlohmann::json* value = Find(object, name);
        if (value == nullptr) return none;
        if (value->type() != kind) {
            Fail(name,
                 kind == nlohmann::json::value_t::array ? "is not a list" : "is not an object");
            return none;
        }
        return *value;
    }
    // Later faults are ignored, which lets callers read on through several fields and check once
    // at the end.
    void Fail(const std::string& name, const std::string& what) {
        if (Ok()) fault = fmt::format("field \"{}\" {}", name, what);
    }

private:
    std::string& fault;
};

// A double holds both int limits exactly, so the range check in Value is exact for int fields.
constexpr double intLow = -2147483648.0, intHigh = 2147483647.0;
// Just under the largest float (about 3.4e38), so a value that passes stays finite when narrowed
// to float.
constexpr double floatHigh = 3.0e38;

// An event becomes a flat list: frame, step, kind, then the values of that kind. Key code 5
// pressed in frame 120 at step 240 gives [120, 240, "key", 5, true]. ParseInput reads by position
// and checks the exact length (key 5, button 8, pointer 7, release_all 3, wheel 6), so a value
// added here must be added there too.
nlohmann::json FormatInput(const RecordedInput& in) {
    const engine::InputEvent& e = in.event;
    nlohmann::json item = {in.frame, in.step};
    switch (e.type) {
        case engine::InputEvent::Type::key:
            item.insert(item.end(), {"key", static_cast<int>(e.key), e.down});
            break;
        case engine::InputEvent::Type::mouse_button:
            // The coordinates are written even when hasPosition is false, which keeps the length
            // of a button event fixed.
            item.insert(item.end(),
                        {"button", e.button, e.down, e.hasPosition, e.position.x, e.position.y});
            break;
        case engine::InputEvent::Type::pointer:
            item.insert(item.end(), {"pointer", e.pointerId, static_cast<int>(e.phase),
                                     e.position.x, e.position.y});
            break;
        case engine::InputEvent::Type::release_all:
            item.push_back("release_all");
            break;
        case engine::InputEvent::Type::wheel:
            item.insert(item.end(), {"wheel", e.wheel, e.position.x, e.position.y});
            break;
    }
    return item;
}

// Returns false once the reader holds a fault; `out` may then be half filled and must not be used.
bool ParseInput(const nlohmann::json& item, const std::string& name, RecordedInput& out,
                Reader& read) {
    // The size is tested before item[2] is touched, since indexing a const list past its end is
    // undefined.
    if (!item.is_array() || item.size() < 3 || !item[2].is_string()) {
        read.Fail(name, "is not an input event");
        return false;
    }
    out.frame = read.Value<long>(item[0], name + ".frame", 0, frameLimit);
    out.step = read.Value<long>(item[1], name + ".step", 0, 16.0 * frameLimit);
    const std::string kind = item[2].get<std::string>();
    // Used as the second half of each kind's condition: a wrong length sets the fault and makes
    // the branch fail, so no branch indexes past the end of the list.
    const auto sized = [&](std::size_t n) {
        if (item.size() != n) read.Fail(name, "has the wrong number of values for a " + kind);
        return read.Ok();
    };
    const auto flag = [&](std::size_t i) {
        if (!item[i].is_boolean()) read.Fail(name, "holds a flag that is not true or false");
        return read.Ok() && item[i].get<bool>();
    };
    const auto coordinate = [&](std::size_t i) {
        return read.Value<float>(item[i], name + ".position", -floatHigh, floatHigh);
    };
    engine::InputEvent& e = out.event;
    if (kind == "key" && sized(5)) {
        // Code 0 and codes from KeyCode::count up are refused before they could become an event
        // that is kept: Value then yields 0, but the false returned below stops the caller from
        // storing it.
        e = engine::InputEvent::Key(
            static_cast<engine::KeyCode>(read.Value<int>(
                item[3], name + ".key", 1, static_cast<int>(engine::KeyCode::count) - 1)),
            flag(4));
    } else if (kind == "button" && sized(8)) {
        // The factory's result replaces the whole event, so the position fields have to be set
        // after it.
        e = engine::InputEvent::MouseButton(read.Value<int>(item[3], name + ".button", 0, 2),
                                            flag(4));
        e.hasPosition = flag(5);
        e.position = {coordinate(6), coordinate(7)};
    } else if (kind == "pointer" && sized(7)) {
        e = engine::InputEvent::Pointer(
            read.Value<int>(item[3], name + ".pointer", 0, 1 << 20),
            static_cast<engine::PointerPhase>(read.Value<int>(item[4], name + ".phase", 0, 3)),
            {coordinate(5), coordinate(6)});
    } else if (kind == "release_all" && sized(3)) {
        e = engine::InputEvent::ReleaseAll();
    } else if (kind == "wheel" && sized(6)) {
        e = engine::InputEvent::Wheel(read.Value<float>(item[3], name + ".wheel", -1e6, 1e6),
                                      {coordinate(4), coordinate(5)});
    } else if (read.Ok()) {
        // A known kind of the wrong length also falls through to this last branch, but sized has
        // already set the fault, so it is not reported as an unknown kind.
        read.Fail(name, "is an input of an unknown kind \"" + kind + "\"");
    }
    return read.Ok();
}

// Eight digits each with leading zeros and no separator: {1, 255} becomes "00000001000000ff". The
// fixed width is what lets ParseChecksums cut the text apart again.
std::string FormatChecksums(const std::vector<std::uint32_t>& sums) {
    std::string text;
    text.reserve(sums.size() * 8);
    for (const std::uint32_t sum : sums)
        text += fmt::format("{:08x}", sum);
    return text;
}

// An empty text gives an empty list. That is also what arrives here after an earlier fault, so
// nothing is added then.
void ParseChecksums(const std::string& text, std::vector<std::uint32_t>& out, Reader& read) {
    if (text.size() % 8 != 0) {
        read.Fail("checksums", "is not a list of 8-digit hexadecimal numbers");
        return;
    }
    out.reserve(text.size() / 8);
    for (std::size_t i = 0; i < text.size(); i += 8) {
        std::uint32_t sum = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 8, sum, 16);
        // from_chars stops without an error at the first character that is not a digit, so "12
        // 45678" would read as 0x12; comparing `end` catches it. Eight hexadecimal digits always
        // fit 32 bits.
        if (ec != std::errc() || end != text.data() + i + 8) {
            read.Fail("checksums", "is not a list of 8-digit hexadecimal numbers");
            return;
        }
        out.push_back(sum);
    }
}

}  // namespace

// Clang defines __GNUC__ as well, so it has to be tested first or it would be reported as gcc.
std::string BuildCompiler() {
#if defined(__clang__)
    return fmt::format("clang {}.{}.{}", __clang_major__, __clang_minor__, __clang_patchlevel__);
#elif defined(__GNUC__)
    return fmt::format("gcc {}.{}.{}", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#else
    return "unknown";
#endif
}

std::string BuildArchitecture() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "arm64";
#elif defined(__arm__)
    return "arm";
#elif defined(__i386__)
    return "x86";
#else
    return "unknown";
#endif
}

long ReplayRecord::FrameCount() const {
    long count = 0;
    for (const FrameSpan& span : frames)
        count += span.count;
    return count;
}

// Frames count from 0. With spans of 3 frames at 0.016 and 2 at 0.033, frame 4 passes the first
// span, becomes 1 and gets 0.033; frame 5 lies past the end and gets 0. Each call walks the spans
// from the start.
float ReplayRecord::FrameDelta(long frame) const {
    for (const FrameSpan& span : frames) {
        if (frame < span.count) return span.delta;
        frame -= span.count;
    }
    return 0.0f;
}

// Run-length encoding: 0.016, 0.016, 0.02 is kept as {2, 0.016}, {1, 0.02}. The comparison is
// exact on purpose, since merging nearly equal deltas would change the time a frame gets in
// playback.
void ReplayRecord::AddFrame(float delta) {
    if (!frames.empty() && frames.back().delta == delta) {
        ++frames.back().count;
    } else {
        frames.push_back({1, delta});
    }
}

std::string FormatReplay(const ReplayRecord& r) {
    // Made a list explicitly: a default json value is null, so a run without frames or inputs
    // would otherwise be written as null, which ParseReplay refuses as "not a list".
    nlohmann::json frames = nlohmann::json::array();
    for (const FrameSpan& span : r.frames)
        frames.push_back({span.count, span.delta});
    nlohmann::json inputs = nlohmann::json::array();
    for (const RecordedInput& in : r.inputs)
        inputs.push_back(FormatInput(in));
    const nlohmann::json document = {
        {"format", formatName},
        {"version", formatVersion},
        {"game", r.game},
        {"compiler", r.compiler},
        {"architecture", r.architecture},
        {"scene", r.buildIndex},
        {"scene_name", r.sceneName},
        {"composition", r.compositionId},
        {"outfit", r.outfit},
        {"ramp_height", r.rampHeight},
        {"ramp_moved", r.rampMoved},
        {"seed", r.seed},
        {"language", r.language},
        {"random", {r.random.state, r.random.increment}},
        {"clock",
         {{"frame", r.clock.frameCount},
          {"game_time", r.clock.gameTime},
          {"real_time", r.clock.realTime},
          {"play_time", r.clock.playTime},
          {"fixed_time", r.clock.fixedTime},
          {"accumulator", r.clock.accumulator},
          {"time_scale", r.clock.timeScale}}},
        {"prefs", {{"int", r.prefInts}, {"float", r.prefFloats}}},
        {"frames", frames},
        {"inputs", inputs},
        {"checksums", FormatChecksums(r.checksums)},
        {"summary", r.summary},
    };
    // dump() throws on a text that is not valid UTF-8 and writes a non-finite number as null,
    // which the reader refuses, so the record must hold neither. Floats are written with enough
    // digits to read back as the same value.
    return document.dump() + "\n";
}

// Gives a complete record with `fault` empty, or nothing with the first fault found; a half-read
// record is never returned.
std::optional<ReplayRecord> ParseReplay(std::string_view text, std::string& fault) {
    fault.clear();
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        fault = "not a replay: the file is not a JSON object";
        return std::nullopt;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != formatName) {
        fault = "not a replay of this game (its \"format\" is not \"wreckway-replay\")";
        return std::nullopt;
    }
    Reader read(fault);
    const int version = read.Number<int>(doc, "version", 1, intHigh);
    // Without the Ok() test a missing version, read as 0, would have its "is missing" fault
    // overwritten by the message about another format.
    if (read.Ok() && version != formatVersion) {
        fault =
            fmt::format("a replay of format {}; this game reads format {}", version, formatVersion);
        return std::nullopt;
    }
    ReplayRecord r;
    const std::string game = read.Text(doc, "game");
    const std::string compiler = read.Text(doc, "compiler");
    const std::string architecture = read.Text(doc, "architecture");
    // Checked before the comparison, so that a missing field is reported as missing and not as a
    // different build.
    if (!read.Ok()) return std::nullopt;
    // A default-made ReplayRecord supplies this game's own values. The texts must match exactly,
    // so even another patch level of the compiler refuses the replay.
    if (game != r.game || compiler != r.compiler || architecture != r.architecture) {
        fault = fmt::format(
            "recorded by version {} built with {} for {}; this is version {} built with {} for {}, "
            "which would not play it the same, so it is not played",
            game, compiler, architecture, r.game, r.compiler, r.architecture);
        return std::nullopt;
    }
    r.buildIndex = read.Number<int>(doc, "scene", 1, 10000);
    r.sceneName = read.Text(doc, "scene_name");
    r.compositionId = read.Number<int>(doc, "composition", intLow, intHigh);
    for (const auto& [unit, id] : read.Kind(doc, "outfit", nlohmann::json::value_t::object).items())
        r.outfit[unit] = read.Value<int>(id, "outfit." + unit, intLow, intHigh);
    r.rampHeight = read.Number<float>(doc, "ramp_height", -floatHigh, floatHigh);
    // A file written before the slider's move was kept has none: the ramp was not moved.
    if (const auto moved = doc.find("ramp_moved"); moved != doc.end()) {
        if (moved->is_boolean()) {
            r.rampMoved = moved->get<bool>();
        } else {
            read.Fail("ramp_moved", "is not true or false");
        }
    }
    if (const nlohmann::json* seed = read.Find(doc, "seed")) {
        // Read directly and not through Number, whose check goes by way of double: that is exact
        // only up to 2^53, while a seed may use all 64 bits. A negative number or one written as
        // 1.0 is refused.
        if (!seed->is_number_unsigned()) read.Fail("seed", "is not a whole number");
        if (read.Ok()) r.seed = seed->get<std::uint64_t>();
    }
    r.language = read.Number<int>(doc, "language", 0, 1000);
    const nlohmann::json& random = read.Kind(doc, "random", nlohmann::json::value_t::array);
    // Ok() comes first because after a fault `random` is the shared null value. The two numbers
    // need all 64 bits, as the seed does.
    if (read.Ok() && (random.size() != 2 || !random[0].is_number_unsigned() ||
                      !random[1].is_number_unsigned())) {
        read.Fail("random", "is not the generator's two whole numbers");
    }
    if (read.Ok()) r.random = {random[0].get<std::uint64_t>(), random[1].get<std::uint64_t>()};
    const nlohmann::json& clock = read.Kind(doc, "clock", nlohmann::json::value_t::object);
    if (read.Ok()) {
        r.clock.frameCount = read.Number<long>(clock, "frame", 0, 1e15);
        r.clock.gameTime = read.Number<double>(clock, "game_time", 0, 1e15);
        r.clock.realTime = read.Number<double>(clock, "real_time", 0, 1e15);
        r.clock.playTime = read.Number<double>(clock, "play_time", 0, 1e15);
        r.clock.fixedTime = read.Number<double>(clock, "fixed_time", 0, 1e15);
        r.clock.accumulator = read.Number<double>(clock, "accumulator", -1, 1e3);
        r.clock.timeScale = read.Number<float>(clock, "time_scale", 0, 1e6);
    }
    const nlohmann::json& prefs = read.Kind(doc, "prefs", nlohmann::json::value_t::object);
    if (read.Ok()) {
        for (const auto& [key, value] :
             read.Kind(prefs, "int", nlohmann::json::value_t::object).items())
            r.prefInts[key] = read.Value<int>(value, "prefs.int." + key, intLow, intHigh);
    }
    if (read.Ok()) {
        for (const auto& [key, value] :
             read.Kind(prefs, "float", nlohmann::json::value_t::object).items())
            r.prefFloats[key] =
                read.Value<float>(value, "prefs.float." + key, -floatHigh, floatHigh);
    }
    long total = 0;
    for (const auto& span : read.Kind(doc, "frames", nlohmann::json::value_t::array)) {
        if (!span.is_array() || span.size() != 2)
            read.Fail("frames", "holds a span that is not [count, delta]");
        // Must stand between the shape test and the indexing below, as span[0] on something that
        // is not a list would fail. It also ends the loop after a fault in the span before.
        if (!read.Ok()) break;
        const FrameSpan s{read.Value<long>(span[0], "frames.count", 1, frameLimit),
                          read.Value<float>(span[1], "frames.delta", 0, 3600)};
        // Tested after each span, so the sum stays at or below twice frameLimit (20,000,000) and
        // cannot overflow a 32-bit long.
        total += s.count;
        if (total > frameLimit) read.Fail("frames", "holds more frames than any run");
        r.frames.push_back(s);
    }
    const nlohmann::json& inputs = read.Kind(doc, "inputs", nlohmann::json::value_t::array);
    for (std::size_t i = 0; read.Ok() && i < inputs.size(); ++i) {
        RecordedInput in;
        if (!ParseInput(inputs[i], fmt::format("inputs[{}]", i), in, read)) break;
        // Events must be in frame order; several in the same frame are allowed.
        if (!r.inputs.empty() && in.frame < r.inputs.back().frame)
            read.Fail(fmt::format("inputs[{}]", i), "comes before the event above it");
        // Needs the total from the spans, so the frames are read before the inputs. With 5 frames
        // the last is number 4, and an event in frame 5 is refused; a run without frames can hold
        // no events.
        if (in.frame >= total)
            read.Fail(fmt::format("inputs[{}]", i), "comes after the last frame");
        r.inputs.push_back(in);
    }
    ParseChecksums(read.Text(doc, "checksums"), r.checksums, read);
    const nlohmann::json& summary = read.Kind(doc, "summary", nlohmann::json::value_t::object);
    // The one check that covers the fields read since the build comparison; defaults stored after
    // a fault are thrown away here.
    if (!read.Ok()) return std::nullopt;
    r.summary = summary;
    return r;
}

std::string ReplayStore::Folder() {
    return engine::DataFolder::File("replays");
}

namespace {

// The number of a kept replay, "run-000012.json" → 12; -1 for any other name.
long RunNumber(const std::string& name) {
    constexpr std::string_view prefix = "run-", suffix = ".json";
    // The length test demands at least one character between prefix and suffix, so "run-.json" is
    // refused, and it keeps the subtraction for the suffix from wrapping below zero. A leftover
    // "run-000012.json.part" fails the suffix test and is never listed.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return -1;
    }
    long number = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    const auto [end, ec] = std::from_chars(first, last, number);
    // The digits must reach right up to the suffix: "run-12a.json" stops at the "a" and gives -1.
    return ec == std::errc() && end == last ? number : -1;
}

std::vector<std::pair<long, std::string>> Numbered() {
    std::vector<std::pair<long, std::string>> runs;
    for (const std::string& name : engine::Files::List(ReplayStore::Folder())) {
        // The test for n >= 0 also drops a name such as "run--5.json", which reads as -5.
        if (const long n = RunNumber(name); n >= 0) runs.emplace_back(n, name);
    }
    // Sorts by number, not by name: past six digits, "run-1000000.json" would sort as text before
    // "run-999999.json".
    std::sort(runs.begin(), runs.end());
    return runs;
}

}  // namespace

// Returns the path of the new file, or an empty string, logged, when nothing could be saved.
std::string ReplayStore::Save(const ReplayRecord& record) {
    const std::string folder = Folder();
    if (!engine::Files::CreateDirectories(folder)) {
        engine::Log::Errorf("Replay not saved: the folder {} cannot be made", folder);
        return {};
    }
    const auto runs = Numbered();
    // One past the highest number present, so gaps lower down are not filled and a higher number
    // means a later run.
    long next = runs.empty() ? 1 : runs.back().first + 1;
    const std::string text = FormatReplay(record);
    std::string path;
    // Another copy of the game may take the same number first: the next one is tried.
    for (int attempt = 0; attempt < 100; ++attempt, ++next) {
        // Written whole under a name no reader takes, then given its own: a run cut short leaves
        // no half file among the replays.
        const std::string candidate = fmt::format("{}/run-{:06}.json", folder, next);
        const std::string part = candidate + ".part";
        // `continue` still runs the loop's ++next, so a failed write moves on to the next number.
        if (!engine::Files::WriteNew(part, text)) continue;
        if (engine::Files::RenameNew(part, candidate)) {
            path = candidate;
            break;
        }
        // Reached only after this call wrote the part file itself, so a part file that another
        // copy is writing is not removed.
        engine::Files::Remove(part);
    }
    if (path.empty()) {
        engine::Log::Errorf("Replay not saved: no file could be written in {}", folder);
        return {};
    }
    // Listed again after the rename, so that the new replay counts towards the limit.
    const auto all = Numbered();
    // Removes from the lowest number up: with 5 files and a limit of 3, indices 0 and 1 go.
    // Writing i + kept rather than all.size() - kept avoids wrapping below zero when there are
    // fewer files than the limit.
    for (std::size_t i = 0; i + kept < all.size(); ++i)
        engine::Files::Remove(folder + "/" + all[i].second);
    return path;
}

// Full paths in ascending number, so the newest replay comes last.
std::vector<std::string> ReplayStore::List() {
    std::vector<std::string> paths;
    for (const auto& [number, name] : Numbered())
        paths.push_back(Folder() + "/" + name);
    return paths;
}

// `fault` is set, with the path in front, only on failure; on success it keeps whatever the caller
// had in it.
std::optional<ReplayRecord> ReplayStore::Load(const std::string& path, std::string& fault) {
    std::string why;
    const std::optional<std::string> text = engine::Files::Read(path, why, fileLimit);
    if (!text) {
        fault = fmt::format("{}: {}", path, why);
        return std::nullopt;
    }
    std::optional<ReplayRecord> record = ParseReplay(*text, why);
    if (!record) fault = fmt::format("{}: {}", path, why);
    return record;
}

}  // namespace game
