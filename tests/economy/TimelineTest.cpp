/*
 * Checks the row of level circles, the power bar's sliders and labels, and the image shown for an
 * unlocked weapon. Levels are passed as indices from 0 while the circles print them from 1, so
 * index 4 reads "5". A dynamic row starts just after one bonus level and runs through the next,
 * and a static row starts at the current level. The tests wire the parts by hand, call the setters
 * and read back active flags and texts, stepping frames where a change takes time.
 */
#include <limits>

#include "MetaTestSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/LevelProgressTimeline.h"

namespace sh::game {
namespace {

using testing::MetaTest;

std::string Numbered(std::string prefix, int i) {
    return prefix.append(std::to_string(i));
}

TEST(TimelineSpan, RunsFromAfterTheLastBonusToTheNext) {
    struct Case {
        int level, first, last;
    };
    // The bonus level closes its span: 8 still gives 4 to 8, and 9 opens the next. Spans are four
    // or five levels long, so the start cannot be had by dividing by a fixed length.
    for (const Case& c :
         {Case{0, 0, 3}, Case{2, 0, 3}, Case{3, 0, 3}, Case{4, 4, 8}, Case{5, 4, 8}, Case{8, 4, 8},
          Case{9, 9, 12}, Case{12, 9, 12}, Case{13, 13, 16}, Case{101, 101, 104},
          // Out-of-range indices (a corrupt save) are held to the playable range.
          Case{-7, 0, 3}, Case{std::numeric_limits<int>::max(), 999997, 1000000}}) {
        TimelineSpan s = DynamicTimelineSpan(c.level);
        EXPECT_EQ(s.first, c.first) << c.level;
        EXPECT_EQ(s.last, c.last) << c.level;
    }
}

class TimelineTest : public MetaTest {
protected:
    // A circle as the builder makes it: label, bonus mark and the two backgrounds.
    GameObject* MakeCircle(Transform* parent, const std::string& name) {
        GameObject* go = Element(name, parent);
        auto* c = go->AddComponent<TimelineLevelCircle>();
        c->currentLevelBackground = Element("Current", go->transform());
        c->notCurrentLevelBackground = Element("Other", go->transform());
        c->bonusLevelIndicator = Element("Bonus", go->transform());
        c->levelLabel = Element("Label", go->transform())->AddComponent<Text>();
        return go;
    }
    // What a player would see of one circle, gathered so that the tests can compare it in one go.
    struct Shown {
        std::string label;  // empty when the label is hidden
        bool bonus, current;
    };
    // A hidden label reads as empty whatever text it still holds, so a number left over from
    // before does not count as shown.
    static Shown Read(TimelineLevelCircle* c) {
        return {c->levelLabel->gameObject()->activeSelf() ? c->levelLabel->text() : "",
                c->bonusLevelIndicator->activeSelf(), c->currentLevelBackground->activeSelf()};
    }
};

TEST_F(TimelineTest, DynamicRowAroundBonusLevels) {
    GameObject* holder = world.Create("Templates");
    // The inactive holder keeps the template itself out of view; the timeline is given it as the
    // pattern for its circles.
    holder->SetActive(false);
    GameObject* tpl = MakeCircle(holder->transform(), "Circle");
    GameObject* timelineGo = Element("Timeline", canvas());
    auto* t = timelineGo->AddComponent<DynamicTimeline>();
    t->levelCirclesParent = Element("Circles", timelineGo->transform())->transform();
    t->circleTemplate = tpl;

    // currentIndex is the place in the row, not the level: level 5 lies in the span 4 to 8, so it
    // is 5 - 4 = 1. The closing bonus level has the mark until it is the current one, and then its
    // number: level 8 ends its row with "9".
    struct Case {
        int level;
        std::vector<std::string> labels;
        int currentIndex;
    };
    // "" = the bonus mark in place of the number.
    for (const Case& c : {Case{0, {"1", "2", "3", ""}, 0}, Case{3, {"1", "2", "3", "4"}, 3},
                          Case{5, {"5", "6", "7", "8", ""}, 1}, Case{8, {"5", "6", "7", "8", "9"}, 4},
                          Case{9, {"10", "11", "12", ""}, 0}}) {
        t->SetLevel(c.level);
        Frames(1);  // the old row goes at the end of the frame
        std::vector<TimelineLevelCircle*> circles = t->Circles();
        ASSERT_EQ(circles.size(), c.labels.size()) << c.level;
        for (size_t i = 0; i < circles.size(); ++i) {
            Shown s = Read(circles[i]);
            EXPECT_EQ(s.label, c.labels[i]) << "level " << c.level << " circle " << i;
            EXPECT_EQ(s.bonus, c.labels[i].empty()) << "level " << c.level << " circle " << i;
            EXPECT_EQ(s.current, static_cast<int>(i) == c.currentIndex)
                << "level " << c.level << " circle " << i;
            // Exactly one of the two backgrounds is on, so they have to be switched together.
            EXPECT_EQ(circles[i]->notCurrentLevelBackground->activeSelf(), !s.current);
        }
    }
    // The last case, level 9, spans 9 to 12, which makes four circles. More would mean that
    // circles of earlier rows were left under the parent.
    EXPECT_EQ(t->levelCirclesParent->childCount(), 4);
}

TEST_F(TimelineTest, StaticRowStartsAtTheCurrentLevel) {
    GameObject* timelineGo = Element("Timeline", canvas());
    auto* t = timelineGo->AddComponent<StaticTimeline>();
    for (int i = 0; i < 3; ++i)
        t->levelCircles.push_back(
            MakeCircle(timelineGo->transform(), Numbered("C", i))->GetComponent<TimelineLevelCircle>());
    // Circle i stands for level 2 + i, so the three show "3", the bonus mark for index 3, and "5".
    t->SetLevel(2);
    EXPECT_EQ(Read(t->levelCircles[0]).label, "3");
    EXPECT_TRUE(Read(t->levelCircles[0]).current);
    EXPECT_TRUE(Read(t->levelCircles[1]).bonus) << "index 3 is a bonus level";
    EXPECT_EQ(Read(t->levelCircles[1]).label, "");
    EXPECT_FALSE(Read(t->levelCircles[1]).current);
    EXPECT_EQ(Read(t->levelCircles[2]).label, "5");

    t->Hide();
    // Hiding is animated, so the scale is read after 0.6 s and with a small tolerance.
    Seconds(0.6);
    EXPECT_NEAR(timelineGo->transform()->localScale().x, 0, 1e-4);
}

TEST_F(TimelineTest, PowerBarSlidersAndLabels) {
    GameObject* barGo = Element("PowerBar", canvas());
    auto* bar = barGo->AddComponent<WeaponCollectionProgressBar>();
    bar->attackPowerSlider = Element("Power", barGo->transform())->AddComponent<Slider>();
    bar->bestAttackPowerSlider = Element("Best", barGo->transform())->AddComponent<Slider>();
    bar->attackPowerCurrentValue = Element("PowerText", barGo->transform())->AddComponent<Text>();
    bar->bestAttackPowerValue = Element("BestText", barGo->transform())->AddComponent<Text>();
    bar->levelAttemptLabel = Element("Attempt", barGo->transform())->AddComponent<Text>();

    // A value beyond the slider's previous range is kept, not clamped to it.
    bar->EnableBestAttackPowerSlider(0, 120, 80);
    EXPECT_EQ(bar->bestAttackPowerSlider->value(), 80);
    // The label is the best-score tag, a space, the value and the power tag. It is built from the
    // bar's own fields, so the check holds whatever the tags are.
    std::string best = bar->bestIconTag;
    best.append(" 80").append(bar->powerIconTag);
    EXPECT_EQ(bar->bestAttackPowerValue->text(), best);
    bar->SetAttackPowerSliderValues(0, 200, 0);
    bar->SetAttackPowerSliderValue(150);
    // The slider may take a moment to reach a new value, so it gets 0.2 s before it is read.
    Seconds(0.2);
    EXPECT_FLOAT_EQ(bar->attackPowerSlider->value(), 150);
    // One decimal is kept, 12.345 giving 12.3, while the whole value 80 above has none.
    bar->SetAttackPowerLabelValue(12.345f);
    EXPECT_EQ(bar->attackPowerCurrentValue->text(), std::string("12.3").append(bar->powerIconTag));

    bar->SetAttempt(3);
    EXPECT_EQ(bar->levelAttemptLabel->text(), "ATTEMPT: 3");
    bar->SetTargetPowerReachedText();
    EXPECT_EQ(bar->levelAttemptLabel->text(), "COMPLETE");
    // The refresh writes the label anew, and it must remember the flag: without it, the attempt
    // number would come back.
    bar->SetAttempt(4, true);
    bar->RefreshLanguage();
    EXPECT_EQ(bar->levelAttemptLabel->text(), "") << "a menu-chosen level shows no attempt";

    bar->HideSliders();
    EXPECT_FALSE(bar->attackPowerSlider->gameObject()->activeSelf());
    EXPECT_FALSE(bar->bestAttackPowerSlider->gameObject()->activeSelf());
}

TEST_F(TimelineTest, UnlockSpriteShowsTheWeaponsImage) {
    GameObject* go = Element("Unlock", canvas());
    auto* u = go->AddComponent<UnlockWeaponSprites>();
    u->background = Element("Background", go->transform());
    u->useBackground = true;
    for (int i = 0; i < 3; ++i) {
        GameObject* img = Element(Numbered("W", i), go->transform());
        // Hidden at the start, so an image found active later was turned on by Show.
        img->SetActive(false);
        u->sprites.push_back(img->AddComponent<Image>());
    }
    auto sprite = std::make_shared<Sprite>();
    // Show counts weapons from 1, so 2 lights sprites[1]. With three images, both 0 and 9 below
    // are out of range.
    u->Show(2, sprite);
    EXPECT_TRUE(u->sprites[1]->gameObject()->activeSelf());
    EXPECT_EQ(u->sprites[1]->sprite, sprite);
    EXPECT_FALSE(u->sprites[0]->gameObject()->activeSelf());
    u->Show(0, sprite);
    u->Show(9, sprite);  // out of range: logged, nothing shown
    // Has to clear the background as well as the image, since Show turned on the second image and
    // the background was active from the start.
    u->HideAll();
    EXPECT_FALSE(u->background->activeSelf());
    EXPECT_FALSE(u->sprites[1]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace sh::game
