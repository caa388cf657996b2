#pragma once
// The files a run writes (--events, --dump-*, --screenshot) are checked before the run starts:
// none may be one of the game's own files in the data directory (the save file, preferences,
// purchases and their companions) or an input of the run, no two may name the same file, and
// each must be writable.

#include <optional>
#include <string>

#include "app/Options.h"

namespace sh::app {

// The first problem found, as one line for stderr; nullopt when every output is fine.
std::optional<std::string> CheckOutputPaths(const Options& options);

// True when `path` (after symlinks) is one of the files the game keeps in `dataDir`.
bool IsStoreFile(const std::string& path, const std::string& dataDir);

}  // namespace sh::app
