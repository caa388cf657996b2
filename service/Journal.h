#pragma once
// The event journal: every call the game makes on the service and every event the service
// delivers, one JSON object per line. Members come in a fixed order and numbers in fixed
// formats, so identical runs give byte-identical files.

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/ServiceClocks.h"

namespace sh::service {

class JournalRecord {
public:
    // `direction` is "call" or "event"; `kind` the area (design, rewarded, store, ...).
    JournalRecord(std::string_view direction, std::string_view kind, std::string_view op);

    JournalRecord& Text(std::string_view key, std::string_view value);
    JournalRecord& Int(std::string_view key, int64_t value);
    JournalRecord& Bool(std::string_view key, bool value);
    JournalRecord& Float(std::string_view key, float value);

    const std::string& direction() const { return direction_; }
    const std::string& kind() const { return kind_; }
    const std::string& op() const { return op_; }

    struct Argument {
        std::string key;
        std::string json;  // the value as JSON (numbers, bools)
        bool isText = false;
        std::string text;  // the raw value of a text member, escaped when written
    };
    const std::vector<Argument>& arguments() const { return arguments_; }

private:
    std::string direction_, kind_, op_;
    std::vector<Argument> arguments_;
};

class Journal {
public:
    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Truncates the file; logs an error and returns false when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_.is_open(); }

    void SetClocks(const ServiceClocks& clocks) { clocks_ = clocks.Completed(); }
    // A value that must never reach the file (a service token): replaced by "[redacted]"
    // wherever it appears inside a text member, before the member is written as JSON; the
    // journal's own members and numbers are never touched, so every line stays valid JSON.
    void SetSecret(std::string secret);

    // The line as it would be written (without the newline); numbers the record.
    std::string Format(const JournalRecord& record);
    void Write(const JournalRecord& record);
    void Flush();

    int64_t LinesWritten() const { return seq_; }

private:
    std::string Redacted(std::string text) const;

    std::ofstream file_;
    ServiceClocks clocks_ = ServiceClocks{}.Completed();
    std::string secret_;
    int64_t seq_ = 0;
};

}  // namespace sh::service
