/*
 * Keeps six on/off flags in step with one JSON record in the save. Setters go through Set(), which
 * saves on a change, while Load() and Reset() fill the fields through FromJson() and so write no
 * record.
 */
#include "game/powerups/PowerupStatus.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/SaveManager.h"

namespace sh::game {

namespace {
// Matched by index with `values` in ToJson() and `fields` in FromJson(); all three must keep the
// same order, or flags swap meaning.
constexpr const char* kNames[] = {"isTimerActive", "isMagnetActive", "isSpeedActive",
                                  "isTimerSuper",  "isMagnetSuper",  "isSpeedSuper"};
}  // namespace

std::string PowerupStatus::ToJson() const {
    const bool values[] = {timerActive_, magnetActive_, speedActive_, timerSuper_, magnetSuper_, speedSuper_};
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (size_t i = 0; i < std::size(kNames); ++i) j[kNames[i]] = values[i];
    return j.dump();
}

bool PowerupStatus::FromJson(std::string_view text) {
    bool* fields[] = {&timerActive_, &magnetActive_, &speedActive_, &timerSuper_, &magnetSuper_, &speedSuper_};
    for (bool* f : fields) *f = false;
    // With exceptions turned off, bad text gives a discarded value, which the object test below
    // rejects.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    for (size_t i = 0; i < std::size(kNames); ++i) {
        auto it = j.find(kNames[i]);
        if (it == j.end()) continue;
        if (!it->is_boolean()) {
            // Undoes members already read: a true isTimerActive followed by a numeric
            // isMagnetActive leaves everything off.
            for (bool* f : fields) *f = false;
            return false;
        }
        *fields[i] = it->get<bool>();
    }
    return true;
}

void PowerupStatus::Load() {
    const std::string text = SaveManager::LoadString(KEY, "");
    if (text.empty()) {
        FromJson("{}");
        return;
    }
    if (!FromJson(text)) {
        Log::Warning("power-ups: the saved \"", KEY, "\" is not a status record (", text.substr(0, 80),
                     "); no power-up is restored");
        SaveManager::DeleteKey(KEY);
    }
}

void PowerupStatus::Reset() {
    FromJson("{}");
    SaveManager::DeleteKey(KEY);
}

void PowerupStatus::Set(bool& field, bool value) {
    // An unchanged value costs no write to the save.
    if (field == value) return;
    field = value;
    Save();
}

void PowerupStatus::Save() const {
    SaveManager::SaveString(KEY, ToJson());
}

}  // namespace sh::game
