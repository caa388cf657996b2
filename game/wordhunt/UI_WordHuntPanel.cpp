/*
 * Shows the hunted word as a row of letter slots and animates each found letter into place.
 * Initialize must run first to collect the slots and give them their letters. Fill then claims a
 * matching slot, pops the panel up, optionally sends a tile flying, and schedules both the hiding
 * and the event for listeners. The claim, the flight and the event are all timed from _claimDelay.
 */
#include "game/wordhunt/UI_WordHuntPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/wordhunt/UI_WordHuntLetter.h"
#include "game/wordhunt/WordHuntRules.h"

namespace sh::game {

namespace {

constexpr float kPopIn = 0.3f, kPopOut = 0.25f;

// The anchored position inside `parent` (centre-anchored) over a screen point.
Vec2 LocalPointOfScreen(const RectTransform* parent, Vec2 screen) {
    const Canvas* canvas = parent ? parent->canvas() : nullptr;
    if (!canvas) return screen;
    // The y axis is flipped before conversion: on a screen 1000 high, y 100 becomes 900. Without a
    // canvas the point is returned unconverted.
    const Vec2 canvasPoint = canvas->ScreenToCanvas({screen.x, Canvas::ScreenSize().y - screen.y});
    // Anchored positions here count from the parent's centre, so the centre is subtracted. A
    // mirrored parent also needs x negated.
    Vec2 local = parent->LocalToCanvas().Inverse().Apply(canvasPoint) - parent->rect().center();
    if (parent->Mirrored()) local.x = -local.x;
    return local;
}

Vec2 LocalPointOfElement(const RectTransform* parent, const RectTransform* target) {
    Vec2 local = parent->LocalToCanvas().Inverse().Apply(target->CanvasCenter()) - parent->rect().center();
    if (parent->Mirrored()) local.x = -local.x;
    return local;
}

}  // namespace

void UI_WordHuntPanel::Awake() {
    // If Initialize ran before Awake, a second reset could hide a panel that has already popped
    // up.
    if (!isInitialized) ResetPopUp();
}

void UI_WordHuntPanel::ResetPopUp() {
    CancelInvoke("PopDown");
    poppedUp_ = false;
    if (!_popUpAnimation) return;
    motion::DOKill(_popUpAnimation->transform());
    // Out of sight at scale 0 but active, so the slots keep their layout.
    _popUpAnimation->transform()->SetLocalScale(Vec3::Zero());
}

void UI_WordHuntPanel::PopUp(bool forward) {
    if (!_popUpAnimation) return;
    Transform* t = _popUpAnimation->transform();
    // A running scale animation is stopped first, or the opening and closing would pull against
    // each other.
    motion::DOKill(t);
    poppedUp_ = forward;
    if (forward)
        motion::DOScale(t, 1.0f, kPopIn).SetEase(Ease::OutBack);
    else
        motion::DOScale(t, 0.0f, kPopOut).SetEase(Ease::InBack);
}

void UI_WordHuntPanel::Initialize(std::string_view word, std::string missing) {
    isInitialized = true;
    ResetPopUp();
    // Drops the event still pending for the previous word, which would otherwise be judged against
    // the new slots.
    CancelInvoke("Filled");
    characters.clear();
    if (charactersContainer) {
        const auto& children = charactersContainer->children();
        for (size_t i = 0; i < children.size(); ++i) {
            auto* slot = children[i]->gameObject()->GetComponent<UI_WordHuntLetter>();
            if (!slot) {
                Log::Warning("Child ", i, " is missing UI_WordHuntLetter.");
                continue;
            }
            characters.push_back(slot);
        }
        // Existing slots are reused and only the shortfall is copied: a word of 7 letters with 5
        // slots adds 2.
        while (characters.size() < word.size() && characterTemplate) {
            GameObject* copy = world().Instantiate(*characterTemplate, charactersContainer);
            copy->SetActive(true);
            auto* slot = copy->GetComponent<UI_WordHuntLetter>();
            // Without a slot component the list would not grow and the loop would never end.
            if (!slot) break;
            copy->SetName("Letter_" + std::to_string(characters.size()));
            characters.push_back(slot);
        }
    }
    const std::vector<bool> claimed = wordhunt::ClaimedSlots(word, std::move(missing));
    for (size_t i = 0; i < characters.size(); ++i) {
        UI_WordHuntLetter* slot = characters[i];
        if (i < word.size()) {
            slot->gameObject()->SetActive(true);
            slot->Init(word[i], claimed[i], _showLettersWhenUnclaimed);
        } else {
            // Spare slots are kept for a longer word later. Letter 0 keeps them from matching a
            // real letter in FillSlot.
            slot->Init(0, false, false);
            slot->gameObject()->SetActive(false);
        }
    }
    if (fillVFX) fillVFX->SetActive(false);
    // Arranged last, once it is settled which slots are active.
    if (charactersContainer)
        if (auto* row = charactersContainer->gameObject()->GetComponent<LayoutGroup>()) row->Arrange();
}

bool UI_WordHuntPanel::Fill(char letter) {
    return FillSlot(letter, nullptr);
}

bool UI_WordHuntPanel::Fill(char letter, Vec2 fromScreen) {
    return FillSlot(letter, &fromScreen);
}

bool UI_WordHuntPanel::FillSlot(char letter, const Vec2* fromScreen) {
    UI_WordHuntLetter* slot = nullptr;
    // Takes the first unclaimed match from the start of the word. As Claim marks the slot at once,
    // a second L in a word goes to the next L slot even while the first is still in flight.
    for (UI_WordHuntLetter* s : characters)
        if (s && s->Letter() == letter && !s->Claimed()) {
            slot = s;
            break;
        }
    // A letter that is not in the word, or already fully claimed, leaves the panel untouched.
    if (!slot) return false;
    PopUp(true);
    slot->Claim(_claimDelay);
    if (fromScreen) FlyLetter(letter, *fromScreen, slot);
    // Each new letter restarts the display time, so an earlier timer cannot hide the panel too
    // soon.
    CancelInvoke("PopDown");
    Invoke("PopDown", _popupDisplayDuration, [this] { PopUp(false); });
    // Waits as long as the slot's own claim, so listeners hear of the letter when it turns, not
    // when it is picked up.
    Invoke("Filled", _claimDelay, [this] {
        // Slots left from a longer earlier word are hidden and unclaimed: only the word's
        // own (shown) slots count towards the whole word.
        bool whole = true;
        for (UI_WordHuntLetter* s : characters)
            if (s && s->gameObject()->activeSelf() && !s->Claimed()) whole = false;
        if (whole) {
            if (fillVFX) {
                fillVFX->SetActive(false);
                fillVFX->SetActive(true);
            }
            FilledCharacterAndWord.Emit();
        } else {
            FilledCharacterOnly.Emit();
        }
    });
    return true;
}

void UI_WordHuntPanel::FlyLetter(char letter, Vec2 fromScreen, UI_WordHuntLetter* slot) {
    // The flight is only decoration: if a part is missing it is skipped, and the slot is claimed
    // all the same.
    if (!flyingLetterTemplate || !flightLayer) return;
    auto* layer = flightLayer->gameObject()->GetComponent<RectTransform>();
    auto* target = slot->gameObject()->GetComponent<RectTransform>();
    if (!layer || !target) return;
    GameObject* tile = world().Instantiate(*flyingLetterTemplate, flightLayer);
    tile->SetActive(true);
    tile->SetName("FlyingLetter");
    if (auto* text = tile->GetComponentInChildren<Text>(true)) text->SetText(std::string(1, letter));
    auto* rt = tile->GetComponent<RectTransform>();
    rt->anchoredPosition = LocalPointOfScreen(layer, fromScreen);
    tile->transform()->SetLocalScale(Vec3::One() * 1.4f);
    // The panel may still be popping in: aim where the slot stands at full size.
    Vec2 to;
    if (_popUpAnimation) {
        Transform* pop = _popUpAnimation->transform();
        const Vec3 scale = pop->localScale();
        // At scale 0 all slots would collapse onto one point, so the scale is set to 1 just for
        // the measurement and then put back for the running animation.
        pop->SetLocalScale(Vec3::One());
        to = LocalPointOfElement(layer, target);
        pop->SetLocalScale(scale);
    } else {
        to = LocalPointOfElement(layer, target);
    }
    // Lands just ahead of the claim: a delay of 0.5 gives a flight of 0.45 seconds. Delays under
    // 0.15 use the minimum of 0.1.
    const float seconds = std::max(0.1f, _claimDelay - 0.05f);
    motion::DOAnchorPos(rt, to, seconds).SetEase(Ease::InOutQuad);
    // The tile may be gone before the animation ends, so it is reached through a handle.
    motion::DOScale(tile->transform(), 1.0f, seconds).SetEase(Ease::InQuad).OnComplete([h = tile->handle()] {
        if (GameObject* g = h.Get()) g->world().Destroy(g);
    });
}

// Gives the word as the player sees it, with an underscore for each missing letter: CAT with only
// the A claimed reads _A_.
std::string UI_WordHuntPanel::Reading() const {
    std::string s;
    for (const UI_WordHuntLetter* slot : characters)
        if (slot && slot->gameObject()->activeSelf() && slot->Letter()) s += slot->Claimed() ? slot->Letter() : '_';
    return s;
}

}  // namespace sh::game
