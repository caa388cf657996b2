/*
 * Creates the settings panel and its gear button as a tree of UI objects, then hands the parts the
 * controller needs to a SettingsPanel component. A Builder makes the elements from small pieces:
 * Element or Stretched creates the rectangle, Shape and Label put graphics on it, and SwitchRow,
 * Gear and LanguageList combine these into controls. BuildSettingsPanel lays the controls out from
 * the top down, adds the component, fills its fields and connects the clicks. Creation order
 * matters, because later siblings are drawn over earlier ones and OnClick needs a Button already
 * on its object.
 */
#include "game/services/SettingsPanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/services/AutoscrollDropdown.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/services/SettingsPanel.h"

namespace sh::game {

namespace {

// Row positions are measured from the panel's top edge, so they are negative and grow downwards.
// The three switches land at -270, -410 and -550.
constexpr float kTitleY = -110;
constexpr float kFirstRowY = -270;
constexpr float kRowStep = 140;
constexpr float kSwitchWidth = 180, kSwitchHeight = 92, kKnobSize = 76;
constexpr float kListHeight = 560, kItemHeight = 96;

// Holds references only, so it must not outlive the call that made it: the style may be the
// temporary created for the default argument of BuildSettingsPanel.
struct Builder {
    sh::World& world;
    const SettingsPanelStyle& style;

