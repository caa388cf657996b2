#include "app/WebHost.h"

#include <emscripten.h>

#include <string>

#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/data/StoreWrites.h"
#include "engine/platform/web/WebPage.h"
#include "game/qa/StateDump.h"

namespace sh::app {

namespace {

SessionPtr& Current() {
    static SessionPtr session;
    return session;
}

void BrowserFrame() {
    static bool firstShown = false;
    Session& session = *Current();
    if (!RunFrame(session, FramePacing::Host)) {
        emscripten_cancel_main_loop();
        const int status = FinishRun(session);
        Current().reset();
        Log::Info("web: the run ended with status ", status);
        return;
    }
    if (!firstShown) {
        firstShown = true;
        web::FirstFrameShown();
    }
}

}  // namespace

int RunInBrowser(const Options& options) {
    StoreWrites::SetListener([] { web::PersistStorage(); });
    if (!web::StorageIsPersistent())
        Log::Warning("web: no persistent storage; progress lasts only until the page is closed");
    int status = 0;
    Current() = StartRun(options, status);
    if (!Current()) {
        web::ShowFatal("The game could not start (WebGL 2 is needed).");
        return status;
    }
    // 0: the browser's animation frame, whatever the display's rate.
    emscripten_set_main_loop(BrowserFrame, 0, 0);
    return 0;
}

}  // namespace sh::app

// The test and benchmark hook: the state dump (scene, frame, game values) as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sinkhole_state_json() {
    static std::string json;
    json = sh::game::StateDump::ToJson();
    return json.c_str();
}
