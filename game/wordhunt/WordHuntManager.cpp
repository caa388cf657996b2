#include "game/wordhunt/WordHuntManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/data/Preferences.h"
#include "engine/visual/CameraComponent.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/economy/CurrencyManager.h"
#include "game/hole/LetterCollectable.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/wordhunt/UI_WordHuntPanel.h"
#include "game/wordhunt/UI_WordHuntRewardScreenBase.h"
#include "game/wordhunt/WordHuntRules.h"

namespace sh::game {

WordHuntManager* WordHuntManager::instance = nullptr;

namespace {

AdsAnalyticsService& Service() {
    return AdsAnalyticsService::Instance();
}

Preferences& Prefs() {
    return SaveManager::PreferencesStore();
}

std::string LevelKey(int levelIndex) {
    return std::string(WordHuntManager::KEY_LETTER_COLLECTED_LEVEL) + std::to_string(levelIndex);
}

}  // namespace

void WordHuntManager::Awake() {
    if (!ClaimPersistentInstance(instance, this)) return;
    PublishState();
    if (initializeOnAwake) Initialize();
}

void WordHuntManager::OnDestroy() {
    if (instance != this) return;
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

void WordHuntManager::PublishState() {
    StateDump::Publish(this, "wordHunt.enabled", [this] { return StateDump::Value(_enabled && IsInitialized); });
    StateDump::Publish(this, "wordHunt.word", [this] { return StateDump::Value(CurrentWord()); });
    StateDump::Publish(this, "wordHunt.missing", [this] { return StateDump::Value(MissingLettersOnCurrentLevel); });
    StateDump::Publish(this, "wordHunt.panel", [this] {
        const UI_WordHuntPanel* panel = _wordPanel.Get();
        return StateDump::Value(panel ? panel->Reading() : std::string());
    });
    StateDump::Publish(this, "wordHunt.level", [this] { return StateDump::Value(static_cast<int64_t>(levelIndex_)); });
    StateDump::Publish(this, "wordHunt.levelHasLetters", [this] { return StateDump::Value(levelHasLetters_); });
    StateDump::Publish(this, "wordHunt.rewardScreen",
                       [this] { return StateDump::Value(std::string(RewardScreenState())); });
}

const char* WordHuntManager::RewardScreenState() const {
    if (!screenOpen_) return "closed";
    return clickedOnClaimReward ? "claimed" : "open";
}

void WordHuntManager::SetContent(const WordHuntContent& c) {
    _words = c.words;
    _letterGroupsSize = c.letterGroupsSize;
    _wordsAreLettersGroup = c.wordsAreLettersGroup;
    _pickWordsInRandomOrder = c.pickWordsInRandomOrder;
    _spawnLettersInRandomOrder = c.spawnLettersInRandomOrder;
    _bestReward = c.bestReward;
    _rewards = c.rewards;
}

void WordHuntManager::Initialize(bool wordHuntEnabled, int startAtLevel, int levelsInterval,
                                 bool rvEnabledToClaimReward, bool rvEnabledToClaimAdditionalReward,
                                 bool getBestRewardOnFirstWordCompleted) {
    _enabled = wordHuntEnabled;
    _startAtLevel = startAtLevel;
    _levelsInterval = levelsInterval;
    _rvEnabledToClaimReward = rvEnabledToClaimReward;
    _rvEnabledToClaimAdditionalReward = rvEnabledToClaimAdditionalReward;
    _getBestRewardOnFirstWordCompleted = getBestRewardOnFirstWordCompleted;
    Initialize();
}

void WordHuntManager::Initialize() {
    IsInitialized = true;
    ReportPackage();
    if (!_enabled) return;
    CheckSavedProgress();
    PayOwedReward();
}

void WordHuntManager::PayOwedReward() {
    // A whole word is cleared when the player answers its reward screen; one still saved
    // means the game closed with the screen open. The reward it offered is paid now.
    const std::string word = CurrentWord();
    if (word.empty() || !MissingLetters().empty() || screenOpen_) return;
    const wordhunt::RewardPick pick =
        wordhunt::PickRewards(_getBestRewardOnFirstWordCompleted, HasClaimedAnyReward(), CurrentRewardIndex(),
                              static_cast<int>(_rewards.size()), false);
    const BaseWordHuntRewardData reward = pick.best || pick.reward < 0 ? _bestReward : _rewards[pick.reward];
    Log::Warning("word hunt: the reward for \"", word, "\" was not answered before the game closed; \"",
                 reward.name, "\" is paid now");
    SetCurrentRewardIndex(wordhunt::RewardIndexAfterClaim(pick.best ? -1 : pick.reward,
                                                          static_cast<int>(_rewards.size())));
    Pay(reward);
    SetHasClaimedAnyReward(true);
    SetCurrentWord("");
    Service().DesignEvent(wordhunt::RewardClaimedEvent(reward.name));
}

void WordHuntManager::ReportPackage() {
    Service().PackageInstalled(wordhunt::kPackageId);
    Service().PackageEnabled(wordhunt::kPackageId, _enabled);
}

int WordHuntManager::WordCount() const {
    return static_cast<int>(_wordsAreLettersGroup ? _letterGroupsSize.size() : _words.size());
}

void WordHuntManager::CheckSavedProgress() {
    wordhunt::SavedProgress saved{CurrentWord(), MissingLetters(), CurrentWordIndex(), CurrentRewardIndex(),
                                  TimeSpentOnWordHunt()};
    const wordhunt::ProgressCheck check =
        wordhunt::CheckProgress(saved, WordCount(), static_cast<int>(_rewards.size()));
    if (check.problems.empty()) return;
    for (const std::string& problem : check.problems) Log::Warning("word hunt: saved progress: ", problem);
    const wordhunt::SavedProgress& p = check.progress;
    if (p.word != saved.word) SetCurrentWord(p.word);
    if (p.missing != saved.missing) SetMissingLetters(p.missing);
    if (p.wordIndex != saved.wordIndex) SetCurrentWordIndex(p.wordIndex);
    if (p.rewardIndex != saved.rewardIndex) SetCurrentRewardIndex(p.rewardIndex);
    if (p.timeSpent != saved.timeSpent) SetTimeSpentOnWordHunt(p.timeSpent);
}

void WordHuntManager::OnGameSceneStart(const ABTestValues& s, int patternIndex) {
    Initialize(s.lettersCollection, s.lettersCollectionStartAtLevel, s.lettersCollectionLevelsInterval,
               s.lettersCollectionRvEnabledToClaimReward, s.lettersCollectionRvEnabledToClaimAdditionalReward,
               s.lettersCollectionGetBestRewardOnFirstWordCompleted);
    if (s.lettersCollection) OnLevelStart(patternIndex);
}

bool WordHuntManager::ShouldShowLetters(int levelIndex) const {
    return wordhunt::ShouldShowLetters(WordCount() > 0, _startAtLevel, _levelsInterval, levelIndex);
}

void WordHuntManager::SetNewWord() {
    const int count = WordCount();
    if (count <= 0) return;
    const wordhunt::WordPick pick =
        wordhunt::PickWord(_pickWordsInRandomOrder, CurrentWordIndex(), count, Random::Shared());
    if (!_pickWordsInRandomOrder) SetCurrentWordIndex(pick.savedIndexAfter);
    const std::string word = _wordsAreLettersGroup
                                 ? wordhunt::RandomLetters(_letterGroupsSize[pick.index], Random::Shared())
                                 : _words[pick.index];
    SetCurrentWord(word);
    SetMissingLetters(word);
    Service().DesignEvent(wordhunt::WordStartedEvent(word));
}

void WordHuntManager::OnLevelStart(int levelIndex) {
    levelIndex_ = levelIndex;
    levelHasLetters_ = false;
    _clockTimeSpent = false;
    _uncollectedLettersOnCurrentLevel.clear();
    if (!_enabled || !ShouldShowLetters(levelIndex)) return;
    levelHasLetters_ = true;
    if (CurrentWord().empty() || MissingLetters().empty()) SetNewWord();
    if (!LetterCollectedOnLevel(levelIndex)) ShowLetters();
    ShowPanel();
    MissingLettersOnCurrentLevel = MissingLetters();
    _timeSpentOnWordHunt = TimeSpentOnWordHunt();
    _clockTimeSpent = true;
    clickedOnClaimReward = false;
    letterCollectedInThisLevel = false;
}

void WordHuntManager::ShowPanel() {
    if (UI_WordHuntPanel* panel = _wordPanel.Get()) panel->Initialize(CurrentWord(), MissingLetters());
}

void WordHuntManager::ShowLetters() {
    std::vector<LetterCollectable*> pickups = world().FindObjectsOfType<LetterCollectable>(true);
    std::stable_sort(pickups.begin(), pickups.end(), [](const LetterCollectable* a, const LetterCollectable* b) {
        return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    });
    const std::string letters = wordhunt::LettersToPlace(MissingLetters(), static_cast<int>(pickups.size()),
                                                         _spawnLettersInRandomOrder, Random::Shared());
    for (size_t i = 0; i < letters.size(); ++i) {
        LetterCollectable* pickup = pickups[i];
        pickup->Init(letters[i], [this, h = pickup->gameObject()->handle()](char letter) {
            Vec2 screen{0, 0};
            bool fromWorld = false;
            if (GameObject* o = h.Get())
                if (const CameraComponent* cam = CameraComponent::Main(o->world())) {
                    const Vec3 p = cam->WorldToScreenPoint(o->transform()->position());
                    screen = {p.x, p.y};
                    fromWorld = p.z > 0;
                }
            OnLetterCollected(letter, screen, fromWorld);
        });
        _uncollectedLettersOnCurrentLevel += letters[i];
    }
}

void WordHuntManager::OnLetterCollected(char letter, Vec2 screenPoint, bool fromWorld) {
    wordhunt::RemoveFirst(MissingLettersOnCurrentLevel, letter);
    wordhunt::RemoveFirst(_uncollectedLettersOnCurrentLevel, letter);
    if (UI_WordHuntPanel* panel = _wordPanel.Get()) {
        if (fromWorld)
            panel->Fill(letter, screenPoint);
        else
            panel->Fill(letter);
    }
    LetterCollected.Emit(letter);
    letterCollectedInThisLevel = true;
    Service().DesignEvent(wordhunt::LetterCollectedEvent(letter));
}

void WordHuntManager::OnRevive() {
    if (!_enabled || !levelHasLetters_) return;
    if (CurrentWord().empty()) SetNewWord();
    if (!letterCollectedInThisLevel && !LetterCollectedOnLevel(levelIndex_)) {
        _uncollectedLettersOnCurrentLevel.clear();
        ShowLetters();
    }
}

void WordHuntManager::HideLetters() {
    for (LetterCollectable* pickup : world().FindObjectsOfType<LetterCollectable>(true))
        pickup->gameObject()->SetActive(false);
}

void WordHuntManager::OnLevelCompleted(bool& didCompleteWord) {
    didCompleteWord = false;
    // Only a level that carried letters saves anything: on another level nothing was placed or
    // collected, and what is in memory belongs to an earlier attempt.
    if (!_enabled || !levelHasLetters_) return;
    if (letterCollectedInThisLevel) Prefs().SetInt(LevelKey(levelIndex_), 1);
    SetMissingLetters(MissingLettersOnCurrentLevel);
    didCompleteWord = !CurrentWord().empty() && MissingLetters().empty();
    SetTimeSpentOnWordHunt(_timeSpentOnWordHunt);
    _clockTimeSpent = false;
    Service().DesignEvent(wordhunt::TimeSpentEvent(_timeSpentOnWordHunt));
    if (didCompleteWord)
        Service().DesignEvent(wordhunt::WordCollectedEvent(CurrentWord()));
    else if (!_uncollectedLettersOnCurrentLevel.empty())
        Service().DesignEvent(wordhunt::LettersMissedEvent(_uncollectedLettersOnCurrentLevel));
    levelHasLetters_ = false;
}

void WordHuntManager::ShowRewards() {
    const int count = static_cast<int>(_rewards.size());
    const wordhunt::RewardPick pick = wordhunt::PickRewards(_getBestRewardOnFirstWordCompleted, HasClaimedAnyReward(),
                                                            CurrentRewardIndex(), count,
                                                            _rvEnabledToClaimAdditionalReward);
    offeredReward_ = pick.best ? -1 : pick.reward;
    offeredAdditional_ = pick.additional;
    const BaseWordHuntRewardData reward = pick.best || pick.reward < 0 ? _bestReward : _rewards[pick.reward];
    std::optional<BaseWordHuntRewardData> additional;
    if (pick.additional >= 0) additional = _rewards[pick.additional];
    const std::string word = CurrentWord();
    clickedOnClaimReward = false;
    screenOpen_ = true;
    // The word stays saved until the player answers, so a game closed on the screen still
    // pays it at the next start.
    UI_WordHuntRewardScreenBase* screen = _rewardScreen.Get();
    if (!screen) {
        // Nothing to show it on: the word's reward is paid as if claimed.
        Log::Warning("word hunt: no reward screen in this scene; \"", reward.name, "\" is paid at once");
        ClaimOne(reward);
        return;
    }
    screen->Init(
        word, reward, additional, _rvEnabledToClaimReward, _rvEnabledToClaimAdditionalReward,
        [this](const BaseWordHuntRewardData& r) { ClaimOne(r); },
        [this](const BaseWordHuntRewardData& r, const BaseWordHuntRewardData& a) { ClaimBoth(r, a); },
        [this] { Declined(); });
}

void WordHuntManager::Pay(const BaseWordHuntRewardData& reward) const {
    reward.Claim(coinWallet.Get(), gemWallet.Get());
}

void WordHuntManager::ClaimOne(const BaseWordHuntRewardData& reward) {
    if (clickedOnClaimReward) return;
    clickedOnClaimReward = true;
    SetCurrentWord("");  // the next level with letters starts a new word
    SetCurrentRewardIndex(wordhunt::RewardIndexAfterClaim(offeredReward_, static_cast<int>(_rewards.size())));
    Pay(reward);
    SetHasClaimedAnyReward(true);
    Invoke("CloseRewardScreen", kCloseDelay, [this] { CloseRewardScreen(); });
    Service().DesignEvent(wordhunt::RewardClaimedEvent(reward.name));
}

void WordHuntManager::ClaimBoth(const BaseWordHuntRewardData& reward, const BaseWordHuntRewardData& additional) {
    if (clickedOnClaimReward) return;
    if (offeredAdditional_ < 0) {
        ClaimOne(reward);
        return;
    }
    clickedOnClaimReward = true;
    SetCurrentWord("");
    SetCurrentRewardIndex(wordhunt::RewardIndexAfterClaim(offeredAdditional_, static_cast<int>(_rewards.size())));
    Pay(reward);
    Pay(additional);
    SetHasClaimedAnyReward(true);
    Invoke("CloseRewardScreen", kCloseDelay, [this] { CloseRewardScreen(); });
    Service().DesignEvent(wordhunt::RewardsClaimedEvent(reward.name, additional.name));
}

void WordHuntManager::Declined() {
    if (clickedOnClaimReward) return;
    SetCurrentWord("");
    CloseRewardScreen();
}

void WordHuntManager::CloseRewardScreen() {
    if (!screenOpen_) return;
    screenOpen_ = false;
    if (UI_WordHuntRewardScreenBase* screen = _rewardScreen.Get()) screen->Hide();
    WordHuntEnded.Emit();
}

void WordHuntManager::Update() {
    if (_clockTimeSpent) _timeSpentOnWordHunt += static_cast<float>(time().deltaTime);
}

std::string WordHuntManager::CurrentWord() const {
    return Prefs().GetString(KEY_CURRENT_WORD, "");
}
void WordHuntManager::SetCurrentWord(const std::string& word) {
    Prefs().SetString(KEY_CURRENT_WORD, word);
}
int WordHuntManager::CurrentWordIndex() const {
    return Prefs().GetInt(KEY_CURRENT_WORD_INDEX, 0);
}
void WordHuntManager::SetCurrentWordIndex(int index) {
    Prefs().SetInt(KEY_CURRENT_WORD_INDEX, index);
}
std::string WordHuntManager::MissingLetters() const {
    return Prefs().GetString(KEY_MISSING_LETTERS, "");
}
void WordHuntManager::SetMissingLetters(const std::string& letters) {
    Prefs().SetString(KEY_MISSING_LETTERS, letters);
}
int WordHuntManager::CurrentRewardIndex() const {
    return Prefs().GetInt(KEY_CURRENT_REWARD_INDEX, 0);
}
void WordHuntManager::SetCurrentRewardIndex(int index) {
    Prefs().SetInt(KEY_CURRENT_REWARD_INDEX, index);
}
bool WordHuntManager::HasClaimedAnyReward() const {
    return Prefs().GetInt(KEY_HAS_CLAIMED_ANY_REWARD, 0) != 0;
}
void WordHuntManager::SetHasClaimedAnyReward(bool claimed) {
    Prefs().SetInt(KEY_HAS_CLAIMED_ANY_REWARD, claimed ? 1 : 0);
}
float WordHuntManager::TimeSpentOnWordHunt() const {
    return Prefs().GetFloat(KEY_TIME_SPENT, 0.0f);
}
void WordHuntManager::SetTimeSpentOnWordHunt(float seconds) {
    Prefs().SetFloat(KEY_TIME_SPENT, seconds);
}
bool WordHuntManager::LetterCollectedOnLevel(int levelIndex) {
    return Prefs().HasKey(LevelKey(levelIndex));
}

}  // namespace sh::game
