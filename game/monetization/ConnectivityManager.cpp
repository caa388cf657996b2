/*
 * Polls network reachability in a single coroutine and raises the panel when the network drops.
 * The loop ends once the panel is up, so checking resumes only through another TestConnection
 * call, such as the one in ReconnectClicked; the new loop hides the panel on its first check that
 * finds the network.
 */
#include "game/monetization/ConnectivityManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "game/config/ABTest.h"
#include "game/ui/Feedback.h"

namespace sh::game {

void ConnectivityManager::Start() {
    isConnected = true;
    TestConnection();
}

void ConnectivityManager::TestConnection() {
    // Keeps repeated taps from running two loops at once.
    if (watching_) return;
    _networkReachabiltyRoutine = StartCoroutine(NetworkReachability());
}

void ConnectivityManager::ReconnectClicked() {
    Log::Info("Connectivity: reconnect asked");
    TestConnection();
}

Routine ConnectivityManager::NetworkReachability() {
    if (ABTest::instance && !ABTest::instance->can_show_no_internet_popup) co_return;
    watching_ = true;
    while (true) {
        const bool reachable = Platform::IsNetworkReachable();
        if (reachable && !isConnected) {
            isConnected = true;
            if (_networkConnectivityPanel) _networkConnectivityPanel->SetActive(false);
        } else if (!reachable && isConnected) {
            isConnected = false;
            Log::Warning("Connectivity: no network; the game waits for it");
            if (_networkConnectivityPanel) _networkConnectivityPanel->SetActive(true);
            if (_networkConnectivityPopup) feedback::PopIn(_networkConnectivityPopup->transform(), 0.3f);
            // Leaving the loop clears watching_, without which TestConnection would refuse the
            // next tap.
            break;
        }
        co_await WaitForSecondsRealtime(_pingInterval);
    }
    watching_ = false;
}

}  // namespace sh::game
