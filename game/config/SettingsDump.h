#pragma once
// The --dump-settings writer: every ABTest field with its effective value, as one JSON object
// with the members sorted by name.

#include <string>

#include "game/config/ABTest.h"

namespace sh::game {

std::string SettingsToJson(const ABTestValues& settings);
// Logs an error and returns false when the file cannot be written.
bool WriteSettingsDump(const ABTestValues& settings, const std::string& path);
// The effective settings: ABTest::instance's fields, or, before it exists, what it would load now.
bool WriteCurrentSettingsDump(const std::string& path);

}  // namespace sh::game
