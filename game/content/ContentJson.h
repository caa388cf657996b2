#pragma once
// Reading helpers for the content loaders (only .cpp files include this: it pulls in the
// JSON library). Required values throw BadEntry, so a loader can skip the entry and name
// it; optional values with a bad type log a warning and keep their fallback.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh::game::content_json {

using Json = nlohmann::json;

struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses `text`; on failure logs "<what>: not valid JSON (...)" and returns null.
std::optional<Json> Parse(const std::string& text, std::string_view what);

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
std::optional<Color> ToColor(const Json& j);

float RequireFloat(const Json& j, const char* key);
int RequireInt(const Json& j, const char* key);
// [x, z] or [x, y, z]; `y` fills in a missing height.
Vec3 RequireGroundPoint(const Json& j, const char* key, float y = 0.0f);
Vec2 RequireVec2(const Json& j, const char* key);
std::vector<Vec2> RequirePoints(const Json& j, const char* key, size_t minCount);

float OptFloat(const Json& j, const char* key, float fallback, std::string_view ctx);
int OptInt(const Json& j, const char* key, int fallback, std::string_view ctx);
bool OptBool(const Json& j, const char* key, bool fallback, std::string_view ctx);
std::string OptString(const Json& j, const char* key, std::string fallback, std::string_view ctx);
// A number (uniform) is accepted when `allowScalar`.
Vec3 OptVec3(const Json& j, const char* key, Vec3 fallback, std::string_view ctx, bool allowScalar = false);
Color OptColor(const Json& j, const char* key, Color fallback, std::string_view ctx);
std::optional<Color> OptColorOrNone(const Json& j, const char* key, std::string_view ctx);
std::vector<int> OptIntList(const Json& j, const char* key, std::vector<int> fallback, std::string_view ctx);
std::vector<float> OptFloatList(const Json& j, const char* key, std::vector<float> fallback,
                                std::string_view ctx);

}  // namespace sh::game::content_json
