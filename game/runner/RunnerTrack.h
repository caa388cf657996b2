#pragma once
// The runner's track as data ("runner/track"): section length and start, the gate value
// sequence and its colours, the enemy groups and, per layout, which group stands at which
// share of the track.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh::game {

struct EnemyGroup {
    std::string name;
    std::vector<Vec2> members;  // x, z around the group's place
};

struct EnemySet {
    float maxPercent = 100;
    int group = -1;  // index into the groups; -1 for an unknown name
};

struct RunnerTrackData {
    float sectionLength = 40;
    float pathStart = 20;
    float startZ = 0;
    int defaultSections = 1;
    float width = 12;
    float gateStart = 1.1f, gateStep = 0.1f;
    int gatesPerSection = 2, defaultGates = 2;
    std::vector<Color> gateColors{Color::Hex(0x4AB8FF)};
    Color ground = Color::Hex(0xF4F1FA), edge = Color::Hex(0x5A4E8A), stripe = Color::Hex(0xE4DEF2);
    std::vector<EnemyGroup> groups;
    // Entry k for pattern index k + 1.
    std::vector<std::vector<EnemySet>> levelWiseEnemySets;
};

// A missing or broken file logs and yields a plain track without enemies.
RunnerTrackData LoadRunnerTrack(std::string_view resourcePath = "runner/track");
RunnerTrackData ParseRunnerTrack(const std::string& text, std::string_view what);

}  // namespace sh::game
