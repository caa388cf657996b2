/*
 * Sends each log line to stderr, subject to a minimum level, and then to every registered listener
 * whatever its level. The state is one shared object, created on first use. LogCapture is such a
 * listener, registered for exactly as long as it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace sh {

namespace {
struct LogState {
    LogLevel stderrLevel = LogLevel::Info;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level >= s.stderrLevel) {
        // The precision argument bounds the print, since a string_view need not end in a null
        // character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    // Copy so a listener may remove itself.
    auto listeners = s.listeners;
    // A listener removed during this pass still gets this line, and one added during it waits for
    // the next.
    for (auto& [id, fn] : listeners) fn(level, message);
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }

int Log::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](LogLevel level, std::string_view line) {
        text_ += Prefix(level);
        text_.append(line);
        text_ += '\n';
        ++counts_[static_cast<int>(level)];
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }

int LogCapture::Count(LogLevel atLeast) const {
    int n = 0;
    // Levels index the counters, so Warning adds up slots 1 and 2.
    for (int i = static_cast<int>(atLeast); i < 3; ++i) n += counts_[i];
    return n;
}

}  // namespace sh
