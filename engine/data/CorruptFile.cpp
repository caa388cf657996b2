/*
 * Renames a damaged store and then its companions to a time-stamped name that is still free, and
 * hands that name back to the caller.
 */
#include "engine/data/CorruptFile.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/time/UtcClock.h"

namespace sh {

namespace fs = std::filesystem;

std::string CompactUtcStamp(int64_t unixMs) {
    // "2027-01-01T09:00:00.000Z" -> "20270101T090000Z"
    const std::string iso = UtcClock::FormatIso8601(unixMs);
    std::string out;
    for (char c : iso) {
        // Stopping at the dot drops the milliseconds and the final Z with them, so the Z is put
        // back at the end.
        if (c == '.') break;
        if (c != '-' && c != ':') out += c;
    }
    return out + "Z";
}

std::optional<std::string> MoveAsideCorruptFile(const std::string& path) {
    const std::string base = path + ".corrupt-" + CompactUtcStamp(UtcClock::NowMs());
    std::string target = base;
    std::error_code ec;
    // The counter starts at 2, so a second move within the same second ends in "Z-2".
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    // The main file goes first: if this fails, the companions are still in place beside it.
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("could not move damaged file ", path, " aside: ", ec.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string companion = path + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, target + suffix, ec);
        if (ec) {
            // A companion left behind could be replayed into the fresh store: remove it.
            Log::Error("could not move ", companion, " aside (", ec.message(), "); removing it");
            fs::remove(companion, ec);
        }
    }
    return target;
}

}  // namespace sh
