#pragma once
// Sets up the game from the options, runs the loop, writes the dumps at exit.

#include "app/Options.h"

namespace sh::app {

// Exit status: 0 for a normal end; 2 for unusable inputs or outputs, a missed script tap or a
// data directory in use; 3 when progress could not be saved.
int Run(const Options& options);

}  // namespace sh::app
