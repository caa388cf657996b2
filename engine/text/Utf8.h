#pragma once
// UTF-8 to code points. Invalid sequences become U+FFFD so a bad string still lays out.

#include <string>
#include <string_view>

namespace sh {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes `text`; sets `*hadErrors` when some bytes were not valid UTF-8.
std::u32string DecodeUtf8(std::string_view text, bool* hadErrors = nullptr);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace sh
