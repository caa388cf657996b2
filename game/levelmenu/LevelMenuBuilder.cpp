/*
 * Builds the level menu's objects in code and hands their pointers to a LevelMenuManager, which it
 * returns. BuildLevelMenu makes three separate trees: the button on the start panel, the scrolling
 * card on the canvas, and a reward canvas of its own; all three are left inactive. Level buttons
 * aren't made here but through the levelButtonTemplate callback, which places each one by its
 * level number and stretches the list to hold it. Presses go back to the manager through listeners
 * that capture its pointer.
 */
#include "game/levelmenu/LevelMenuBuilder.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/GameLayers.h"
#include "game/levelmenu/LevelMenuItem.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/stars/StarData.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// Four cells and three gaps take 4 * 180 + 3 * 30 = 810, which leaves 15 free on either side of
// the 840 wide list. Changing the columns, cell or gap has to keep that sum within kListWidth.
constexpr int kColumns = 4;
constexpr Vec2 kCell{180, 200};
constexpr Vec2 kGap{30, 34};
constexpr float kListWidth = 840;
constexpr float kListHeight = 1160;
constexpr float kListPadding = 24;

// With a key the label also gets a LocalizedText_TMP for it; numbers and counts pass none and keep
// their plain text.
Text* Label(World& w, Transform* parent, const char* name, const std::string& text, float size, Vec2 pos,
            Vec2 box, const char* key = nullptr, Vec2 anchor = {0.5f, 0.5f}) {
    Text* t = UiFittedLabel(w, parent, name, text, size, pos, box, anchor);
    if (key) t->gameObject()->AddComponent<LocalizedText_TMP>(key);
    return t;
}

// Run it after the children are built, since it walks the tree as it stands. When the layer name
// isn't known the index is negative and the tree keeps its layers.
void OnButtonLayer(GameObject* root) {
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);
    if (layer >= 0) SetLayerInTree(root, layer);
}

// Where button n sits in the list: four to a row, from the top.
Vec2 CellPosition(int levelNumber) {
    // Level numbers start at 1. Level 6 gives i = 5, so column 1 and row 1: x = (1 - 1.5) * 210 =
    // -105 and y = -24 - 100 - 234 = -358, measured from the top centre of the list to the middle
    // of the cell.
    const int i = levelNumber - 1;
    const float pitchX = kCell.x + kGap.x, pitchY = kCell.y + kGap.y;
    const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * pitchX;
    const float y = -kListPadding - kCell.y * 0.5f - static_cast<float>(i / kColumns) * pitchY;
    return {x, y};
}

// Rounds up to whole rows and counts at least one, so an empty list still has a height. Four
// buttons give 48 + 200 = 248; a fifth opens a second row, 48 + 400 + 34 = 482.
float ContentHeight(int buttons) {
    const int rows = (std::max(buttons, 1) + kColumns - 1) / kColumns;
    return kListPadding * 2 + static_cast<float>(rows) * kCell.y + static_cast<float>(rows - 1) * kGap.y;
}

