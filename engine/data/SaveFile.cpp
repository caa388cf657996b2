/*
 * Gives save values their types on top of a KeyValueDatabase, which knows only integers, texts and
 * blobs. Each setter converts its value to one of those payloads and stores it under the tag from
 * SaveValueTypeName. Reading runs the other way: Find fetches the row, Decode checks the payload
 * against the tag and rebuilds the value, and a type other than the one asked for yields the
 * fallback. Entries uses the same Decode, so listing and single reads agree on what is malformed.
 * All state sits in the owned database object.
 */
#include "engine/data/SaveFile.h"

#include <bit>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/KeyValueDatabase.h"

namespace sh {

namespace {

constexpr int32_t kSaveApplicationId = 0x53485356;  // "SHSV"
constexpr const char* kLabel = "save file";

// TypeFromName searches this list, so a new enumerator must be added here too; otherwise its rows
// can be written but are dropped as "unknown type" on reading.
constexpr SaveValueType kAllTypes[] = {SaveValueType::Int,      SaveValueType::Long, SaveValueType::Double,
                                       SaveValueType::Bool,     SaveValueType::Text, SaveValueType::IntList,
                                       SaveValueType::DateTime, SaveValueType::Image};

KeyValueDatabase::Config Config() {
    return {kLabel, kSaveApplicationId};
}

// Searches by the names SaveValueTypeName gives, so writing and reading share one spelling of
// every tag. The match is exact and case-sensitive.
std::optional<SaveValueType> TypeFromName(std::string_view name) {
    for (SaveValueType t : kAllTypes) {
        if (SaveValueTypeName(t) == name) return t;
    }
    return std::nullopt;
}

// Lists are little-endian 32-bit ints, whatever the machine.
std::vector<uint8_t> EncodeList(const std::vector<int32_t>& list) {
    std::vector<uint8_t> bytes;
    bytes.reserve(list.size() * 4);
    // Shifting the unsigned value, lowest byte first, makes the result independent of the
    // machine's byte order: 258 becomes 02 01 00 00 and -2 becomes FE FF FF FF. An empty list
    // gives no bytes.
    for (int32_t v : list) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
    }
    return bytes;
}

std::vector<int32_t> DecodeList(const std::vector<uint8_t>& bytes) {
    // The division drops one to three trailing bytes, so Decode checks that the size is a multiple
    // of 4 before calling this.
    std::vector<int32_t> list(bytes.size() / 4);
    for (size_t i = 0; i < list.size(); ++i) {
        uint32_t u = 0;
        // Each byte is widened to uint32_t before the shift, since a byte of 128 or more shifted
        // by 24 would not fit a signed int. 02 01 00 00 gives 2 + 256 = 258.
        for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
        list[i] = static_cast<int32_t>(u);
    }
    return list;
}

struct Decoded {
    SaveValueType type = SaveValueType::Int;
    SaveValue value;
};

// Turns a stored row into a typed value; a row that does not fit its own tag is logged and dropped.
// Fills `out` (and returns true) unless the row is malformed.
bool Decode(std::string_view key, const StoredValue& stored, Decoded& out) {
    const std::optional<SaveValueType> type = TypeFromName(stored.type);
    // Returns false so that every rejection below can log and leave in one statement; `out` is
    // still untouched at those points.
    auto malformed = [&](const char* why) {
        Log::Warning(kLabel, ": \"", key, "\" is malformed (type \"", stored.type, "\": ", why,
                     "); ignoring it");
        return false;
    };
    // Must come before the switch, which dereferences `type`.
    if (!type) return malformed("unknown type");
    const auto* integer = std::get_if<int64_t>(&stored.payload);
    const auto* text = std::get_if<std::string>(&stored.payload);
    const auto* bytes = std::get_if<std::vector<uint8_t>>(&stored.payload);
    switch (*type) {
        case SaveValueType::Int:
            if (!integer) return malformed("not an integer");
            // A value such as 3000000000 is dropped, not truncated. GetInt relies on this check
            // when it narrows the result.
            if (*integer < std::numeric_limits<int32_t>::min() ||
                *integer > std::numeric_limits<int32_t>::max())
                return malformed("out of 32-bit range");
            out.type = *type;
            // Kept as int64_t, the variant's only integer alternative; `type` is what separates
            // Int, Long and DateTime afterwards.
            out.value = *integer;
            return true;
        case SaveValueType::Long:
        case SaveValueType::DateTime:
            if (!integer) return malformed("not an integer");
            out.type = *type;
            out.value = *integer;
            return true;
        case SaveValueType::Double:
            // Stored as its bit pattern: exact for every value, NaN and -0 included.
            if (!integer) return malformed("not an integer bit pattern");
            out.type = *type;
            out.value = std::bit_cast<double>(*integer);
            return true;
        case SaveValueType::Bool:
            // Strict on purpose of the format: SetBool writes just 0 and 1, so a 2 is treated as
            // damage and not as true.
            if (!integer || (*integer != 0 && *integer != 1)) return malformed("not 0 or 1");
            out.type = *type;
            out.value = *integer == 1;
            return true;
        case SaveValueType::Text:
            if (!text) return malformed("not a text");
            out.type = *type;
            out.value = *text;
            return true;
        case SaveValueType::IntList:
            // The null test has to come first. Six bytes, for example, are rejected whole;
            // DecodeList would return one int and lose the other two bytes.
            if (!bytes || bytes->size() % 4 != 0) return malformed("not a whole number of 32-bit ints");
            out.type = *type;
            out.value = DecodeList(*bytes);
            return true;
        case SaveValueType::Image:
            if (!bytes) return malformed("not bytes");
            out.type = *type;
            out.value = *bytes;
            return true;
    }
    return malformed("unknown type");
}

}  // namespace

