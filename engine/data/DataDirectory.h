#pragma once
// Where an app keeps its files when the command line names no data directory.

#include <string>
#include <string_view>

namespace sh {

// $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app>, else ./<app>-data.
std::string DefaultDataDirectory(std::string_view appName);

// Creates the directory (and its parents) when missing; false, with a log line, when it cannot.
bool EnsureDataDirectory(const std::string& path);

}  // namespace sh
