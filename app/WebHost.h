#pragma once
// The browser build's loop: the page's animation frames drive the same frame as the
// desktop loop, and the saved files are copied to IndexedDB after every write.

#include "app/Options.h"

namespace sh::app {

// Starts the run and hands the loop to the browser; returns at once (the page keeps the
// program alive). Non-zero when the run could not start.
int RunInBrowser(const Options& options);

}  // namespace sh::app
