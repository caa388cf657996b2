/*
 * Calls optional hooks on the page's Module object; where the page defines no hook, the call does
 * nothing or answers false.
 */
#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

namespace sh::web {

void PersistStorage() {
    EM_ASM({
        if (Module.sinkholePersist) Module.sinkholePersist();
    });
}

bool StorageIsPersistent() {
    return EM_ASM_INT({ return Module.sinkholeStorageOk ? 1 : 0; }) != 0;
}

void ShowFatal(const std::string& message) {
    // UTF8ToString copies the text into a JavaScript string during the call, while the message is
    // still alive.
    EM_ASM({
        if (Module.sinkholeFatal) Module.sinkholeFatal(UTF8ToString($0));
    }, message.c_str());
}

void FirstFrameShown() {
    EM_ASM({
        if (Module.sinkholeFirstFrame) Module.sinkholeFirstFrame();
    });
}

bool FetchFont(const std::string& path) {
    return EM_ASM_INT({
        return Module.sinkholeFetchFont ? Module.sinkholeFetchFont(UTF8ToString($0)) : 0;
    }, path.c_str()) != 0;
}

}  // namespace sh::web
