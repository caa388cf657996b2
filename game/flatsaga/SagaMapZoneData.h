#pragma once
// The flat saga map's scene content: a zone record per look a section can take (its colour,
// the colours of the sections before and after it, its decorations), the colour list the
// sections cycle through and the colour the last section blends into. Read from
// "flatsaga/zones" (content/flatsaga/zones.json); a missing or malformed file, or a bad
// entry, is logged and the built-in look is used in its place.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh::game {

struct SagaMapZoneData {
    Color sectionColor = Color::White();
    Color previousSectionColor = Color::White();
    Color nextSectionColor = Color::White();
    std::vector<std::string> bgItems;  // sprite names of tools/uiart's saga sheet
};

struct FlatSagaLook {
    std::vector<Color> sectionColors;
    std::vector<SagaMapZoneData> zoneData;
    Color lastSectionBlendColor = Color::White();
};

FlatSagaLook BuiltInFlatSagaLook();
// `where` names the text in log lines.
FlatSagaLook ParseFlatSagaLook(std::string_view text, std::string_view where);
FlatSagaLook LoadFlatSagaLook(std::string_view resourcePath = "flatsaga/zones");

}  // namespace sh::game
