#pragma once
// Which power-ups are on in the level being played, kept in the save file ("PowerupStatus",
// a JSON object of the fields by name) so a level restarted after the game was closed
// resumes with them. Every setter saves the record when its value changes; an empty or
// unreadable record means nothing is on.

#include <string>
#include <string_view>

namespace sh::game {

class PowerupStatus {
public:
    static constexpr const char* KEY = "PowerupStatus";

    bool isTimerActive() const { return timerActive_; }
    bool isMagnetActive() const { return magnetActive_; }
    bool isSpeedActive() const { return speedActive_; }
    bool isTimerSuper() const { return timerSuper_; }
    bool isMagnetSuper() const { return magnetSuper_; }
    bool isSpeedSuper() const { return speedSuper_; }
    void SetTimerActive(bool v) { Set(timerActive_, v); }
    void SetMagnetActive(bool v) { Set(magnetActive_, v); }
    void SetSpeedActive(bool v) { Set(speedActive_, v); }
    void SetTimerSuper(bool v) { Set(timerSuper_, v); }
    void SetMagnetSuper(bool v) { Set(magnetSuper_, v); }
    void SetSpeedSuper(bool v) { Set(speedSuper_, v); }

    // The record as saved, e.g. {"isTimerActive":false,...}.
    std::string ToJson() const;
    // Reads a saved record; a missing member is off. Text that is not such an object gives
    // false and leaves everything off.
    bool FromJson(std::string_view text);

    // Reads the saved record (empty: all off; unreadable: all off, with a log line and the
    // bad record cleared so it is not read again).
    void Load();
    // Everything off, and the saved record removed.
    void Reset();

private:
    void Set(bool& field, bool value);
    void Save() const;

    bool timerActive_ = false, magnetActive_ = false, speedActive_ = false;
    bool timerSuper_ = false, magnetSuper_ = false, speedSuper_ = false;
};

}  // namespace sh::game
