#pragma once
// Model parts from JSON (for loaders; pulls in the JSON library).

#include <string_view>

#include "game/content/ContentJson.h"
#include "game/content/ModelDesc.h"

namespace sh::game {

// Throws content_json::BadEntry for a part that cannot be built.
ModelPart ParseModelPart(const content_json::Json& j, std::string_view ctx);
// Parts of {"parts": [...]}; a broken part is skipped and logged with its index.
ModelDesc ParseModel(const content_json::Json& j, std::string_view ctx);

}  // namespace sh::game
