/*
 * Builds records by chained calls and writes them as JSON lines stamped with a sequence number and
 * the current clocks. Text values stay raw in the record until Format, where the secret is masked
 * and then escaped; other values are stored as finished JSON.
 */
#include "service/Journal.h"

#include "engine/core/Log.h"
#include "engine/time/UtcClock.h"
#include "game/config/JsonFormat.h"

namespace sh::service {

using game::AppendJsonString;

JournalRecord::JournalRecord(std::string_view direction, std::string_view kind, std::string_view op)
    : direction_(direction), kind_(kind), op_(op) {}

JournalRecord& JournalRecord::Text(std::string_view key, std::string_view value) {
    arguments_.push_back({std::string(key), {}, true, std::string(value)});
    return *this;
}

JournalRecord& JournalRecord::Int(std::string_view key, int64_t value) {
    arguments_.push_back({std::string(key), std::to_string(value), false, {}});
    return *this;
}

JournalRecord& JournalRecord::Bool(std::string_view key, bool value) {
    arguments_.push_back({std::string(key), value ? "true" : "false", false, {}});
    return *this;
}

JournalRecord& JournalRecord::Float(std::string_view key, float value) {
    arguments_.push_back({std::string(key), game::FormatJsonFloat(value), false, {}});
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
    // Numbering restarts with each file that opens; after a failed open the journal stays closed
    // and Write drops records.
    seq_ = 0;
    return true;
}

void Journal::Close() {
    if (file_.is_open()) file_.close();
}

void Journal::SetSecret(std::string secret) {
    secret_ = std::move(secret);
}

std::string Journal::Redacted(std::string text) const {
    if (secret_.empty()) return text;
    // The search resumes after the 10 characters of "[redacted]". A secret such as "red" would
    // otherwise be found inside its own replacement without end.
    for (size_t at = text.find(secret_); at != std::string::npos; at = text.find(secret_, at + 10))
        text.replace(at, secret_.size(), "[redacted]");
    return text;
}

std::string Journal::Format(const JournalRecord& record) {
    std::string line = "{\"seq\":";
    // Each call uses up a number, even if the line is never written.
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
    for (const JournalRecord::Argument& a : record.arguments()) {
        line += ',';
        AppendJsonString(line, a.key);
        line += ':';
        // Masking must precede escaping, as an escaped secret containing a quote would no longer
        // match.
        if (a.isText) AppendJsonString(line, Redacted(a.text));
        else line += a.json;
    }
    line += '}';
    return line;
}

void Journal::Write(const JournalRecord& record) {
    // Returning before Format keeps dropped records from using numbers, so a new file starts at 1.
    if (!file_.is_open()) return;
    file_ << Format(record) << '\n';
}

void Journal::Flush() {
    if (file_.is_open()) file_.flush();
}

}  // namespace sh::service
