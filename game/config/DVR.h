#pragma once
// The remote variable registry: one read-only property per key, named after the key without its
// type prefix. A read asks the service for the served value and falls back to the compiled
// default. It keeps nothing; the game reads the copies held by ABTest.

#include <cstdint>
#include <string>

#include "game/config/RemoteVariableList.h"

namespace sh::game {

class DVR {
public:
#define SH_DVR_PROPERTY(TYPE, NAME, FIELD, DEFAULT) static SH_RV_VALUE_TYPE_##TYPE NAME();
    SH_REMOTE_VARIABLES(SH_DVR_PROPERTY)
#undef SH_DVR_PROPERTY

    // "S_LEVELWISE_REWARDS": declared by the registry, not loaded by the settings.
    static std::string LEVELWISE_REWARDS();
};

}  // namespace sh::game