// These names are the tags written to disk, so changing one makes rows already saved under the old
// name unreadable.
std::string_view SaveValueTypeName(SaveValueType type) {
    switch (type) {
        case SaveValueType::Int:
            return "int";
        case SaveValueType::Long:
            return "long";
        case SaveValueType::Double:
            return "double";
        case SaveValueType::Bool:
            return "bool";
        case SaveValueType::Text:
            return "text";
        case SaveValueType::IntList:
            return "intlist";
        case SaveValueType::DateTime:
            return "datetime";
        case SaveValueType::Image:
            return "image";
    }
    return "?";
}

SaveFile::SaveFile() : db_(std::make_unique<KeyValueDatabase>(Config())) {}
SaveFile::SaveFile(const std::string& path) : db_(std::make_unique<KeyValueDatabase>(path, Config())) {}
// Defaulted here because unique_ptr must see the complete KeyValueDatabase to delete it.
SaveFile::~SaveFile() = default;

bool SaveFile::IsOpen() const {
    return db_->Access() != StoreAccess::Closed;
}
bool SaveFile::IsWritable() const {
    return db_->Access() == StoreAccess::ReadWrite;
}
const std::string& SaveFile::Path() const {
    return db_->Path();
}
const std::optional<std::string>& SaveFile::MovedAsideTo() const {
    return db_->MovedAsideTo();
}

bool SaveFile::Has(std::string_view key) const {
    return db_->Has(key);
}

// Answers from the tag alone and does not check the payload, so a key can report Int here while
// GetInt gives its fallback for an out-of-range row. An unknown tag gives nothing, without a
// warning.
std::optional<SaveValueType> SaveFile::TypeOf(std::string_view key) const {
    const auto stored = db_->Get(key);
    if (!stored) return std::nullopt;
    return TypeFromName(stored->type);
}

namespace {
// The value under `key` when it has the asked type; otherwise nothing, with a warning on a mismatch.
template <typename T>
std::optional<T> Find(const KeyValueDatabase& db, std::string_view key, SaveValueType asked) {
    const auto stored = db.Get(key);
    if (!stored) return std::nullopt;
    Decoded decoded;
    if (!Decode(key, *stored, decoded)) return std::nullopt;
    // No conversion is attempted between types, even where the payloads match: GetLong on a
    // DateTime gives the fallback.
    if (decoded.type != asked) {
        Log::Warning(kLabel, ": \"", key, "\" holds a ", SaveValueTypeName(decoded.type), ", not a ",
                     SaveValueTypeName(asked), "; using the default");
        return std::nullopt;
    }
    // T must be the alternative Decode fills for `asked`, or std::get throws; Int, Long and
    // DateTime all need int64_t.
    return std::get<T>(std::move(decoded.value));
}
}  // namespace

