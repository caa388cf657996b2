#pragma once
// The JSON side of served values, for the service's own readers.

#include <nlohmann/json.hpp>

#include "service/RemoteValues.h"

namespace sh::service {

RemoteValues ReadRemoteVariables(const nlohmann::json& object, std::string_view where);

}  // namespace sh::service
