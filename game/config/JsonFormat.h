#pragma once
// Deterministic JSON text for the files we write (settings dump, event journal): the same values
// always give the same bytes.

#include <string>
#include <string_view>

namespace sh::game {

// Appends `text` as a quoted JSON string; bytes that are not valid UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
// The shortest decimal form that reads back as the same float ("2", "0.1", "1e+10"); null when
// not finite.
std::string FormatJsonFloat(float value);
// Fixed decimals ("12.500"); null when not finite.
std::string FormatJsonFixed(double value, int decimals);

}  // namespace sh::game
