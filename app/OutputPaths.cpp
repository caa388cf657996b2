/*
 * Decides before a run whether its output files may be written. Each path is resolved to one
 * absolute spelling, then compared with the game's stores, the run's inputs and the outputs
 * already accepted, first by path and then by device and inode so that hard links are caught. Type
 * and permission checks follow, and the first failure is returned as the message. The files are
 * only inspected, never opened or created.
 */
#include "app/OutputPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/data/Preferences.h"
#include "engine/data/SaveFile.h"
#include "service/EntitlementStore.h"

namespace sh::app {

namespace fs = std::filesystem;

namespace {

// Every file the game keeps in the data directory starts with one of these names (SQLite's
// "-wal"/"-shm"/"-journal" companions, ".corrupt-..." copies, ".tmp" replacements, a new store
// being made under ".new").
constexpr std::array<std::string_view, 3> kStoreNames = {SaveFile::kFileName, Preferences::kFileName,
                                                         service::EntitlementStore::kFileName};

// weakly_canonical follows symlinks in the part that exists and tidies the rest, so an output
// still to be created can be compared too. Making the path absolute first gives relative and
// absolute spellings the same result.
fs::path Resolved(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path(path).lexically_normal() : p;
}

// A prefix match, so an unrelated file whose name merely begins like a store is refused as well.
bool OwnedName(const std::string& name) {
    for (std::string_view owned : kStoreNames)
        if (name.starts_with(owned)) return true;
    return false;
}

// False when either file is missing, so two names for files not yet created are told apart by path
// alone.
bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

bool IsStoreFile(const std::string& path, const std::string& dataDir) {
    const fs::path p = Resolved(path);
    const fs::path dir = Resolved(dataDir);
    // Needs no file on disk: a store name is protected before the game first creates it.
    if (p.parent_path() == dir && OwnedName(p.filename().string())) return true;
    // A hard link (or a bind of some other name) to one of the store files is the same file.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (OwnedName(entry.path().filename().string()) && SameFile(p, entry.path())) return true;
    }
    return false;
}

std::optional<std::string> CheckOutputPaths(const Options& options) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--events", &options.eventsFile},         {"--dump-state", &options.dumpState},
        {"--dump-save", &options.dumpSave},        {"--dump-settings", &options.dumpSettings},
        {"--screenshot", &options.screenshot},
    };
    // Inputs are read first, but an output on one of them would still destroy it for the next run.
    std::map<fs::path, const char*> inputs;
    if (!options.script.empty()) inputs.emplace(Resolved(options.script), "--script");
    if (!options.serviceConfig.empty()) inputs.emplace(Resolved(options.serviceConfig), "--service-config");
    std::map<fs::path, const char*> seen;
    for (const auto& [flag, value] : outputs) {
        const std::string& path = *value;
        if (path.empty()) continue;
        const std::string named = std::string(flag) + " " + path;
        if (IsStoreFile(path, options.dataDir))
            return named + ": that is one of the game's own files in the data directory; refusing to overwrite it";
        const fs::path resolved = Resolved(path);
        for (const auto& [input, inputFlag] : inputs)
            if (input == resolved || SameFile(input, resolved))
                return named + ": that is the " + inputFlag + " input; refusing to overwrite it";
        // emplace keeps the earlier entry on a clash, so it->second is the flag that claimed the
        // path first. With "--events a.json --dump-state ./a.json" the second insert fails and
        // both flags are named.
        if (auto [it, fresh] = seen.emplace(resolved, flag); !fresh)
            return std::string(it->second) + " and " + flag + " both name " + path + "; give each its own file";
        // The current path is already in the map and must be skipped, or it would match itself.
        for (const auto& [other, otherFlag] : seen)
            if (other != resolved && SameFile(other, resolved))
                return std::string(otherFlag) + " and " + flag + " name the same file " + path;
        std::error_code ec;
        const auto status = fs::status(resolved, ec);
        if (fs::is_directory(status)) return named + ": that is a directory";
        if (fs::exists(status)) {
            if (!fs::is_regular_file(status)) return named + ": that is not a regular file";
            if (::access(resolved.c_str(), W_OK) != 0) return named + ": the file cannot be written";
            continue;
        }
        const fs::path parent = resolved.parent_path();
        // A bare name such as out.json was made absolute above, so its parent is the working
        // directory and not an empty path.
        if (!fs::is_directory(parent, ec)) return named + ": the folder " + parent.string() + " does not exist";
        if (::access(parent.c_str(), W_OK) != 0) return named + ": the folder " + parent.string() + " cannot be written";
    }
    return std::nullopt;
}

}  // namespace sh::app
