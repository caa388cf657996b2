/*
 * Builds a card from ordinary UI objects and refreshes it on every Update from the ad the local
 * service reports as open. No ad state is kept here: the buttons only tell the service to finish
 * or close the ad, and the card hides at the next Update that finds none open. The screen and both
 * button callbacks hold plain pointers to the service, so it must outlive them.
 */
#include "app/TestAdScreen.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "service/LocalService.h"

namespace sh::app {

namespace {
RectTransform* Rect(GameObject* go, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// The box height follows the font size, so a size of 110 gets a box 176 high.
Text* Label(World& w, Transform* parent, const char* name, const std::string& text, float size, Vec2 pos) {
    GameObject* go = w.Create(name, parent);
    Rect(go, {0.5f, 0.5f}, pos, {900, size * 1.6f});
    auto* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->SetText(text);
    return t;
}

Button* MakeButton(World& w, Transform* parent, const char* name, const char* label, Color color, Vec2 pos) {
    GameObject* go = w.Create(name, parent);
    Rect(go, {0.5f, 0.5f}, pos, {420, 150});
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = 40;
    auto* b = go->AddComponent<Button>();
    Label(w, go->transform(), "Label", label, 64, {0, 0});
    return b;
}
}  // namespace

TestAdScreen* TestAdScreen::Create(World& world, service::LocalService& service) {
    GameObject* root = world.Create("TestAdCanvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    world.DontDestroyOnLoad(root);
    auto* screen = root->AddComponent<TestAdScreen>();
    screen->service_ = &service;

    GameObject* card = world.Create("TestAd", root->transform());
    card->AddComponent<RectTransform>()->Stretch();
    card->AddComponent<Image>()->color = Color(0.06f, 0.05f, 0.12f, 0.96f);
    screen->card_ = card;
    screen->title_ = Label(world, card->transform(), "Title", "TEST AD", 110, {0, 420});
    screen->countdown_ = Label(world, card->transform(), "Countdown", "", 72, {0, 200});
    // The callback copies the service's address, so it stays valid after Create returns.
    MakeButton(world, card->transform(), "FinishButton", "Finish", Color::Hex(0x3CC864), {0, -150})
        ->onClick.AddListener([s = &service] { s->FinishAd(); });
    MakeButton(world, card->transform(), "CloseButton", "Close", Color::Hex(0xC8CCD6), {0, -350})
        ->onClick.AddListener([s = &service] { s->CloseAd(); });
    // Only the card is switched off. The component sits on the root, which stays active, so Update
    // can keep polling and bring the card back.
    card->SetActive(false);
    return screen;
}

void TestAdScreen::Update() {
    auto open = service_ ? service_->OpenAd() : std::nullopt;
    // Compared first so that SetActive runs only when an ad opens or closes, not every frame.
    if (card_->activeSelf() != open.has_value()) card_->SetActive(open.has_value());
    if (!open) return;
    title_->SetText(open->placement.empty() ? "TEST AD" : "TEST AD\n" + open->placement);
    // Rounded up so the count never reads 0 while time is left: 4.2 shows "5 s", 0.3 shows "1 s",
    // and only zero or less shows "Reward ready".
    int seconds = static_cast<int>(std::ceil(open->remainingSeconds));
    countdown_->SetText(seconds > 0 ? std::to_string(seconds) + " s" : "Reward ready");
}

}  // namespace sh::app