LevelMenuItem* BuildLevelButton(World& w, Transform* content, int levelNumber, bool unlocked, bool frontier,
                                bool bonus) {
    // The order decides which look wins: a locked level is grey whatever else it is, and an
    // unlocked bonus level at the frontier is yellow, not purple.
    const ButtonSkin skin = !unlocked ? ButtonSkin::Grey
                            : frontier ? ButtonSkin::Yellow
                            : bonus    ? ButtonSkin::Purple
                                       : ButtonSkin::Blue;
    const std::string name = "Level_" + std::to_string(levelNumber);
    ButtonParts b = UiButton(w, content, name, skin, CellPosition(levelNumber), kCell, {0.5f, 1});
    auto* item = b.root->AddComponent<LevelMenuItem>();
    item->rectTrans = b.root->GetComponent<RectTransform>();
    item->buttonAnimator = b.animator;
    item->face = b.face;
    Transform* t = b.root->transform();
    item->levelText = Label(w, t, "Number", std::to_string(levelNumber), 78, {0, 26}, {160, 96});
    GameObject* holder = UiRect(w, t, "Stars", {0, -52}, {170, 60});
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1) * 50;
        const float y = i == 1 ? -4.0f : 4.0f;  // a slight arc
        item->_stars.push_back(BuildStarWidget(w, holder->transform(), ("Star_" + std::to_string(i)).c_str(),
                                               {x, y}, 50, 0));
    }
    item->_starsHolder = holder;
    // Sits on the same spot as the star row, so the two would overlap if shown together; it starts
    // hidden.
    item->bonusIcon = UiIcon(w, t, "BonusIcon", "gem", {0, -52}, 60)->gameObject();
    item->bonusIcon->SetActive(false);
    GameObject* lock = UiPlainImage(w, t, "Lock", Color(0.16f, 0.14f, 0.26f, 0.45f), {0, 0}, kCell - Vec2{8, 8}, 28)
                           ->gameObject();
    UiPlainImage(w, lock->transform(), "Cover", Color(0.42f, 0.42f, 0.50f, 1), {0, -52}, {150, 62}, 30);
    UiIcon(w, lock->transform(), "Icon", "lock", {0, -50}, 72);
    lock->SetActive(false);
    item->_overlay = lock;
    b.animator->_onClickEvents.AddListener(std::function<void()>([item] { item->LevelItemClicked(); }));
    OnButtonLayer(b.root);
    return item;
}

}  // namespace