int32_t SaveFile::GetInt(std::string_view key, int32_t fallback) const {
    const auto v = Find<int64_t>(*db_, key, SaveValueType::Int);
    // The cast loses nothing, because Decode has already refused values outside 32 bits.
    return v ? static_cast<int32_t>(*v) : fallback;
}
int64_t SaveFile::GetLong(std::string_view key, int64_t fallback) const {
    return Find<int64_t>(*db_, key, SaveValueType::Long).value_or(fallback);
}
double SaveFile::GetDouble(std::string_view key, double fallback) const {
    return Find<double>(*db_, key, SaveValueType::Double).value_or(fallback);
}
bool SaveFile::GetBool(std::string_view key, bool fallback) const {
    return Find<bool>(*db_, key, SaveValueType::Bool).value_or(fallback);
}
std::string SaveFile::GetText(std::string_view key, std::string_view fallback) const {
    auto v = Find<std::string>(*db_, key, SaveValueType::Text);
    return v ? std::move(*v) : std::string(fallback);
}
std::vector<int32_t> SaveFile::GetIntList(std::string_view key, std::vector<int32_t> fallback) const {
    auto v = Find<std::vector<int32_t>>(*db_, key, SaveValueType::IntList);
    // A stored empty list is returned as it is; the fallback is used only when Find gives nothing.
    return v ? std::move(*v) : std::move(fallback);
}
int64_t SaveFile::GetDateTime(std::string_view key, int64_t fallbackUnixMs) const {
    return Find<int64_t>(*db_, key, SaveValueType::DateTime).value_or(fallbackUnixMs);
}
std::vector<uint8_t> SaveFile::GetImage(std::string_view key, std::vector<uint8_t> fallback) const {
    auto v = Find<std::vector<uint8_t>>(*db_, key, SaveValueType::Image);
    return v ? std::move(*v) : std::move(fallback);
}

bool SaveFile::SetInt(std::string_view key, int32_t value) {
    return db_->Put(key, SaveValueTypeName(SaveValueType::Int), int64_t{value});
}
bool SaveFile::SetLong(std::string_view key, int64_t value) {
    return db_->Put(key, SaveValueTypeName(SaveValueType::Long), value);
}
bool SaveFile::SetDouble(std::string_view key, double value) {
    // Stores the 64 bits themselves, not a rounded number: 1.0 becomes 0x3FF0000000000000, and a
    // negative double becomes a negative integer, which Decode accepts.
    return db_->Put(key, SaveValueTypeName(SaveValueType::Double), std::bit_cast<int64_t>(value));
}
bool SaveFile::SetBool(std::string_view key, bool value) {
    return db_->Put(key, SaveValueTypeName(SaveValueType::Bool), int64_t{value ? 1 : 0});
}
bool SaveFile::SetText(std::string_view key, std::string_view value) {
    return db_->Put(key, SaveValueTypeName(SaveValueType::Text), value);
}
bool SaveFile::SetIntList(std::string_view key, const std::vector<int32_t>& value) {
    // Needs a named variable: the span passed to Put does not own the bytes, so they must live
    // until Put returns.
    const std::vector<uint8_t> bytes = EncodeList(value);
    return db_->Put(key, SaveValueTypeName(SaveValueType::IntList), std::span<const uint8_t>(bytes));
}
bool SaveFile::SetDateTime(std::string_view key, int64_t unixMs) {
    return db_->Put(key, SaveValueTypeName(SaveValueType::DateTime), unixMs);
}
bool SaveFile::SetImage(std::string_view key, const std::vector<uint8_t>& bytes) {
    return db_->Put(key, SaveValueTypeName(SaveValueType::Image), std::span<const uint8_t>(bytes));
}

bool SaveFile::Delete(std::string_view key) {
    return db_->Delete(key);
}

std::vector<SaveEntry> SaveFile::Entries() const {
    std::vector<SaveEntry> out;
    // The key is moved only after Decode, which may need it for a warning. Moving is possible
    // because the loop owns the returned vector.
    for (StoredEntry& entry : db_->Entries()) {
        Decoded decoded;
        if (Decode(entry.key, entry.value, decoded)) {
            out.push_back({std::move(entry.key), decoded.type, std::move(decoded.value)});
        }
    }
    return out;
}

}  // namespace sh
