#pragma once
// Watches network reachability and blocks the game with a popup while there is none; the
// popup's reconnect button starts watching again and the popup goes once the network is back.

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

namespace sh {
class GameObject;
}

namespace sh::game {

class ConnectivityManager : public Behaviour {
public:
    GameObject* _networkConnectivityPanel = nullptr;
    GameObject* _networkConnectivityPopup = nullptr;
    float _pingInterval = 2.0f;  // seconds of real time between checks
    bool isConnected = true;

    void TestConnection();
    void ReconnectClicked();
    bool IsWatching() const { return watching_; }

    void Start() override;

private:
    Routine NetworkReachability();
    RoutineHandle _networkReachabiltyRoutine{};
    bool watching_ = false;
};

}  // namespace sh::game
