#include "game/wordhunt/WordHuntContent.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/economy/CurrencyManager.h"
#include "game/wordhunt/WordHuntRules.h"

namespace sh::game {

void BaseWordHuntRewardData::Claim(CurrencyManager* coins, CurrencyManager* gems) const {
    CurrencyManager* wallet = kind == Kind::Golds ? coins : gems;
    if (!wallet) {
        Log::Warning("word hunt: no ", kind == Kind::Golds ? "coin" : "gem", " wallet to pay \"", name, "\"");
        return;
    }
    if (rewardAmount > 0) wallet->SpawnCoins2D({0, 0, 0}, rewardAmount);
}

WordHuntContent BuiltInWordHuntContent() {
    WordHuntContent c;
    c.words = {"BOOM", "TANK", "BLAST", "NUKE"};
    c.letterGroupsSize = {4, 5};
    c.spawnLettersInRandomOrder = true;
    c.bestReward = {"DiamondsReward_10", BaseWordHuntRewardData::Kind::Diamonds, 10};
    c.rewards = {{"GoldsReward_500", BaseWordHuntRewardData::Kind::Golds, 500},
                 {"DiamondsReward_5", BaseWordHuntRewardData::Kind::Diamonds, 5}};
    return c;
}

namespace {

using nlohmann::json;

bool ReadReward(const json& j, BaseWordHuntRewardData& out, const std::string& where) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("kind") ||
        !j["kind"].is_string() || !j.contains("amount") || !j["amount"].is_number_integer()) {
        Log::Warning(where, " is not {\"name\", \"kind\", \"amount\"}; skipped");
        return false;
    }
    const std::string kind = j["kind"].get<std::string>();
    if (kind != "golds" && kind != "diamonds") {
        Log::Warning(where, ": kind \"", kind, "\" is not golds or diamonds; skipped");
        return false;
    }
    const int64_t amount = j["amount"].get<int64_t>();
    if (amount <= 0 || amount > 1'000'000) {
        Log::Warning(where, ": amount ", amount, " is not between 1 and 1000000; skipped");
        return false;
    }
    out.name = j["name"].get<std::string>();
    out.kind = kind == "golds" ? BaseWordHuntRewardData::Kind::Golds : BaseWordHuntRewardData::Kind::Diamonds;
    out.rewardAmount = static_cast<int>(amount);
    return true;
}

bool Flag(const json& j, const char* name, bool fallback, std::string_view what) {
    if (!j.contains(name)) return fallback;
    if (!j[name].is_boolean()) {
        Log::Warning(what, ": \"", name, "\" is not true or false; ", fallback ? "true" : "false", " is used");
        return fallback;
    }
    return j[name].get<bool>();
}

}  // namespace

WordHuntContent ParseWordHuntContent(std::string_view text, std::string_view what) {
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Error(what, " is not a JSON object; the built-in words and rewards are used");
        return BuiltInWordHuntContent();
    }
    const WordHuntContent builtIn = BuiltInWordHuntContent();
    WordHuntContent c;
    const std::string w(what);
    if (j.contains("words") && j["words"].is_array()) {
        for (size_t i = 0; i < j["words"].size(); ++i) {
            const json& e = j["words"][i];
            std::string word = e.is_string() ? e.get<std::string>() : std::string();
            const bool ok = !word.empty() && word.size() <= wordhunt::kMaxWordLength &&
                            std::all_of(word.begin(), word.end(), wordhunt::IsWordLetter);
            if (!ok) {
                Log::Warning(w, ": word ", i, " is not 1 to ", wordhunt::kMaxWordLength, " letters A to Z; skipped");
                continue;
            }
            c.words.push_back(std::move(word));
        }
    }
    if (j.contains("letterGroupsSize") && j["letterGroupsSize"].is_array()) {
        for (size_t i = 0; i < j["letterGroupsSize"].size(); ++i) {
            const json& e = j["letterGroupsSize"][i];
            if (!e.is_number_integer() || e.get<int64_t>() < 1 || e.get<int64_t>() > wordhunt::kMaxWordLength) {
                Log::Warning(w, ": letter group size ", i, " is not 1 to ", wordhunt::kMaxWordLength, "; skipped");
                continue;
            }
            c.letterGroupsSize.push_back(e.get<int>());
        }
    }
    c.wordsAreLettersGroup = Flag(j, "wordsAreLettersGroup", false, w);
    c.pickWordsInRandomOrder = Flag(j, "pickWordsInRandomOrder", false, w);
    c.spawnLettersInRandomOrder = Flag(j, "spawnLettersInRandomOrder", false, w);
    const bool usable = c.wordsAreLettersGroup ? !c.letterGroupsSize.empty() : !c.words.empty();
    if (!usable) {
        Log::Error(w, ": no usable ", c.wordsAreLettersGroup ? "letter group sizes" : "words",
                   "; the built-in ones are used");
        c.words = builtIn.words;
        c.letterGroupsSize = builtIn.letterGroupsSize;
    }
    if (!j.contains("bestReward") || !ReadReward(j["bestReward"], c.bestReward, w + ": the best reward"))
        c.bestReward = builtIn.bestReward;
    if (j.contains("rewards") && j["rewards"].is_array())
        for (size_t i = 0; i < j["rewards"].size(); ++i) {
            BaseWordHuntRewardData r;
            if (ReadReward(j["rewards"][i], r, w + ": reward " + std::to_string(i))) c.rewards.push_back(r);
        }
    if (c.rewards.empty()) {
        Log::Error(w, ": no usable rewards; the built-in ones are used");
        c.rewards = builtIn.rewards;
    }
    return c;
}

WordHuntContent LoadWordHuntContent(std::string_view resourcePath) {
    const auto asset = Resources::Load(resourcePath);
    if (!asset) {
        Log::Error("word hunt \"", resourcePath, "\" not found; the built-in words and rewards are used");
        return BuiltInWordHuntContent();
    }
    return ParseWordHuntContent(asset->text, resourcePath);
}

}  // namespace sh::game
