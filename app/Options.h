#pragma once
// The command line of the sinkhole executable: the QA interface. Keep flags stable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sh::app {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds;  // stop after this much game time
    std::optional<uint32_t> seed;
    std::string dataDir;            // empty: $XDG_DATA_HOME/sinkhole
    std::string serviceConfig;
    std::string eventsFile;
    std::string dumpSave;
    std::string dumpState;
    std::string dumpSettings;
    std::string script;
    bool autoplay = false;
    bool flatSagaMap = false;       // the flat saga map's QA entry (its button on the start screen)
    std::optional<int> testLevel;
    std::string screenshot;
    double screenshotAt = 0;
    bool screenshotAtSet = false;
    int fps = 60;
    bool fpsSet = false;
    int windowWidth = 540, windowHeight = 1170;
    bool windowSet = false;
    bool offline = false;
    std::string clockStart;  // ISO 8601 UTC
    std::string contentDir;  // empty: the built-in content tree
};

// Parses argv; on a bad flag or value returns nullopt and writes the reason to `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();
// The default data directory: $XDG_DATA_HOME/sinkhole, else $HOME/.local/share/sinkhole.
std::string DefaultDataDir();

}  // namespace sh::app
