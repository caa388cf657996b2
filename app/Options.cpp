/*
 * Turns the argument list into an Options value in one left-to-right pass. Each flag either sets a
 * boolean or takes the argument after it, and numbers are parsed whole and range-checked before
 * they are stored. The first problem ends the pass with a message in the caller's error string and
 * no options. A repeated flag overwrites its earlier value, and the data directory is filled in
 * last, once it is known whether one was given.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sh::app {

namespace {
// Succeeds only when strtod consumes the whole string: "2.5" passes, while "2.5s" leaves end on
// the s and fails. Except for an empty string, out is written even on failure, so callers test the
// result before they use it.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // inf, nan and values past the double range ("1e309") are not numbers of seconds.
    return end && *end == '\0' && std::isfinite(out);
}
// Too large a number does not fail here: strtoll returns the largest long long, and the upper
// bound each caller checks then rejects it. Base 10 means "0x10" stops at the x and is refused.
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}
}  // namespace

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset, otherwise the path would become /sinkhole
    // at the root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sinkhole";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sinkhole";
    // Relative, so it lands in the working directory.
    return ".sinkhole-data";
}

// The window size and frame cap quoted here repeat the defaults in Options by hand, so the two
// have to change together.
std::string HelpText() {
    return R"(sinkhole - steer the hole, swallow the weapons, beat the boss.

Usage: sinkhole [flags]

Playing:
  --window WxH             window size in pixels (default 540x1170)
  --fps N                  frame cap in the window (default 60)
  --data-dir DIR           save file and preferences (default $XDG_DATA_HOME/sinkhole)
  --offline                report no network connection

QA and testing:
  --headless               no window, GL or sound device; virtual time at 1/60 s per frame
  --seconds N              stop after N seconds of game time
  --seed N                 seed for all randomness
  --service-config FILE    local ads-and-analytics service configuration (JSON)
  --events FILE            write the service journal (JSON Lines)
  --dump-save FILE         at exit, every save-file and preference key with type and value (JSON)
  --dump-state FILE        at exit, a JSON snapshot of the running game
  --dump-settings FILE     at exit, every test-settings field with its effective value (JSON)
  --script FILE            input script (JSON Lines, one action per line)
  --autoplay               a bot plays: steers the hole and presses through screens
  --flat-saga-map          the flat saga map: its MAP button on the start screen, and the stars
                           of the last play flying into its lock on the next start screen
  --test-level N           play level index N (development override)
  --screenshot FILE        write a PNG of the frame at --screenshot-at
  --screenshot-at T        game time of the screenshot, in seconds (default 0)
  --clock-start ISO        pin the UTC clock, e.g. 2027-01-01T09:00:00Z (headless default)
  --content DIR            content folder (default: the game's own)
  --help                   this text

Exit status: 0 for a normal end; 2 for bad flags, unreadable inputs, unwritable or clashing
outputs, a missed script tap, or a data directory in use by another copy; 3 when progress
could not be saved.
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advancing i skips the value, so the loop does not read it as a flag. Whatever follows is
        // taken as it stands: in "--script --headless" the script path becomes "--headless" and
        // the run is not headless.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--flat-saga-map") o.flatSagaMap = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--seconds") {
            double d;
            if (!value(v)) return std::nullopt;
            // The comma operator stores the message first and then yields nullopt as the returned
            // value. The other checks below use the same form.
            if (!ParseDouble(v, d) || d <= 0) return error = "--seconds wants a finite number of seconds > 0, got \"" + v + "\"", std::nullopt;
            o.seconds = d;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return std::nullopt;
            // The range is checked in 64 bits before the cast; 4294967296 cast directly would wrap
            // to seed 0.
            if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFLL) return error = "--seed wants an integer 0..4294967295, got \"" + v + "\"", std::nullopt;
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--test-level") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0 || n > 100000) return error = "--test-level wants a level index >= 0, got \"" + v + "\"", std::nullopt;
            o.testLevel = static_cast<int>(n);
        } else if (a == "--fps") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 1 || n > 1000) return error = "--fps wants 1..1000, got \"" + v + "\"", std::nullopt;
            o.fps = static_cast<int>(n);
            // Kept apart from fps so that an explicit 60 can be told from the default 60.
            o.fpsSet = true;
        } else if (a == "--screenshot-at") {
            double d;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, d) || d < 0) return error = "--screenshot-at wants seconds >= 0, got \"" + v + "\"", std::nullopt;
            o.screenshotAt = d;
            o.screenshotAtSet = true;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            int w = 0, h = 0;
            char x = 0, extra = 0;
            std::istringstream in(v);
            // Reading one more character must fail, which refuses trailing text such as
            // "540x1170p".
            if (!(in >> w >> x >> h) || x != 'x' || (in >> extra) || w < 100 || h < 100 || w > 8192 || h > 8192)
                return error = "--window wants WIDTHxHEIGHT (100..8192), got \"" + v + "\"", std::nullopt;
            o.windowWidth = w;
            o.windowHeight = h;
            o.windowSet = true;
        } else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--service-config") { if (!value(o.serviceConfig)) return std::nullopt; }
        else if (a == "--events") { if (!value(o.eventsFile)) return std::nullopt; }
        else if (a == "--dump-save") { if (!value(o.dumpSave)) return std::nullopt; }
        else if (a == "--dump-state") { if (!value(o.dumpState)) return std::nullopt; }
        else if (a == "--dump-settings") { if (!value(o.dumpSettings)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--clock-start") { if (!value(o.clockStart)) return std::nullopt; }
        else if (a == "--content") { if (!value(o.contentDir)) return std::nullopt; }
        else {
            error = "unknown flag \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return o;
}

}  // namespace sh::app
