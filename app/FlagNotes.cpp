/*
 * Compares the parsed options with the kind of run and collects one sentence for each combination
 * that leaves a flag without effect.
 */
#include "app/FlagNotes.h"

#include <sstream>

namespace sh::app {

namespace {
// Stream formatting drops trailing zeros, so 2.0 reads as 2 in a note.
std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}
}  // namespace

std::vector<std::string> IgnoredFlagNotes(const Options& o, bool fixedFrames) {
    std::vector<std::string> notes;
    notes.reserve(4);
    if (o.screenshotAtSet && o.screenshot.empty())
        notes.emplace_back("--screenshot-at is ignored without --screenshot");
    // Headless is tested first, so such a run gets this note and not also the one about a late
    // screenshot.
    if (!o.screenshot.empty() && o.headless)
        notes.emplace_back(
            "--screenshot is ignored with --headless (no renderer); run without --headless, with "
            "SDL_VIDEODRIVER=offscreen for no display");
    else if (!o.screenshot.empty() && o.seconds && o.screenshotAt > *o.seconds)
        notes.emplace_back("--screenshot-at " + Seconds(o.screenshotAt) + " is past --seconds " + Seconds(*o.seconds) +
                        "; the run ends before the screenshot");
    if (o.fpsSet && fixedFrames)
        notes.emplace_back("--fps is ignored: this run steps virtual time at 1/60 s per frame");
    return notes;
}

}  // namespace sh::app
