/*
 * Loads a JSON list of input events, checks it strictly and plays it back by frame number or game
 * time. LoadFile reads and parses the text, then passes the document to Load, which builds a
 * separate list and installs it only once the whole document has passed. Poll then hands over the
 * events that are due and marks them sent. It shares that mark and the `next` index with Pending,
 * so both can skip the finished start of the list. A failed load stores and logs its fault and
 * leaves the earlier events and playback position alone.
 */
#include "engine/input/ScriptedInputSource.h"

#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads typed fields of one event, leaving a message in `error` on failure. It holds references,
// so it must not outlive the event or the string. Number and Bool use at(), which throws for an
// absent key, so callers test Has first.
struct EventReader {
    const Json& e;
    std::string& error;

    bool Has(const char* key) const { return e.contains(key); }
    bool Number(const char* key, double& out) const {
        const Json& v = e.at(key);
        // A document built in code can hold NaN, which would pass Load's `time < 0` test and then
        // never compare as due in Poll.
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            error = fmt::format("{}: expected a number", key);
            return false;
        }
        out = v.get<double>();
        return true;
    }
    bool Bool(const char* key, bool& out) const {
        const Json& v = e.at(key);
        if (!v.is_boolean()) {
            error = fmt::format("{}: expected true or false", key);
            return false;
        }
        out = v.get<bool>();
        return true;
    }
    bool Position(Vector2& out, bool required) const {
        // When neither coordinate is given, an optional position succeeds and leaves `out`
        // untouched.
        if (!Has("x") && !Has("y")) {
            if (required) error = "x: a pointer event needs x and y";
            return !required;
        }
        double x = 0, y = 0;
        if (!Has("x") || !Has("y")) {
            error = fmt::format("{}: x and y go together", Has("x") ? "y" : "x");
            return false;
        }
        if (!Number("x", x) || !Number("y", y)) return false;
        // Screen pixels: a position past what a float holds would read as infinite.
        for (const auto& [key, value] : {std::pair{"x", x}, std::pair{"y", y}}) {
            // The test is made on the double, before narrowing: 1e39 is a finite double but
            // exceeds the largest float, about 3.4e38.
            if (std::fabs(value) > std::numeric_limits<float>::max()) {
                error = fmt::format("{}: expected a position on the screen", key);
                return false;
            }
        }
        out = Vector2(static_cast<float>(x), static_cast<float>(y));
        return true;
    }
};

bool ReadPhase(const Json& v, PointerPhase& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s == "down")
        out = PointerPhase::down;
    else if (s == "move")
        out = PointerPhase::move;
    else if (s == "up")
        out = PointerPhase::up;
    else if (s == "cancel")
        out = PointerPhase::cancel;
    else
        return false;
    return true;
}

}  // namespace

bool ScriptedInputSource::LoadFile(const std::string& path) {
    const auto text = Files::Read(path);
    if (!text) {
        fault = path + ": the input script could not be read";
        Log::Error(fault);
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which must be
    // tested before the document is used.
    Json document = Json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        fault = path + ": the input script is not valid JSON";
        Log::Error(fault);
        return false;
    }
    return Load(document, path);
}

