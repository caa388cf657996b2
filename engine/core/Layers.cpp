/*
 * Maps the 32 layer slots to names and back, over one table that is built on first use with a few
 * names already filled in. Lookups scan from slot 0, so the lowest slot wins if two share a name.
 */
#include "engine/core/Layers.h"

#include <array>

namespace sh {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

namespace {
std::uint64_t g_version = 0;
}  // namespace

std::uint64_t Layers::Version() { return g_version; }

void Layers::Define(int index, std::string_view name) {
    // Counted even when the index is out of range and the table stays as it was.
    ++g_version;
    if (index >= 0 && index < kCount) Names()[index] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int index) { return index >= 0 && index < kCount ? Names()[index] : std::string(); }

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // With the starting names, "Water" and "UI" set bits 4 and 5, giving 0x30.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace sh
