#pragma once
// The 32 named object layers, shared by physics masks, cameras and the UI raycaster.

#include <cstdint>
#include <string>
#include <string_view>

namespace sh {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;

    // Gives layer `index` a name; later definitions replace earlier ones.
    static void Define(int index, std::string_view name);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int index);
    // Grows with every definition, so a copy of the names is known to be current.
    static std::uint64_t Version();
    // Bit mask of the named layers; unknown names are ignored.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace sh
