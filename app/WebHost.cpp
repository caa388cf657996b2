#include "app/WebHost.h"

#include <emscripten.h>

#include <string>

#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/StoreWrites.h"
#include "engine/platform/web/WebPage.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/qa/StateDump.h"
#include "game/scenes/GameContext.h"
#include "game/services/LocalizationManager.h"

namespace sh::app {

namespace {

SessionPtr& Current() {
    static SessionPtr session;
    return session;
}

// The CJK collection is most of the download, so it is fetched only when the game shows a
// language that needs it, and joins the font chain once it has arrived.
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

void LoadLanguageFonts() {
    static bool added = false;
    if (added) return;
    const auto* localization = game::LocalizationManager::Instance;
    TextSystem* text = game::GameContext::Current().text;
    if (!localization || !text) return;
    const game::LanguageCode language = localization->loadedLanguage();
    if (language != game::LanguageCode::Japanese && language != game::LanguageCode::Korean &&
        language != game::LanguageCode::Chinese)
        return;
    if (!web::FetchFont(kCjkFont)) return;
    added = true;
    if (auto face = FontFace::Load(kCjkFont, 0)) {
        text->AddFont(std::move(face));
        Log::Info("web: the CJK font is loaded");
    }
}

void BrowserFrame() {
    static bool firstShown = false;
    LoadLanguageFonts();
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

// Where a named interface element sits, as "x y" in 0..1 of the game area (empty when it is
// not there): tests tap it with a real touch at that point.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sinkhole_element_center(const char* path) {
    static std::string out;
    out.clear();
    sh::World* world = sh::game::GameContext::Current().world;
    sh::Vec2 p;
    if (world && path && sh::UiSystem::NormalisedCenterOf(world->Find(path), p))
        out = std::to_string(p.x) + " " + std::to_string(p.y);
    return out.c_str();
}