LevelMenuManager* BuildLevelMenu(World& w, Transform* canvas, Transform* startPanel) {
    GameObject* managerGo = w.Create("LevelMenuManager");
    auto* menu = managerGo->AddComponent<LevelMenuManager>();

    // The home screen's button, at the top centre under the level bar.
    ButtonParts open = UiButton(w, startPanel, "LevelMenuButton", ButtonSkin::Yellow, {0, -430}, {330, 124}, {0.5f, 1});
    Transform* ot = open.root->transform();
    UiIcon(w, ot, "Icon", "star", {-108, 4}, 84);
    Label(w, ot, "Label", "LEVELS", 46, {30, 18}, {200, 60}, "Levels");
    menu->_menuButtonStars = Label(w, ot, "Stars", "0", 38, {30, -28}, {200, 48});
    menu->_levelMenuButton = open.root;
    menu->_levelMenuBg = ot;
    // The listener belongs to the button, not to the manager's object, so it compares the captured
    // pointer with the current instance before using it. A running reward also keeps the menu from
    // opening.
    open.animator->_onClickEvents.AddListener(std::function<void()>([menu] {
        if (LevelMenuManager::instance == menu && !menu->RewardRunning()) menu->OpenLevelMenu(true);
    }));
    OnButtonLayer(open.root);
    open.root->SetActive(false);

    // The menu: a card over a dim backdrop that takes the presses behind it.
    GameObject* panel = UiRect(w, canvas, "LevelMenuPanel", {0, 0}, {0, 0});
    // The zero size is only a placeholder; stretching makes the panel follow its parent's size, as
    // it does for the dim image and the touch blocker.
    panel->GetComponent<RectTransform>()->Stretch();
    UiPlainImage(w, panel->transform(), "Dim", style::kDim, {0, 0}, {0, 0})
        ->gameObject()
        ->GetComponent<RectTransform>()
        ->Stretch();
    Image* card = UiPanel(w, panel->transform(), "Popup", {0, -40}, {960, 1500}, ButtonSkin::Panel);
    Transform* ct = card->transform();
    Label(w, ct, "Title", "LEVELS", 80, {0, 660}, {620, 110}, "Levels");
    UiIcon(w, ct, "StarsIcon", "star", {-60, 560}, 76);
    menu->_starsCount = Label(w, ct, "StarsCount", "0", 60, {76, 560}, {160, 80});
    menu->_starsCount->alignment = HAlign::Left;
    ButtonParts close = UiCloseButton(w, ct, "CloseButton", {410, 680});
    close.animator->_onClickEvents.AddListener(std::function<void()>([menu] {
        if (LevelMenuManager::instance == menu) menu->ClosedLevelMenu();
    }));
    menu->_closeButton = close.root;
    menu->_levelMenuPanel = panel;

    GameObject* list = UiPlainImage(w, ct, "Scroll", Color(0.90f, 0.92f, 0.98f, 1), {0, -70},
                                    {kListWidth + 40, kListHeight}, 36)
                           ->gameObject();
    list->AddComponent<RectMask>();
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->movementType = ScrollRect::Movement::Clamped;
    GameObject* content = UiRect(w, list->transform(), "Content", {0, 0}, {kListWidth, ContentHeight(1)}, {0.5f, 1});
    // With the pivot on the top edge, a larger height extends the list downwards and the first row
    // stays where it is.
    content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    scroll->content = content->GetComponent<RectTransform>();
    menu->scrollRect = scroll;
    menu->_levelButtonsParent = content->transform();
    // Captures the world by reference, so the world must outlive every use of this callback. The
    // level just after the manager's frontier gets the frontier look, read anew for each button.
    menu->levelButtonTemplate = [&w, menu](Transform* parent, const levelmenu::LevelButtonEntry& entry) {
        const bool frontier = entry.levelNumber == menu->Frontier() + 1;
        LevelMenuItem* item = BuildLevelButton(w, parent, entry.levelNumber, entry.isUnlocked, frontier, entry.isBonus);
        // The height only ever grows, so buttons may be added in any order: level 9 needs three
        // rows, 48 + 600 + 68 = 716, and adding level 2 afterwards leaves that as it is.
        if (auto* rt = parent->gameObject()->GetComponent<RectTransform>())
            rt->sizeDelta.y = std::max(rt->sizeDelta.y, ContentHeight(entry.levelNumber));
        return item;
    };
    OnButtonLayer(panel);
    panel->SetActive(false);

    // The star reward draws on a canvas of its own, over the whole screen.
    GameObject* reward = w.Create("LevelMenuReward");
    reward->SetLayer(Layers::UI);
    auto* rewardCanvas = reward->AddComponent<Canvas>();
    reward->AddComponent<RectTransform>();
    Image* blocker = UiPlainImage(w, reward->transform(), "TouchBlocker", Color(0, 0, 0, 0), {0, 0}, {0, 0});
    blocker->gameObject()->GetComponent<RectTransform>()->Stretch();
    blocker->gameObject()->SetActive(false);
    menu->_touchBlockerCanvas = rewardCanvas;
    menu->_touchBlockerImage = blocker;
    // Offsets from the top centre, with the middle slot 40 higher so that the three form an arc.
    const Vec2 slots[3] = {{-190, -880}, {0, -840}, {190, -880}};
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = UiRect(w, reward->transform(), "Slot_" + std::to_string(i), slots[i], {170, 170}, {0.5f, 1});
        UiPlainImage(w, slot->transform(), "Glow", Color(1, 0.95f, 0.6f, 0.25f), {0, 0}, {170, 170}, 85);
        slot->SetActive(false);
        menu->_starPositions.push_back(slot->GetComponent<RectTransform>());
    }
    // A second loop puts every star after all the glows among the siblings. Each star is 150 wide
    // on a 170 glow.
    for (int i = 0; i < 3; ++i) {
        StarData* star = BuildStarWidget(w, reward->transform(), ("Star_" + std::to_string(i)).c_str(), slots[i], 150, 0);
        // The slots are anchored at the top centre, so the star needs the same anchor for the
        // shared offsets to land on the same place.
        if (auto* rt = star->gameObject()->GetComponent<RectTransform>()) rt->SetAnchor({0.5f, 1});
        star->gameObject()->SetActive(false);
        menu->_stars.push_back(star);
    }
    // Repeats the numbers of the home button's star icon: the button's -430 from the top and the
    // icon's -108 to the side. If either moves, this has to move with it.
    GameObject* target = UiRect(w, reward->transform(), "Target", {-108, -430}, {10, 10}, {0.5f, 1});
    menu->_starTarget = target->GetComponent<RectTransform>();
    OnButtonLayer(reward);
    // The call above moved the whole tree, root included, to the button layer; this puts the
    // canvas object itself back on the UI layer.
    reward->SetLayer(Layers::UI);
    reward->SetActive(false);
    return menu;
}

}  // namespace sh::game