    // The anchor is a point in the parent as fractions, with y = 1 at the top, and `pos` is the
    // offset of the element's pivot from it. Rows that must start at a fixed left edge pass the
    // pivot {0, 0.5}, so a change of width leaves that edge in place.
    sh::GameObject* Element(const char* name, sh::Transform* parent, sh::Vec2 anchor, sh::Vec2 pos,
                            sh::Vec2 size, sh::Vec2 pivot = {0.5f, 0.5f}) {
        sh::GameObject* go = world.Create(name, parent);
        auto* rt = go->AddComponent<sh::RectTransform>();
        rt->SetAnchor(anchor);
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    sh::GameObject* Stretched(const char* name, sh::Transform* parent, float inset = 0) {
        sh::GameObject* go = world.Create(name, parent);
        go->AddComponent<sh::RectTransform>()->Stretch(inset);
        return go;
    }
    // Shapes ignore touches unless asked, so decorations such as knobs and faces don't take the
    // press meant for the button under them.
    sh::Image* Shape(sh::GameObject* go, sh::Color color, float radius, bool raycast = false) {
        auto* image = go->AddComponent<sh::Image>();
        image->color = color;
        image->cornerRadius = radius;
        image->raycastTarget = raycast;
        return image;
    }
    // Text stays on one line and shrinks to fit its box, down to half of `size`: a 58 label may go
    // to 29. This leaves room for translations longer than the English words.
    sh::Text* Label(sh::GameObject* go, float size, sh::HAlign align, sh::Color color, float outline = 4) {
        auto* text = go->AddComponent<sh::Text>();
        text->fontSize = size;
        text->alignment = align;
        text->color = color;
        text->outlineWidth = outline;
        text->autoSize = true;
        text->maxSize = size;
        text->minSize = size * 0.5f;
        text->wrap = false;
        return text;
    }
    // A face over a darker lower lip, the look of every raised element.
    sh::GameObject* Raised(sh::GameObject* go, sh::Color face, sh::Color lip, float radius, float lipHeight) {
        // The lip fills the whole element and takes the touches. The face is shorter by
        // `lipHeight` and moved up by half of that, so the tops line up and the lip shows only at
        // the bottom. With 18, the face loses 9 at each end and rises 9, leaving 0 above and 18
        // below.
        Shape(go, lip, radius, true);
        sh::GameObject* top = Stretched("Face", go->transform());
        auto* rt = top->GetComponent<sh::RectTransform>();
        rt->sizeDelta = {0, -lipHeight};
        rt->anchoredPosition = {0, lipHeight * 0.5f};
        Shape(top, face, radius);
        return top;
    }

    // The gear is a child of the canvas, not of the panel, so it stays on screen when the panel
    // slides away. Its face is 8 smaller than the base and 4 higher, which leaves a lip of 8 at
    // the bottom and none at the top.
    sh::GameObject* Gear(sh::Transform* canvas) {
        sh::GameObject* button = Element("SettingsButton", canvas, {0, 1}, {120, -120}, {150, 150});
        Shape(button, style.gearLip, 75, true);
        sh::GameObject* face = Element("Face", button->transform(), {0.5f, 0.5f}, {0, 4}, {142, 142});
        Shape(face, style.gearBase, 71);
        // Each bar crosses the centre and sticks out on both sides, so four bars at 0, 45, 90 and
        // 135 degrees make eight teeth.
        for (int i = 0; i < 4; ++i) {
            sh::GameObject* tooth = Element("Tooth", face->transform(), {0.5f, 0.5f}, {0, 0}, {104, 26});
            tooth->transform()->SetLocalEulerAngles({0, 0, 45.0f * static_cast<float>(i)});
            Shape(tooth, style.gear, 7);
        }
        // The ring covers the crossing of the bars, and the hub, in the base colour, looks like a
        // hole in it. Both must come after the teeth to be drawn over them.
        Shape(Element("Ring", face->transform(), {0.5f, 0.5f}, {0, 0}, {76, 76}), style.gear, 38);
        Shape(Element("Hub", face->transform(), {0.5f, 0.5f}, {0, 0}, {30, 30}), style.gearBase, 15);
        button->AddComponent<sh::Button>();
        return button;
    }

    // A labelled switch row; returns the switch (background image on it, knob below).
    sh::GameObject* SwitchRow(sh::Transform* panel, const char* labelName, const char* key,
                              const char* switchName, float y) {
        sh::GameObject* label = Element(labelName, panel, {0, 1}, {60, y}, {440, 100}, {0, 0.5f});
        Label(label, 58, sh::HAlign::Left, style.text);
        label->AddComponent<LocalizedText_TMP>(key);
        // A corner radius of half the height gives the switch round ends. It is built in the on
        // state, colour and knob alike, which matches the component's default flags until the
        // saved state is read.
        sh::GameObject* sw = Element(switchName, panel, {1, 1}, {-160, y}, {kSwitchWidth, kSwitchHeight});
        Shape(sw, style.switchOn, kSwitchHeight * 0.5f, true);
        // BuildSettingsPanel finds this child by the name "Knob", so the two must change together.
        // With the default travel of 44 the knob reaches 44 + 38 = 82 of the switch's half width
        // of 90, a gap of 8 that equals the one above and below it.
        sh::GameObject* knob =
            Element("Knob", sw->transform(), {0.5f, 0.5f}, {style.knobTravel, 0}, {kKnobSize, kKnobSize});
        Shape(knob, style.knob, kKnobSize * 0.5f);
        sw->AddComponent<sh::Button>();
        return sw;
    }

    // Builds the closed box with its caption and arrow, then the two templates the dropdown is
    // given for its list and its rows. The Dropdown component comes last because it points at all
    // of these.
    sh::Dropdown* LanguageList(sh::Transform* panel, float y) {
        sh::GameObject* go = Element("LanguageDropdown", panel, {0.5f, 1}, {0, y}, {700, 110});
        Shape(go, style.listFace, 30, true);
        sh::GameObject* caption = Element("Label", go->transform(), {0, 0.5f}, {40, 0}, {540, 90}, {0, 0.5f});
        sh::Text* captionText = Label(caption, 52, sh::HAlign::Left, style.listText, 0);
        sh::GameObject* arrow = Element("Arrow", go->transform(), {1, 0.5f}, {-60, 0}, {70, 70});
        Label(arrow, 44, sh::HAlign::Center, style.listText, 0)
            ->SetText("\xE2\x96\xBC");  // a down-pointing triangle

        // Templates live under an inactive holder so they never wake.
        sh::GameObject* holder = world.Create("Templates", go->transform());
        holder->SetActive(false);
        sh::GameObject* list =
            Element("List", holder->transform(), {0.5f, 0}, {0, -12}, {700, kListHeight}, {0.5f, 1});
        Shape(list, style.listFace, 30, true);
        // Rows beyond the list's height are clipped here and reached by scrolling; clamped
        // movement keeps the content from being dragged past its ends.
        list->AddComponent<sh::RectMask>();
        auto* scroll = list->AddComponent<sh::ScrollRect>();
        scroll->movementType = sh::ScrollRect::Movement::Clamped;
        sh::GameObject* content =
            Element("Content", list->transform(), {0.5f, 1}, {0, 0}, {700, 0}, {0.5f, 1});
        auto* layout = content->AddComponent<sh::VerticalLayoutGroup>();
        // The content starts with height 0 and takes its height from its rows, so any number of
        // languages fits. The side padding of 12 leaves 700 - 24 = 676 for a row, the width the
        // item template is made with.
        layout->fitContent = true;
        layout->controlChildWidth = true;
        layout->padding = {12, 12, 16, 16};
        scroll->content = content->GetComponent<sh::RectTransform>();

        sh::GameObject* item = Element("Item", holder->transform(), {0.5f, 1}, {0, 0}, {676, kItemHeight});
        // Fully transparent, but it takes touches, so the whole row can be pressed and not just
        // its text.
        Shape(item, {1, 1, 1, 0}, 0, true);
        auto* toggle = item->AddComponent<sh::Toggle>();
        sh::GameObject* highlight = Stretched("Highlight", item->transform(), 4);
        toggle->graphic = Shape(highlight, style.listHighlight, 22);
        highlight->SetActive(false);  // the toggle starts off
        sh::GameObject* itemLabel = Stretched("Label", item->transform(), 0);
        // On a stretched rectangle a negative size is a margin: -60 leaves 30 free on each side.
        itemLabel->GetComponent<sh::RectTransform>()->sizeDelta = {-60, 0};
        Label(itemLabel, 48, sh::HAlign::Left, style.listText, 0);

        auto* dropdown = go->AddComponent<sh::Dropdown>();
        dropdown->captionText = captionText;
        dropdown->listTemplate = list;
        dropdown->itemTemplate = item;
        go->AddComponent<AutoscrollDropdown>()->_dropdown = dropdown;
        return dropdown;
    }
};

// Connects a button to a method of the panel. The listener keeps a handle and not a raw pointer
// because the gear is outside the panel's tree and may outlive it; a click after the panel is gone
// then does nothing. `go` must already have its Button.
template <typename Fn>
void OnClick(sh::GameObject* go, SettingsPanel* panel, Fn fn) {
    sh::Handle<SettingsPanel> target = panel->handle<SettingsPanel>();
    go->GetComponent<sh::Button>()->onClick.AddListener([target, fn] {
        if (SettingsPanel* p = target.Get()) (p->*fn)();
    });
}

}  // namespace

SettingsPanel* BuildSettingsPanel(sh::World& world, sh::Transform* canvasRoot,
                                  const SettingsPanelStyle& style) {
    Builder b{world, style};

    // The left edge is the pivot and the panel starts at its closed position, so nothing slides on
    // the first frame. With the default style it spans -900 to -80, wholly left of the canvas.
    sh::GameObject* panelGo = b.Element("SettingsPanel", canvasRoot, {0, 0.5f}, {style.panelClosedX, 0},
                                        {style.panelWidth, style.panelHeight}, {0, 0.5f});
    b.Raised(panelGo, style.panelFace, style.panelLip, 56, 18);
    sh::Transform* panel = panelGo->transform();

    sh::GameObject* title = b.Element("Title", panel, {0.5f, 1}, {0, kTitleY}, {700, 120});
    b.Label(title, 80, sh::HAlign::Center, style.text, 6);
    title->AddComponent<LocalizedText_TMP>("Settings");

    sh::GameObject* sound = b.SwitchRow(panel, "SoundLabel", "Sound", "SoundToggle", kFirstRowY);
    sh::GameObject* music = b.SwitchRow(panel, "MusicLabel", "Music", "MusicToggle", kFirstRowY - kRowStep);
    sh::GameObject* haptic =
        b.SwitchRow(panel, "VibrationLabel", "Vibration", "VibrationToggle", kFirstRowY - 2 * kRowStep);

    // One step below the last switch plus 10 more: -270 - 420 - 10 = -700. The dropdown and the
    // privacy button are placed relative to this, so they move along when a row is added.
    const float languageY = kFirstRowY - 3 * kRowStep - 10;
    sh::GameObject* languageLabel =
        b.Element("LanguageLabel", panel, {0, 1}, {60, languageY}, {700, 90}, {0, 0.5f});
    b.Label(languageLabel, 52, sh::HAlign::Left, style.text);
    languageLabel->AddComponent<LocalizedText_TMP>("Language");

    sh::GameObject* privacy = b.Element("PrivacyButton", panel, {0.5f, 1}, {0, languageY - 290}, {520, 124});
    sh::GameObject* privacyFace = b.Raised(privacy, style.privacyFace, style.privacyLip, 40, 14);
    sh::GameObject* privacyText = b.Stretched("Label", privacyFace->transform(), 16);
    b.Label(privacyText, 54, sh::HAlign::Center, style.text);
    privacyText->AddComponent<LocalizedText_TMP>("Privacy");
    privacy->AddComponent<sh::Button>();

    sh::GameObject* link = b.Element("DocumentLink", panel, {0.5f, 0}, {0, 90}, {700, 80});
    sh::Text* linkText = b.Label(link, 44, sh::HAlign::Center, style.link, 3);
    // The link has no background shape, so the text itself must take the touches for its Button to
    // be pressed.
    linkText->raycastTarget = true;
    link->AddComponent<LocalizedHyperlink_TMP>("PrivacyPolicy", "privacy");
    link->AddComponent<sh::Button>();

    // Last, so the opened list lies over the elements below it.
    sh::Dropdown* dropdown = b.LanguageList(panel, languageY - 110);

    sh::GameObject* gear = b.Gear(canvasRoot);

    // The fields can be filled after the component is added because the panel first uses them in
    // Start, which runs a frame later.
    auto* settings = panelGo->AddComponent<SettingsPanel>();
    settings->_gdprButton = privacy;
    settings->_soundToggleHandle =
        sound->transform()->Find("Knob")->gameObject()->GetComponent<sh::RectTransform>();
    settings->_musicToggleHandle =
        music->transform()->Find("Knob")->gameObject()->GetComponent<sh::RectTransform>();
    settings->_hapticToggleHandle =
        haptic->transform()->Find("Knob")->gameObject()->GetComponent<sh::RectTransform>();
    // The knob's two positions mirror each other around the switch's centre, the same offset
    // SwitchRow used to place it.
    settings->_onPosition = style.knobTravel;
    settings->_offPosition = -style.knobTravel;
    settings->_toggleTweenDuration = style.knobTweenSeconds;
    settings->_settingsButton = gear->GetComponent<sh::RectTransform>();
    settings->_panel = panelGo->GetComponent<sh::RectTransform>();
    settings->_panelStartPos = style.panelClosedX;
    settings->_panelEndPos = style.panelOpenX;
    settings->_activeColor = style.switchOn;
    settings->_inactiveColor = style.switchOff;
    settings->_tweenDuration = style.panelTweenSeconds;
    settings->_soundBg = sound->GetComponent<sh::Image>();
    settings->_musicBg = music->GetComponent<sh::Image>();
    settings->_hapticBg = haptic->GetComponent<sh::Image>();
    settings->_languageDropdown = dropdown;
    settings->_regionDocumentUrl = style.regionDocumentUrl;

    OnClick(gear, settings, &SettingsPanel::ToggleSettingsPanel);
    OnClick(sound, settings, &SettingsPanel::ToggleSound);
    OnClick(music, settings, &SettingsPanel::ToggleMusic);
    OnClick(haptic, settings, &SettingsPanel::ToggleHaptics);
    OnClick(privacy, settings, &SettingsPanel::ShowGDPR);
    OnClick(link, settings, &SettingsPanel::OpenChineseButtonLink);
    return settings;
}

}  // namespace sh::game
