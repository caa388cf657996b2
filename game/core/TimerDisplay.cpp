/*
 * Formats the level time and turns threshold crossings into colour and pulse tweens.
 * EvaluateTimerThresholds compares the time with two limits and updates the caller's two flags, so
 * each change is reported once per crossing. Apply then plays the returned step on whichever of
 * the text, fill and pulse parts are set.
 */
#include "game/core/TimerDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "game/ui/NumberText.h"

namespace sh::game {

std::string FormatTimer(float seconds) {
    // Negative time shows as 0:00. Both parts are cut, not rounded, so 59.9 gives 0:59.
    float t = std::max(seconds, 0.0f);
    int minutes = static_cast<int>(t / 60.0f);
    int secs = static_cast<int>(std::fmod(t, 60.0f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", minutes, secs);
    return buf;
}

std::string FormatFuel(float seconds) { return NumberText::Fixed1(seconds); }

TimerThresholdStep EvaluateTimerThresholds(float time, float total, bool& beeping, bool& colorChanged) {
    TimerThresholdStep s;
    // A total of 60 gives min(18, 10) = 10, and a total of 20 gives 6. With 60 the yellow limit is
    // 36, so yellow comes before red as time runs down.
    const float b = std::min(0.3f * total, 10.0f);
    // The two upward checks matter when time is added: they undo a warning and clear its flag, so
    // it can start again later.
    if (time > b && beeping) {
        s.stopBeeping = true;
        beeping = false;
    }
    if (time > 0.6f * total && colorChanged) {
        s.restoreGreen = true;
        colorChanged = false;
    }
    // A drop from plenty of time straight to b or below sets startBeeping and turnYellow in the
    // same step.
    if (time <= b && !beeping) {
        s.startBeeping = true;
        beeping = true;
    }
    if (time <= 0.6f * total && !colorChanged) {
        s.turnYellow = true;
        colorChanged = true;
    }
    return s;
}

void TimerDisplay::ShowTime(float seconds, bool fuel) const {
    if (timerText) timerText->SetText(fuel ? FormatFuel(seconds) : FormatTimer(seconds));
}

void TimerDisplay::StartFill(float seconds) const {
    if (!fillImage) return;
    // An earlier fill tween would go on changing fillAmount, so it is stopped before the reset to
    // full.
    motion::DOKill(fillImage);
    fillImage->fillAmount = 1;
    motion::DOFillAmount(fillImage, 0, seconds).SetEase(Ease::Linear);
}

void TimerDisplay::EmptyFill() const {
    if (!fillImage) return;
    motion::DOKill(fillImage);
    fillImage->fillAmount = 0;
}

void TimerDisplay::Apply(const TimerThresholdStep& s) const {
    // The digits follow the fill's warning colours (their own colour while there is plenty of
    // time), so the warning reads even where the thin fill bar does not. A tick never both
    // starts and stops a warning, so one colour wins.
    if (timerText && (s.startBeeping || s.turnYellow || s.restoreGreen || s.stopBeeping)) {
        // Yellow is the default because a stopBeeping alone means time is above b but not above
        // 0.6 of the total. Red is tested first, so it wins over yellow for the digits.
        Color to = TimerColors::yellow;
        float duration = 0.1f;
        if (s.startBeeping) {
            to = TimerColors::red;
            duration = 0.5f;
        } else if (s.turnYellow) {
            duration = 0.5f;
        } else if (s.restoreGreen) {
            to = textColor;
        }
        motion::DOKill(timerText);
        motion::DOColor(timerText, to, duration).SetEase(Ease::Linear);
    }
    if (s.stopBeeping) {
        if (pulseTarget) {
            // The pulse loops without end, so it must be killed before the scale can settle back
            // at 1.
            motion::DOKill(pulseTarget);
            motion::DOScale(pulseTarget, 1.0f, 0.1f).SetEase(Ease::Linear);
        }
        if (fillImage) motion::DOColor(fillImage, TimerColors::yellow, 0.1f).SetEase(Ease::Linear);
    }
    if (s.restoreGreen && fillImage)
        motion::DOColor(fillImage, TimerColors::green, 0.1f).SetEase(Ease::Linear);
    if (s.startBeeping) {
        if (pulseTarget)
            motion::DOScale(pulseTarget, 1.08f, 0.1f)
                .SetEase(Ease::Linear)
                .SetLoops(kInfiniteLoops, LoopType::Yoyo);
        if (fillImage) motion::DOColor(fillImage, TimerColors::red, 0.5f).SetEase(Ease::Linear);
    }
    if (s.turnYellow && fillImage)
        motion::DOColor(fillImage, TimerColors::yellow, 0.5f).SetEase(Ease::Linear);
}

}  // namespace sh::game
