/*
 * Picks a per-user data directory from the environment and creates it on request.
 */
#include "engine/data/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace sh {

std::string DefaultDataDirectory(std::string_view appName) {
    namespace fs = std::filesystem;
    const std::string app(appName);
    // An empty or relative value is passed over as if unset, and HOME is tried next under the same
    // rule.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return (fs::path(xdg) / app).string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return (fs::path(home) / ".local" / "share" / app).string();
    }
    return "./" + app + "-data";
}

bool EnsureDataDirectory(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::filesystem::create_directories(path, ec);
    // Asked again, since the path must end up as a directory whatever create_directories reported.
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Log::Error("data directory ", path, " cannot be created: ", ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

}  // namespace sh
