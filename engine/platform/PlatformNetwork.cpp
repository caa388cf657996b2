// The host's network interfaces, read with getifaddrs.

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace sh {

std::vector<NetworkInterfaceInfo> Platform::NetworkInterfaces() {
    std::vector<NetworkInterfaceInfo> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning("Platform: cannot list network interfaces; treating the network as unreachable");
        return out;
    }
    // getifaddrs lists an interface once per address family; keep one entry per name.
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        const std::string name = a->ifa_name;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const NetworkInterfaceInfo& i) { return i.name == name; });
        if (it == out.end()) it = out.insert(out.end(), NetworkInterfaceInfo{name, false, false});
        it->up = it->up || (a->ifa_flags & IFF_UP) != 0;
        it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
    }
    freeifaddrs(list);
    return out;
}

}  // namespace sh
