/*
 * Reads typed values out of parsed JSON on a shared set of helpers: Member finds a key, then a
 * converter such as Float, Int or ToColor checks the value and gives none if it is bad. What
 * happens next depends on the family. Require functions throw BadEntry for a missing or malformed
 * value, so their callers must be ready to catch it. Opt functions return the fallback, or none,
 * silently for a missing key and with a warning for a wrong type.
 */
#include "game/content/ContentJson.h"

#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace sh::game::content_json {

namespace {

// Treats a key set to null like a missing one, and a value that isn't an object as having no keys.
// The pointer refers into j, so it must not outlive j.
const Json* Member(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void Fail(const char* key, const char* what) {
    throw BadEntry(std::string("'") + key + "' " + what);
}

void WarnType(std::string_view ctx, const char* key, const char* expected) {
    Log::Warning(ctx, ": '", key, "' must be ", expected, "; using the default");
}

std::optional<float> Float(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

std::optional<int> Int(const Json& j) {
    // Unsigned goes first because is_number_integer is true for unsigned values too; read as
    // int64_t, 18446744073709551615 would wrap to -1 and pass the range test.
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
        return std::nullopt;
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        // A number written as 3.0 counts as 3, while 3.5 is refused. The limit of 2e9 lies below
        // the int maximum of 2147483647, so the cast can't overflow; 2.1e9 is refused in this
        // form, though 2100000000 written as an integer passes.
        if (v == std::floor(v) && std::fabs(v) < 2e9) return static_cast<int>(v);
    }
    return std::nullopt;
}

std::optional<Vec3> Vec3Of(const Json& j, bool allowScalar) {
    if (allowScalar) {
        if (auto f = Float(j)) return Vec3{*f, *f, *f};
    }
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    auto x = Float(j[0]), y = Float(j[1]), z = Float(j[2]);
    if (!x || !y || !z) return std::nullopt;
    return Vec3{*x, *y, *z};
}

}  // namespace

std::optional<Json> Parse(const std::string& text, std::string_view what) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        Log::Error(what, ": not valid JSON (", e.what(), ")");
        return std::nullopt;
    }
}

std::optional<Color> ToColor(const Json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Seven characters are a hash and six digits, nine are a hash and eight; the length alone
        // decides the flag passed to Color::Hex. Eight hex digits fit in 32 bits, so the cast
        // below loses nothing.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        char* end = nullptr;
        const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
        // strtoul stops at the first character that isn't a hex digit, so #A0B1G2 leaves end at G
        // and is refused.
        if (*end != '\0') return std::nullopt;
        return Color::Hex(static_cast<uint32_t>(v), s.size() == 9);
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            auto f = Float(j[i]);
            // Components are fractions from 0 to 1, so 255 is refused. With three entries the
            // fourth component keeps its initial 1.
            if (!f || *f < 0 || *f > 1) return std::nullopt;
            c[i] = *f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

float RequireFloat(const Json& j, const char* key) {
    const Json* m = Member(j, key);
    if (!m) Fail(key, "is missing");
    auto f = Float(*m);
    if (!f) Fail(key, "must be a number");
    return *f;
}

int RequireInt(const Json& j, const char* key) {
    const Json* m = Member(j, key);
    if (!m) Fail(key, "is missing");
    auto i = Int(*m);
    if (!i) Fail(key, "must be a whole number");
    return *i;
}

Vec3 RequireGroundPoint(const Json& j, const char* key, float y) {
    const Json* m = Member(j, key);
    if (!m) Fail(key, "is missing");
    // [3, 4] with y = 0.5 gives (3, 0.5, 4), while [3, 1, 4] carries its own height and ignores y.
    // A pair that isn't numeric falls through to Vec3Of, which refuses it for its size, and so
    // reaches Fail.
    if (m->is_array() && m->size() == 2) {
        auto x = Float((*m)[0]), z = Float((*m)[1]);
        if (x && z) return {*x, y, *z};
    }
    if (auto v = Vec3Of(*m, false)) return *v;
    Fail(key, "must be [x, z] or [x, y, z]");
}

Vec2 RequireVec2(const Json& j, const char* key) {
    const Json* m = Member(j, key);
    if (!m) Fail(key, "is missing");
    if (m->is_array() && m->size() == 2) {
        auto x = Float((*m)[0]), y = Float((*m)[1]);
        if (x && y) return {*x, *y};
    }
    Fail(key, "must be [x, y]");
}

std::vector<Vec2> RequirePoints(const Json& j, const char* key, size_t minCount) {
    const Json* m = Member(j, key);
    if (!m) Fail(key, "is missing");
    // A minCount of 0 lets an empty list through. Past this check, one bad point still rejects the
    // whole list.
    if (!m->is_array() || m->size() < minCount) Fail(key, "needs more points");
    std::vector<Vec2> out;
    for (const Json& p : *m) {
        if (!p.is_array() || p.size() != 2) Fail(key, "must hold [x, y] points");
        auto x = Float(p[0]), y = Float(p[1]);
        if (!x || !y) Fail(key, "must hold [x, y] points");
        out.push_back({*x, *y});
    }
    return out;
}

float OptFloat(const Json& j, const char* key, float fallback, std::string_view ctx) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (auto f = Float(*m)) return *f;
    WarnType(ctx, key, "a number");
    return fallback;
}

