#pragma once
// Plays an input script: JSON Lines, one action per line, each at a game time.
//   {"at":1.0,"do":"touch","x":0.5,"y":0.6}     press at a normalised screen point (y down)
//   {"do":"drag","x":0.6,"y":0.6}               move the pressed pointer
//   {"do":"release"}
//   {"do":"joystick","x":-1,"y":0.5}            hold the joystick axes until changed
//   {"do":"tap","target":"Canvas/EndScreen/ClaimButton"}
//   {"do":"key","key":"R"}
//   {"do":"pause"} {"do":"resume"} {"do":"quit"}
// A line without "at" runs right after the line before it. Blank lines and lines
// starting with '#' are skipped.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sh::game {

struct ScriptAction {
    enum class Kind { Touch, Drag, Release, Joystick, Tap, Key, Pause, Resume, Quit };
    Kind kind = Kind::Touch;
    double at = 0;
    float x = 0, y = 0;
    std::string target;  // tap
    std::string key;     // key
    int line = 0;
};

class ScriptPlayer {
public:
    // What the actions act on; the app wires these to its input and game.
    struct Sink {
        std::function<void(float x, float y)> pointerDown, pointerMove;
        std::function<void()> pointerUp;
        std::function<void(float x, float y)> joystick;
        // Returns false (after logging why) when the target is missing or inactive.
        std::function<bool(const std::string& target)> tap;
        std::function<void(const std::string& key, bool down)> key;
        std::function<void(bool paused)> pause;
        std::function<void()> quit;
    };

    // nullopt and "line N: reason" in `error` for a malformed script.
    static std::optional<std::vector<ScriptAction>> Parse(std::string_view text, std::string& error);

    explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
    // Runs every action due at `gameTime`; keys pressed by the script are released on the
    // following call.
    void Update(double gameTime, const Sink& sink);
    bool Finished() const { return next_ >= actions_.size() && releaseKeys_.empty(); }
    // Taps whose target was missing.
    int FailedTaps() const { return failedTaps_; }

private:
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    std::vector<std::string> releaseKeys_;
    int failedTaps_ = 0;
};

}  // namespace sh::game
