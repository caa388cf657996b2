#pragma once
// Sets up the game from the options, runs the loop, writes the dumps at exit.

#include "app/Options.h"

namespace sh::app {

// Exit status: 0 for a normal end, 2 for unreadable input files.
int Run(const Options& options);

}  // namespace sh::app