int OptInt(const Json& j, const char* key, int fallback, std::string_view ctx) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (auto i = Int(*m)) return *i;
    WarnType(ctx, key, "a whole number");
    return fallback;
}

bool OptBool(const Json& j, const char* key, bool fallback, std::string_view ctx) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    // Strict: 0, 1 and the text "true" count as wrong types and give the fallback.
    if (m->is_boolean()) return m->get<bool>();
    WarnType(ctx, key, "true or false");
    return fallback;
}

std::string OptString(const Json& j, const char* key, std::string fallback, std::string_view ctx) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (m->is_string()) return m->get<std::string>();
    WarnType(ctx, key, "a text");
    return fallback;
}

Vec3 OptVec3(const Json& j, const char* key, Vec3 fallback, std::string_view ctx, bool allowScalar) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (auto v = Vec3Of(*m, allowScalar)) return *v;
    WarnType(ctx, key, allowScalar ? "a number or [x, y, z]" : "[x, y, z]");
    return fallback;
}

Color OptColor(const Json& j, const char* key, Color fallback, std::string_view ctx) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (auto c = ToColor(*m)) return *c;
    WarnType(ctx, key, "a colour like \"#A0B1C2\"");
    return fallback;
}

// None can mean absent or malformed; the warning is what tells them apart.
std::optional<Color> OptColorOrNone(const Json& j, const char* key, std::string_view ctx) {
    const Json* m = Member(j, key);
    if (!m) return std::nullopt;
    if (auto c = ToColor(*m)) return c;
    WarnType(ctx, key, "a colour like \"#A0B1C2\"");
    return std::nullopt;
}

// All or nothing: in [1, 2.5, 3] the 2.5 fails, so the fallback replaces the whole list and no
// shorter list with shifted positions gets out. An empty array is valid and gives an empty list,
// not the fallback.
std::vector<int> OptIntList(const Json& j, const char* key, std::vector<int> fallback, std::string_view ctx) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (m->is_array()) {
        std::vector<int> out;
        bool ok = true;
        for (const Json& e : *m) {
            auto i = Int(e);
            if (!i) {
                ok = false;
                break;
            }
            out.push_back(*i);
        }
        if (ok) return out;
    }
    WarnType(ctx, key, "a list of whole numbers");
    return fallback;
}

// Same rule as OptIntList, with fractions allowed: [0.5, 2] is taken as it is, [1, "a"] gives the
// fallback.
std::vector<float> OptFloatList(const Json& j, const char* key, std::vector<float> fallback,
                                std::string_view ctx) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (m->is_array()) {
        std::vector<float> out;
        bool ok = true;
        for (const Json& e : *m) {
            auto f = Float(e);
            if (!f) {
                ok = false;
                break;
            }
            out.push_back(*f);
        }
        if (ok) return out;
    }
    WarnType(ctx, key, "a list of numbers");
    return fallback;
}

}  // namespace sh::game::content_json
