/*
 * Turns a text script into a list of timed actions and plays them into a Sink. Parse gives up at
 * the first bad line, so a caller gets either the complete list or an error. It also makes the
 * times non-decreasing, which lets Update walk the list with the single index next_. Update is
 * meant to run once per frame: it first releases the keys pressed by the previous call, then runs
 * what is due, stopping after the first action that is not a joystick change.
 */
#include "game/qa/ScriptPlayer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sh::game {

namespace {
using Kind = ScriptAction::Kind;

// The match is exact, including case; an unknown word gives nullopt, which Parse reports with the
// line number.
std::optional<Kind> KindOf(const std::string& s) {
    static const std::pair<const char*, Kind> kinds[] = {
        {"touch", Kind::Touch}, {"drag", Kind::Drag},   {"release", Kind::Release},
        {"joystick", Kind::Joystick}, {"tap", Kind::Tap}, {"key", Kind::Key},
        {"pause", Kind::Pause}, {"resume", Kind::Resume}, {"quit", Kind::Quit}};
    for (auto& [name, k] : kinds)
        if (s == name) return k;
    return std::nullopt;
}

// Writes out only on success and why only on failure. Both bounds are inclusive.
bool Number(const nlohmann::json& j, const char* member, float lo, float hi, float& out, std::string& why) {
    auto it = j.find(member);
    if (it == j.end() || !it->is_number()) {
        why = std::string("\"") + member + "\" must be a number";
        return false;
    }
    double v = it->get<double>();
    // Phrased as a negated range test so that a NaN, for which both comparisons are false, is
    // rejected too.
    if (!(v >= lo && v <= hi)) {
        why = std::string("\"") + member + "\" must lie in " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}
}  // namespace

std::optional<std::vector<ScriptAction>> ScriptPlayer::Parse(std::string_view text, std::string& error) {
    std::vector<ScriptAction> out;
    double lastAt = 0;
    int lineNo = 0;
    size_t pos = 0;
    // The last line may lack a newline: for "a\nb", pos goes 0, 2, then 4, which is past the size
    // of 3 and ends the loop. Empty text passes once as a blank line and gives an empty list, not
    // an error.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        // Counting '\r' as blank lets scripts with Windows line endings have empty lines.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        // The false argument turns exceptions off, so bad syntax comes back as a discarded value
        // and is reported like any other error.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        auto doIt = j.find("do");
        if (doIt == j.end() || !doIt->is_string()) return fail("missing \"do\"");
        auto kind = KindOf(doIt->get<std::string>());
        if (!kind) return fail("unknown action \"" + doIt->get<std::string>() + "\"");
        ScriptAction a;
        a.kind = *kind;
        a.line = lineNo;
        if (auto at = j.find("at"); at != j.end()) {
            if (!at->is_number() || at->get<double>() < 0) return fail("\"at\" must be a time >= 0");
            // Time never runs backwards: after a line at 2.0, a line with "at" 1.0 is also given
            // 2.0. Lines before the first "at" run at 0.
            a.at = std::max(lastAt, at->get<double>());
        } else {
            a.at = lastAt;
        }
        lastAt = a.at;
        std::string why;
        switch (a.kind) {
            case Kind::Touch:
            case Kind::Drag:
                if (!Number(j, "x", 0, 1, a.x, why) || !Number(j, "y", 0, 1, a.y, why)) return fail(why);
                break;
            case Kind::Joystick:
                // Axes run from -1 to 1, unlike the 0 to 1 of screen points above.
                if (!Number(j, "x", -1, 1, a.x, why) || !Number(j, "y", -1, 1, a.y, why)) return fail(why);
                break;
            case Kind::Tap: {
                auto t = j.find("target");
                if (t == j.end() || !t->is_string() || t->get<std::string>().empty())
                    return fail("\"tap\" needs a \"target\" path");
                a.target = t->get<std::string>();
                break;
            }
            case Kind::Key: {
                auto k = j.find("key");
                if (k == j.end() || !k->is_string() || k->get<std::string>().empty()) return fail("\"key\" needs a \"key\"");
                a.key = k->get<std::string>();
                break;
            }
            // Release, pause, resume and quit carry no further members.
            default: break;
        }
        out.push_back(std::move(a));
    }
    return out;
}

void ScriptPlayer::Update(double gameTime, const Sink& sink) {
    // Releasing before new actions run keeps a scripted key down from one call to the next, and
    // lets the same key be pressed again in this call.
    for (auto& k : releaseKeys_)
        if (sink.key) sink.key(k, false);
    releaseKeys_.clear();
    // Small tolerance: frame times accumulate 1/60 steps.
    while (next_ < actions_.size() && actions_[next_].at <= gameTime + 1e-9) {
        // The index moves on before the action runs. Touch, drag and release all at 1.0 therefore
        // take three calls, while joystick changes in between use up none.
        const ScriptAction& a = actions_[next_++];
        switch (a.kind) {
            case Kind::Touch: if (sink.pointerDown) sink.pointerDown(a.x, a.y); break;
            case Kind::Drag: if (sink.pointerMove) sink.pointerMove(a.x, a.y); break;
            case Kind::Release: if (sink.pointerUp) sink.pointerUp(); break;
            case Kind::Joystick: if (sink.joystick) sink.joystick(a.x, a.y); break;
            case Kind::Tap:
                // A sink without a tap handler counts as a failed tap as well; the script carries
                // on either way.
                if (!sink.tap || !sink.tap(a.target)) {
                    ++failedTaps_;
                    Log::Error("script line ", a.line, ": no active element \"", a.target, "\" to tap");
                }
                break;
            case Kind::Key:
                if (sink.key) sink.key(a.key, true);
                // Finished stays false until this key has been released, so the player needs one
                // more Update after a final key press.
                releaseKeys_.push_back(a.key);
                break;
            case Kind::Pause: if (sink.pause) sink.pause(true); break;
            case Kind::Resume: if (sink.pause) sink.pause(false); break;
            case Kind::Quit: if (sink.quit) sink.quit(); break;
        }
        // One tap, key or pointer change per frame, so each is seen by the game.
        if (a.kind != Kind::Joystick) break;
    }
}

}  // namespace sh::game
