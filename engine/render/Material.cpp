/*
 * Stores a material's named shader properties as short lists of name and value pairs, one for
 * numbers and one for colours. Setters replace the value under an existing name or append a new
 * pair, so a name occurs at most once in each list. The same name may exist in both lists
 * independently.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace sh {

namespace {
template <typename T>
auto Find(T& list, std::string_view name) {
    // A linear search by exact name. T is deduced as const from the getters, so one template
    // serves them and the setters.
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}
}  // namespace

void Material::SetFloat(std::string_view property, float value) {
    auto it = Find(floats_, property);
    if (it != floats_.end())
        it->second = value;
    else
        floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = Find(floats_, property);
    return it != floats_.end() ? it->second : fallback;
}

// Tells a stored value from an absent one, which GetFloat can't do when the value equals the
// fallback.
bool Material::HasFloat(std::string_view property) const {
    return Find(floats_, property) != floats_.end();
}

void Material::SetColor(std::string_view property, Color value) {
    auto it = Find(colors_, property);
    if (it != colors_.end())
        it->second = value;
    else
        colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    auto it = Find(colors_, property);
    return it != colors_.end() ? it->second : fallback;
}

bool Material::HasColor(std::string_view property) const {
    return Find(colors_, property) != colors_.end();
}

void Material::ClearProperties() {
    floats_.clear();
    colors_.clear();
}

}  // namespace sh
