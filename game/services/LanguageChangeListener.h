#pragma once
// Runs a callback whenever the language changes, for texts built in code (upgrade headers,
// prices) that have no translation component of their own.

#include <functional>

#include "engine/core/Behaviour.h"

namespace sh::game {

class LanguageChangeListener : public sh::Behaviour {
public:
    std::function<void()> onChanged;

    LanguageChangeListener() = default;
    explicit LanguageChangeListener(std::function<void()> fn) : onChanged(std::move(fn)) {}
    LanguageChangeListener(const LanguageChangeListener& o) : sh::Behaviour(o), onChanged(o.onChanged) {}

    void Start() override;
    void OnDestroy() override;

private:
    int subscription_ = 0;
};

}  // namespace sh::game
