// The browser's side of the platform calls: links open in a new tab, and the network is
// what navigator.onLine says.

#include <emscripten.h>

#include "engine/platform/Platform.h"

namespace sh {

void LaunchBrowser(const std::string& url) {
    EM_ASM({
        window.open(UTF8ToString($0), '_blank', 'noopener');
    }, url.c_str());
}

std::vector<NetworkInterfaceInfo> Platform::NetworkInterfaces() {
    const bool online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
    return {NetworkInterfaceInfo{"browser", online, false}};
}

}  // namespace sh
