#pragma once
// The small calls the game makes to the device: is there a network, ask for a store review,
// open a web page. Each is logged.

#include <string>
#include <string_view>
#include <vector>

namespace sh {

struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool loopback = false;
};

class Platform {
public:
    // True when some network interface other than loopback is up, unless forced offline.
    // A change of the answer is logged.
    static bool IsNetworkReachable();
    // The rule IsNetworkReachable applies to the host's interfaces.
    static bool AnyInterfaceReachable(const std::vector<NetworkInterfaceInfo>& interfaces);
    static std::vector<NetworkInterfaceInfo> NetworkInterfaces();
    // --offline: every reachability query answers no.
    static void SetForcedOffline(bool offline);
    static bool ForcedOffline();

    // The in-app review prompt; there is no result.
    static void RequestReview();
    static int ReviewRequests();

    // Opens an http or https address in the browser. Anything else is refused (false) with a
    // warning. The browser is started only once enabled (window builds); otherwise the address
    // is just logged.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    static void SetBrowserLaunchEnabled(bool enabled);
    // The addresses accepted so far, for tests and the journal.
    static const std::vector<std::string>& OpenedUrls();

    // Back to defaults; for tests.
    static void Reset();
};

}  // namespace sh
