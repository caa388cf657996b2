#pragma once
// The revive offer's arithmetic as plain code: how far the player got, the seconds a revive
// grants for that, and the texts and events the offer shows and sends.

#include <string>

namespace sh::game::revive {

// Seconds a revive grants by the share of the goal reached (the remote revive durations).
struct ReviveDurations {
    int upTo25 = 15;
    int upTo50 = 10;
    int upTo75 = 8;
    int above75 = 5;
};

// The share of the goal reached: power / required power; with stars on, scaled by the first
// star's percent (the first star is the goal then). A level that requires no power counts
// as reached.
float ProgressFraction(float totalPower, int powerRequired, bool starSystem, int firstStarPercent);

// The revive's seconds for a share (f <= 0.25, <= 0.5, <= 0.75, above).
int ReviveSeconds(float fraction, const ReviveDurations& d);

// "+15s"; the fuel variant shows the fuel icon after the number instead.
std::string ReviveValueText(int seconds, bool fuelVariant, const std::string& fuelIcon);
// "x2": the owned revives on the revive button.
std::string OwnedText(int owned);

// The whole percent (truncated) of the required power reached when the revive was taken.
int PercentBeforeRevive(float totalPower, int powerRequired);

// "Booster:Revive_Level:{n}_Attempt:{a}".
std::string ReviveTakenEvent(int visualLevel, int attempts);

}  // namespace sh::game::revive
