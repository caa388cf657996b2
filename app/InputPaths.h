#pragma once
// The files and folders a run reads, checked before it starts: an input that is missing, a
// directory or a pipe ends the run with exit status 2 and one line naming it.

#include <optional>
#include <string>

#include "app/Options.h"

namespace sh::app {

// The first problem found, as one line for stderr; nullopt when every input is usable.
std::optional<std::string> CheckInputPaths(const Options& options);

// Reads a whole input file; false with the reason in `why`.
bool ReadInputFile(const std::string& path, std::string& out, std::string& why);

}  // namespace sh::app
