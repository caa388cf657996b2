#pragma once
// Reading a whole file safely: only regular files are read (a directory, pipe or device in
// the file's place is refused without blocking), a file over the size cap is refused, and no
// exception escapes. `why` gets a short reason for the log line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sh {

constexpr size_t kMaxReadBytes = size_t{256} << 20;

bool ReadRegularFile(const std::string& path, std::string& out, std::string* why = nullptr,
                     size_t maxBytes = kMaxReadBytes);
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string* why = nullptr,
                     size_t maxBytes = kMaxReadBytes);

}  // namespace sh
