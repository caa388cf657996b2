/*
 * Renders both stores as one JSON text, for use as a string or written to a file. Entries supplies
 * the decoded rows, so malformed ones do not appear. Each key maps to an object with its type name
 * and value, and values JSON cannot express directly, such as images and non-finite numbers,
 * become strings.
 */
#include "engine/data/StoreDump.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "engine/data/SaveFile.h"
#include "engine/time/UtcClock.h"

namespace sh {

namespace {

using nlohmann::json;

// Packs three bytes into 24 bits and emits four 6-bit digits, with '=' for digits that have no
// input byte. The single byte 0x4D gives n = 0x4D0000, digits 19 and 16, and so "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) |
                           (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

// JSON has no NaN or infinity, and the library would write them as null, losing which one it was.
json Number(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

json SaveValueJson(const SaveEntry& entry) {
    switch (entry.type) {
        case SaveValueType::Int:
        case SaveValueType::Long:
            return std::get<int64_t>(entry.value);
        case SaveValueType::DateTime:
            return UtcClock::FormatIso8601(std::get<int64_t>(entry.value));
        case SaveValueType::Double:
            return Number(std::get<double>(entry.value));
        case SaveValueType::Bool:
            return std::get<bool>(entry.value);
        case SaveValueType::Text:
            return std::get<std::string>(entry.value);
        case SaveValueType::IntList:
            return std::get<std::vector<int32_t>>(entry.value);
        case SaveValueType::Image:
            return Base64(std::get<std::vector<uint8_t>>(entry.value));
    }
    return nullptr;
}

json PrefValueJson(const PrefEntry& entry) {
    switch (entry.type) {
        case PrefValueType::Int:
            return std::get<int32_t>(entry.value);
        case PrefValueType::Float:
            return Number(std::get<float>(entry.value));
        case PrefValueType::Text:
            return std::get<std::string>(entry.value);
    }
    return nullptr;
}

}  // namespace

std::string DumpStoresToJson(const SaveFile& save, const Preferences& prefs) {
    // Starts as an object so that an empty store prints as {} and not null.
    json saveJson = json::object();
    for (const SaveEntry& e : save.Entries()) {
        saveJson[e.key] = {{"type", SaveValueTypeName(e.type)}, {"value", SaveValueJson(e)}};
    }
    json prefsJson = json::object();
    for (const PrefEntry& e : prefs.Entries()) {
        prefsJson[e.key] = {{"type", PrefValueTypeName(e.type)}, {"value", PrefValueJson(e)}};
    }
    // Invalid UTF-8 is replaced in the output, so such texts cannot be recovered from the dump.
    const json root = {{"preferences", prefsJson}, {"save", saveJson}};
    // Texts are arbitrary bytes; never let one stop the dump.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool WriteStoreDump(const SaveFile& save, const Preferences& prefs, const std::string& path) {
    // Built before the file is opened, because opening truncates any earlier dump.
    const std::string text = DumpStoresToJson(save, prefs);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write error shows in the check below; a failed open
    // shows there too.
    out.close();
    if (!out) {
        Log::Error("save dump: could not write ", path);
        return false;
    }
    return true;
}

}  // namespace sh
