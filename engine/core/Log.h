#pragma once
// The engine's log. Every line goes to stderr (unless muted) and to any listeners,
// so tests can assert that a fault was reported.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace sh {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Info(const Args&... args) { Write(LogLevel::Info, Join(args...)); }
    template <typename... Args>
    static void Warning(const Args&... args) { Write(LogLevel::Warning, Join(args...)); }
    template <typename... Args>
    static void Error(const Args&... args) { Write(LogLevel::Error, Join(args...)); }

    // Lines below this level are not printed to stderr (listeners still see them).
    static void SetStderrLevel(LogLevel level);
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    template <typename... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

// Collects log lines while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel atLeast) const;
    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); counts_[0] = counts_[1] = counts_[2] = 0; }

private:
    int id_;
    std::string text_;
    int counts_[3] = {0, 0, 0};
};

}  // namespace sh
