/*
 * Sends each line to stderr and to the open captures through one function, Write, which Info,
 * Warning and Error all call. A single shared state holds the error count, the echo switch and
 * pointers to the live captures, which add and remove themselves as they are built and destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    int errors = 0;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return "";
        case LogLevel::warning:
            return "warning: ";
        case LogLevel::error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::error, text);
}

// Errors are counted even with echo off. Captures store the level and the bare text, so the
// "warning: " prefix appears on stderr alone.
void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (level == LogLevel::error) ++state.errors;
    if (state.echo) {
        // A string_view need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    for (LogCapture* capture : state.captures) {
        capture->entries.push_back({level, std::string(text)});
    }
}

int Log::ErrorCount() {
    return State().errors;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

// Removes this capture by address, so captures may close in any order. A pointer left behind would
// be written through by the next Write.
LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

// Compares whole lines: searching for "failed" does not count "Routine failed".
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
