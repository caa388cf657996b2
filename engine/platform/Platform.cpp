/*
 * Answers questions and takes requests about the platform from one process-wide state. Review
 * requests are only counted and logged, and accepted addresses are recorded whether or not a
 * browser is started, which needs SetBrowserLaunchEnabled(true). Reset puts all of it back to
 * defaults, with browser launching off.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

namespace sh {

namespace {

struct State {
    bool forcedOffline = false;
    int lastReachable = -1;  // -1 until first asked
    int reviewRequests = 0;
    bool browserEnabled = false;
    std::vector<std::string> openedUrls;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

// Defined in PlatformUrl.cpp.
void LaunchBrowser(const std::string& url);

bool Platform::AnyInterfaceReachable(const std::vector<NetworkInterfaceInfo>& interfaces) {
    for (const NetworkInterfaceInfo& i : interfaces)
        if (i.up && !i.loopback) return true;
    return false;
}

bool Platform::IsNetworkReachable() {
    // Forcing offline skips the interface query. The result is logged only when it changes; since
    // -1 matches neither 0 nor 1, the first answer is logged too.
    const bool reachable = !S().forcedOffline && AnyInterfaceReachable(NetworkInterfaces());
    if (S().lastReachable != static_cast<int>(reachable)) {
        S().lastReachable = reachable;
        Log::Info("Platform: network ", reachable ? "reachable" : "not reachable",
                  S().forcedOffline ? " (forced offline)" : "");
    }
    return reachable;
}

void Platform::SetForcedOffline(bool offline) {
    S().forcedOffline = offline;
}
bool Platform::ForcedOffline() {
    return S().forcedOffline;
}

void Platform::RequestReview() {
    ++S().reviewRequests;
    Log::Info("Platform: in-app review requested");
}

int Platform::ReviewRequests() {
    return S().reviewRequests;
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        std::string shown;
        // Control characters become '?' so a refused address cannot break up the log line, and at
        // most 80 bytes of it are shown.
        for (char c : url.substr(0, 80))
            shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        Log::Warning("Platform: refused to open \"", shown, "\": only http and https addresses are opened");
        return false;
    }
    std::string address(url);
    S().openedUrls.push_back(address);
    Log::Info("Platform: open URL ", address);
    if (S().browserEnabled) LaunchBrowser(address);
    // True means accepted and recorded, not that a browser opened.
    return true;
}

void Platform::SetBrowserLaunchEnabled(bool enabled) {
    S().browserEnabled = enabled;
}
const std::vector<std::string>& Platform::OpenedUrls() {
    return S().openedUrls;
}

void Platform::Reset() {
    S() = State{};
}

}  // namespace sh
