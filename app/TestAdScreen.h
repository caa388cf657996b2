#pragma once
// The window build's stand-in for a real ad: while the local service has an ad open, a
// full-screen card counts down its time and offers "Finish" (watch to the end) and
// "Close" (leave early). It sits on its own top canvas and survives scene loads.

#include "engine/core/Behaviour.h"

namespace sh {
class Text;
class Button;
}  // namespace sh

namespace sh::service {
class LocalService;
}

namespace sh::app {

class TestAdScreen : public Behaviour {
public:
    TestAdScreen() = default;
    TestAdScreen(const TestAdScreen&) = delete;
    // Builds the canvas and its card, hidden until an ad opens.
    static TestAdScreen* Create(World& world, service::LocalService& service);
    void Update() override;

private:
    service::LocalService* service_ = nullptr;
    GameObject* card_ = nullptr;
    Text* title_ = nullptr;
    Text* countdown_ = nullptr;
};

}  // namespace sh::app