bool ScriptedInputSource::Load(const Json& document, const std::string& file) {
    // Events gather here first, so a fault in event 5 does not leave events 0 to 4 loaded.
    std::vector<Timed> read;
    std::string error;
    size_t index = 0;
    // Captures `index` by reference, so the message names the event being read, counted from 0. It
    // returns false so that callers can report and leave in one statement.
    auto fail = [&](const std::string& message) {
        fault = fmt::format("{}: event {}: {}", file, index, message);
        Log::Error(fault);
        return false;
    };
    const Json* list = &document;
    // Both a bare array and an object with an "events" member are accepted; an object without that
    // member fails the array test below.
    if (document.is_object() && document.contains("events")) list = &document["events"];
    if (!list->is_array()) {
        fault = file + ": expected a list of events";
        Log::Error(fault);
        return false;
    }
    for (; index < list->size(); ++index) {
        const Json& e = (*list)[index];
        if (!e.is_object()) return fail("expected an object");
        // Fields outside this list fail the load, so a misspelt name is reported instead of being
        // ignored.
        for (auto it = e.begin(); it != e.end(); ++it) {
            static const char* const known[] = {"frame", "time",  "key", "down", "pointer",
                                                "phase", "mouse", "x",   "y"};
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok) return fail(it.key() + ": unknown field");
        }
        EventReader r{e, error};
        Timed t;
        // Equality catches both mistakes at once: the two fields both present, or both absent.
        if (r.Has("frame") == r.Has("time")) return fail("give either a frame or a time");
        if (r.Has("frame")) {
            double f = 0;
            if (!r.Number("frame", f)) return fail(error);
            if (f < 0 || f != std::floor(f)) return fail("frame: expected a whole number >= 0");
            // This bound has to come before the cast, because converting a double outside the
            // range of long is undefined. 2^62 fits a 64-bit long.
            if (f >= 0x1p62) return fail("frame: past any frame a run reaches");
            t.frame = static_cast<long>(f);
        } else {
            t.byFrame = false;
            if (!r.Number("time", t.time)) return fail(error);
            if (t.time < 0) return fail("time: expected seconds >= 0");
        }
        const int kinds = int(r.Has("key")) + int(r.Has("pointer")) + int(r.Has("mouse"));
        if (kinds != 1) return fail("give exactly one of key, pointer or mouse");
        if (r.Has("key")) {
            const Json& k = e["key"];
            // A key that is not a string becomes nullopt as well, so the digit key must be written
            // "5", not 5.
            const auto code = k.is_string() ? KeyFromName(k.get<std::string>()) : std::nullopt;
            if (!code) return fail("key: unknown key " + k.dump());
            if (!r.Has("down")) return fail("down: a key event needs down");
            bool down = false;
            if (!r.Bool("down", down)) return fail(error);
            t.event = InputEvent::Key(*code, down);
        } else if (r.Has("pointer")) {
            double id = 0;
            if (!r.Number("pointer", id)) return fail(error);
            // Range and wholeness are checked while the id is still a double; after the cast, 1.5
            // would pass as pointer 1.
            if (id < 0 || id > 31 || id != std::floor(id)) return fail("pointer: expected 0 to 31");
            PointerPhase phase{};
            if (!r.Has("phase") || !ReadPhase(e["phase"], phase)) {
                return fail("phase: expected \"down\", \"move\", \"up\" or \"cancel\"");
            }
            Vector2 p(0.0f);
            if (!r.Position(p, true)) return fail(error);
            t.event = InputEvent::Pointer(static_cast<int>(id), phase, p);
        } else {
            double button = 0;
            if (!r.Number("mouse", button)) return fail(error);
            if (button < 0 || button > 2 || button != std::floor(button)) {
                return fail("mouse: expected a button 0, 1 or 2");
            }
            if (!r.Has("down")) return fail("down: a mouse event needs down");
            bool down = false;
            if (!r.Bool("down", down)) return fail(error);
            t.event = InputEvent::MouseButton(static_cast<int>(button), down);
            if (!r.Position(t.event.position, false)) return fail(error);
            // Position has already ensured that x and y come together, so testing x alone is
            // enough. Without them the click is marked as having no position.
            t.event.hasPosition = r.Has("x");
        }
        if (r.Has("phase") && !r.Has("pointer")) return fail("phase: only pointer events have one");
        if (r.Has("down") && r.Has("pointer")) return fail("down: pointer events use phase");
        read.push_back(std::move(t));
    }
    // A successful load replaces the previous script and restarts playback from its first event,
    // even if the old one was only partly sent.
    events = std::move(read);
    next = 0;
    fault.clear();
    return true;
}

// Events after `next` may already be sent, because the list is not sorted by due time, so the
// flags have to be counted one by one.
int ScriptedInputSource::Pending() const {
    int count = 0;
    for (size_t i = next; i < events.size(); ++i)
        count += events[i].sent ? 0 : 1;
    return count;
}

void ScriptedInputSource::Poll(long frame, double gameTime, std::vector<InputEvent>& out) {
    // A little slack so that 90 frames of 1/60 s reach 1.5 s despite rounding.
    constexpr double slack = 1e-6;
    // The scan cannot stop at the first event that is not due. With events for frames 100 and 5 in
    // that order, the second is sent at frame 5 while `next` stays at 0; at frame 100 the first
    // goes out and `next` moves to 2.
    for (size_t i = next; i < events.size(); ++i) {
        Timed& t = events[i];
        if (t.sent) continue;
        // Comparing with >= means an event whose exact frame was never polled is sent late, not
        // lost.
        const bool due = t.byFrame ? frame >= t.frame : gameTime + slack >= t.time;
        if (!due) continue;
        t.sent = true;
        out.push_back(t.event);
    }
    while (next < events.size() && events[next].sent)
        ++next;
}

}  // namespace engine
