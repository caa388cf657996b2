#pragma once
// Moving a damaged store out of the way so a fresh one can be created without losing it.

#include <optional>
#include <string>

namespace sh {

// Renames `path` (and its "-wal", "-shm" and "-journal" companions, so a stale log is never
// replayed into the fresh file) to "<path>.corrupt-<UTC stamp>", e.g.
// "save.db.corrupt-20270101T090000Z", adding "-2", "-3"... if that name is taken.
// Returns the new name of the main file, or nothing when it could not be moved.
std::optional<std::string> MoveAsideCorruptFile(const std::string& path);

// "20270101T090000Z" for the given time.
std::string CompactUtcStamp(int64_t unixMs);

}  // namespace sh
