#pragma once
// Screenshots: RGBA8 pixels (rows top first) to a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace sh {

// False (with a logged error) when the size is bad, the buffer too small or the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// For tests and tools: reads an 8-bit RGBA or RGB PNG back (RGB gains opaque alpha).
// Larger images (by their header) are refused before any pixel memory is allocated.
constexpr unsigned kMaxPngSide = 8192;
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
// The size from the header alone, with the same checks; no pixels are decoded.
bool ReadPngSize(const std::string& path, int& width, int& height);

}  // namespace sh
