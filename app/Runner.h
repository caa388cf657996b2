#pragma once
// Sets up the game from the options, runs the loop, writes the dumps at exit.

#include <memory>

#include "app/Options.h"

namespace sh::app {

// One run's state: the world, the window, the service... kept between frames.
struct Session;
struct SessionDeleter {
    void operator()(Session* s) const;
};
using SessionPtr = std::unique_ptr<Session, SessionDeleter>;

// How a windowed frame waits for its turn: sleeping to the --fps cap, or not at all
// because the host calls once per display frame (the browser).
enum class FramePacing { Sleep, Host };

// Sets everything up; null (with `status` 2) for unusable inputs or outputs, a data
// directory in use or no window.
SessionPtr StartRun(const Options& options, int& status);
// One turn of the loop; false once the run is over (quit, time limit, screenshot taken).
bool RunFrame(Session& session, FramePacing pacing);
// Delivers the quit, writes the dumps and tears the game down. Returns the exit status.
int FinishRun(Session& session);

// The whole run. Exit status: 0 for a normal end; 2 for unusable inputs or outputs, a missed
// script tap or a data directory in use; 3 when progress could not be saved.
int Run(const Options& options);

}  // namespace sh::app
