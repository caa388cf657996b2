/*
 * Maps int, float and text preferences onto the tagged rows of a KeyValueDatabase. A setter
 * chooses the tag and packs the value into an integer or text payload. A getter goes through Find,
 * which fetches the row, lets Decode check the payload against its tag, and then compares the
 * decoded type with the one asked for. A missing, malformed or differently typed row ends as the
 * caller's fallback. Open state and path are kept by the database object, which each instance owns
 * alone.
 */
#include "engine/data/Preferences.h"

#include <bit>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/KeyValueDatabase.h"

namespace sh {

namespace {

constexpr int32_t kPrefsApplicationId = 0x53485046;  // "SHPF"
constexpr const char* kLabel = "preferences";

KeyValueDatabase::Config Config() {
    return {kLabel, kPrefsApplicationId};
}

struct Decoded {
    PrefValueType type = PrefValueType::Int;
    PrefValue value;
};

// Fills `out` (and returns true) unless the row is malformed.
bool Decode(std::string_view key, const StoredValue& stored, Decoded& out) {
    auto malformed = [&](const char* why) {
        Log::Warning(kLabel, ": \"", key, "\" is malformed (type \"", stored.type, "\": ", why,
                     "); ignoring it");
        return false;
    };
    const auto* integer = std::get_if<int64_t>(&stored.payload);
    if (stored.type == "int") {
        // The range is checked before the cast: 3000000000 tagged "int" is dropped here, where the
        // cast alone would turn it into -1294967296.
        if (!integer || *integer < std::numeric_limits<int32_t>::min() ||
            *integer > std::numeric_limits<int32_t>::max())
            return malformed("not a 32-bit integer");
        out.type = PrefValueType::Int;
        out.value = static_cast<int32_t>(*integer);
        return true;
    }
    if (stored.type == "float") {
        // Stored as its 32-bit pattern so every float, NaN included, comes back exactly.
        if (!integer || *integer < 0 || *integer > std::numeric_limits<uint32_t>::max())
            return malformed("not a 32-bit pattern");
        out.type = PrefValueType::Float;
        out.value = std::bit_cast<float>(static_cast<uint32_t>(*integer));
        return true;
    }
    if (stored.type == "text") {
        const auto* text = std::get_if<std::string>(&stored.payload);
        if (!text) return malformed("not a text");
        out.type = PrefValueType::Text;
        out.value = *text;
        return true;
    }
    return malformed("unknown type");
}

template <typename T>
std::optional<T> Find(const KeyValueDatabase& db, std::string_view key, PrefValueType asked) {
    const auto stored = db.Get(key);
    if (!stored) return std::nullopt;
    Decoded decoded;
    if (!Decode(key, *stored, decoded)) return std::nullopt;
    if (decoded.type != asked) {
        Log::Warning(kLabel, ": \"", key, "\" holds a ", PrefValueTypeName(decoded.type), ", not a ",
                     PrefValueTypeName(asked), "; using the default");
        return std::nullopt;
    }
    // std::get throws if T is not the alternative Decode fills for `asked`, so callers must pair
    // int32_t with Int, float with Float and std::string with Text.
    return std::get<T>(std::move(decoded.value));
}

}  // namespace

// Decode and the setters spell the stored tags as literals of their own, so a renamed type has to
// change in all three places.
std::string_view PrefValueTypeName(PrefValueType type) {
    switch (type) {
        case PrefValueType::Int:
            return "int";
        case PrefValueType::Float:
            return "float";
        case PrefValueType::Text:
            return "text";
    }
    return "?";
}

Preferences::Preferences() : db_(std::make_unique<KeyValueDatabase>(Config())) {}
Preferences::Preferences(const std::string& path) : db_(std::make_unique<KeyValueDatabase>(path, Config())) {}
// Defaulted here because unique_ptr needs the complete KeyValueDatabase to delete it, and the
// header only declares that class.
Preferences::~Preferences() = default;

bool Preferences::IsOpen() const {
    return db_->Access() != StoreAccess::Closed;
}
bool Preferences::IsWritable() const {
    return db_->Access() == StoreAccess::ReadWrite;
}
const std::string& Preferences::Path() const {
    return db_->Path();
}
const std::optional<std::string>& Preferences::MovedAsideTo() const {
    return db_->MovedAsideTo();
}

// The row is not decoded, so true does not promise a usable value: for a malformed row TypeOf
// gives nothing and the getters fall back.
bool Preferences::HasKey(std::string_view key) const {
    return db_->Has(key);
}

std::optional<PrefValueType> Preferences::TypeOf(std::string_view key) const {
    const auto stored = db_->Get(key);
    if (!stored) return std::nullopt;
    Decoded decoded;
    if (!Decode(key, *stored, decoded)) return std::nullopt;
    return decoded.type;
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
    return Find<int32_t>(*db_, key, PrefValueType::Int).value_or(fallback);
}
float Preferences::GetFloat(std::string_view key, float fallback) const {
    return Find<float>(*db_, key, PrefValueType::Float).value_or(fallback);
}
std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto v = Find<std::string>(*db_, key, PrefValueType::Text);
    // A stored empty text counts as a value and is returned; the fallback is copied only when Find
    // gives nothing.
    return v ? std::move(*v) : std::string(fallback);
}

bool Preferences::SetInt(std::string_view key, int32_t value) {
    return db_->Put(key, "int", int64_t{value});
}
bool Preferences::SetFloat(std::string_view key, float value) {
    // Passing through uint32_t keeps the stored integer from being negative, which Decode would
    // reject: -0.0f is stored as 2147483648.
    return db_->Put(key, "float", static_cast<int64_t>(std::bit_cast<uint32_t>(value)));
}
bool Preferences::SetString(std::string_view key, std::string_view value) {
    return db_->Put(key, "text", value);
}

bool Preferences::DeleteKey(std::string_view key) {
    return db_->Delete(key);
}
bool Preferences::DeleteAll() {
    return db_->DeleteAll();
}

std::vector<PrefEntry> Preferences::Entries() const {
    std::vector<PrefEntry> out;
    // The loop keeps the returned vector alive, so its keys can be moved out, but only after
    // Decode has used the key for its warning.
    for (StoredEntry& entry : db_->Entries()) {
        Decoded decoded;
        if (Decode(entry.key, entry.value, decoded)) {
            out.push_back({std::move(entry.key), decoded.type, std::move(decoded.value)});
        }
    }
    return out;
}

}  // namespace sh
