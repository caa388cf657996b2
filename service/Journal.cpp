#include "service/Journal.h"

#include "engine/core/Log.h"
#include "engine/time/UtcClock.h"
#include "game/config/JsonFormat.h"

namespace sh::service {

using game::AppendJsonString;

JournalRecord::JournalRecord(std::string_view direction, std::string_view kind, std::string_view op)
    : direction_(direction), kind_(kind), op_(op) {}

void JournalRecord::Key(std::string_view key) {
    if (!arguments_.empty()) arguments_ += ',';
    AppendJsonString(arguments_, key);
    arguments_ += ':';
}

JournalRecord& JournalRecord::Text(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonString(arguments_, value);
    return *this;
}

JournalRecord& JournalRecord::Int(std::string_view key, int64_t value) {
    Key(key);
    arguments_ += std::to_string(value);
    return *this;
}

JournalRecord& JournalRecord::Bool(std::string_view key, bool value) {
    Key(key);
    arguments_ += value ? "true" : "false";
    return *this;
}

JournalRecord& JournalRecord::Float(std::string_view key, float value) {
    Key(key);
    arguments_ += game::FormatJsonFloat(value);
    return *this;
}

Journal::~Journal() {
    Close();
}

bool Journal::Open(const std::string& path) {
    Close();
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        Log::Error("Service journal: cannot open ", path, " for writing");
        return false;
    }
    seq_ = 0;
    return true;
}

void Journal::Close() {
    if (file_.is_open()) file_.close();
}

void Journal::SetSecret(std::string secret) {
    secretForms_.clear();
    if (secret.empty()) return;
    std::string escaped;
    AppendJsonString(escaped, secret);
    escaped = escaped.substr(1, escaped.size() - 2);
    secretForms_.push_back(std::move(secret));
    if (escaped != secretForms_.front()) secretForms_.push_back(std::move(escaped));
}

std::string Journal::Redacted(std::string line) const {
    for (const std::string& secret : secretForms_) {
        for (size_t at = line.find(secret); at != std::string::npos; at = line.find(secret, at + 10))
            line.replace(at, secret.size(), "[redacted]");
    }
    return line;
}

std::string Journal::Format(const JournalRecord& record) {
    std::string line = "{\"seq\":";
    line += std::to_string(++seq_);
    line += ",\"game_time\":";
    line += game::FormatJsonFixed(clocks_.gameTime(), 3);
    line += ",\"real_time\":";
    line += game::FormatJsonFixed(clocks_.realTime(), 3);
    line += ",\"utc\":";
    AppendJsonString(line, UtcClock::FormatIso8601(clocks_.utcMs()));
    line += ",\"dir\":";
    AppendJsonString(line, record.direction());
    line += ",\"kind\":";
    AppendJsonString(line, record.kind());
    line += ",\"op\":";
    AppendJsonString(line, record.op());
    if (!record.arguments().empty()) {
        line += ',';
        line += record.arguments();
    }
    line += '}';
    return Redacted(std::move(line));
}

void Journal::Write(const JournalRecord& record) {
    if (!file_.is_open()) return;
    file_ << Format(record) << '\n';
}

void Journal::Flush() {
    if (file_.is_open()) file_.flush();
}

}  // namespace sh::service
