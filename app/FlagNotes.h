#pragma once
// Flags that parse but do not apply to this run (a screenshot time with no screenshot, a
// frame cap on virtual time, ...): each gets one line on stderr so nothing is ignored silently.

#include <string>
#include <vector>

#include "app/Options.h"

namespace sh::app {

// `fixedFrames`: the run steps virtual time (headless, or the offscreen video driver).
std::vector<std::string> IgnoredFlagNotes(const Options& options, bool fixedFrames);

}  // namespace sh::app
