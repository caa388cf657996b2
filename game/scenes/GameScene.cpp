#include "game/scenes/GameScene.h"

#include "game/config/GameLayers.h"
#include "game/scenes/GameBuild.h"

namespace sh::game {

// One wiring function per area, each in its own Wire<Area>.cpp.
void WireLevelPhysics(GameBuild&);
void WireEconomyHost(GameBuild&);
void WireGameController(GameBuild&);
void WireUpgradeTables(GameBuild&);
void WireWeapons(GameBuild&);
void WireLevel(GameBuild&);
void WireHole(GameBuild&);
void WireJoystick(GameBuild&);
void WireJoystickView(GameBuild&);
void WireCamera(GameBuild&);
void WireLight(GameBuild&);
void WireLook(GameBuild&);
void WirePowerTexts(GameBuild&);
void WireCanvas(GameBuild&);
void WireStartContrast(GameBuild&);
void WireStartScreen(GameBuild&);
void WireHud(GameBuild&);
void WireStartPanel(GameBuild&);
void WireSettings(GameBuild&);
void WireShops(GameBuild&);
void WireChestRoom(GameBuild&);
void WireDailyRewards(GameBuild&);
void WireSizeUpBanner(GameBuild&);
void WireBossLevelClaim(GameBuild&);
void WireFinish(GameBuild&);
void WirePowerups(GameBuild&);
void WireOnboarding(GameBuild&);
void WireCoinFlights(GameBuild&);
void WireStars(GameBuild&);
void WireLevelMenu(GameBuild&);
void WireSagaMap(GameBuild&);
void WireFlatSaga(GameBuild&);
void WireRevive(GameBuild&);
void WireBoss(GameBuild&);
void WireRunner(GameBuild&);
void WireEndScreen(GameBuild&);
void WireWordHuntPanel(GameBuild&);
void WireWordHunt(GameBuild&);
void WireOffers(GameBuild&);
void WireAdPacing(GameBuild&);
void WireStore(GameBuild&);
void WireFooterMenu(GameBuild&);
void WireFortuneWheel(GameBuild&);
void WireTutorialVideo(GameBuild&);
void WireRatingPrompt(GameBuild&);
void WireConnectivity(GameBuild&);
void WireStartScreenSetup(GameBuild&);
void WireHoleRenderer(GameBuild&);
void WireAudio(GameBuild&);
void WireAutoplay(GameBuild&);

namespace {

// The game scene in start order. Creation order is the order objects wake, start and
// update: the physics is set for the level first, the level is placed before the hole, the
// camera reads where the hole stands, and interface panels created later draw over earlier ones.
constexpr WireStep kGameScene[] = {
    WireLevelPhysics,
    WireEconomyHost,
    WireGameController,
    WireUpgradeTables,
    WireWeapons,
    WireLevel,
    WireHole,
    WireJoystick,
    WireCamera,
    WireLight,
    WireLook,
    WirePowerTexts,
    WireCanvas,
    WireStartContrast,
    WireStartScreen,
    WireHud,
    WireJoystickView,
    WireStartPanel,
    WireSettings,
    WireShops,
    WireChestRoom,
    WireDailyRewards,
    WireSizeUpBanner,
    WireWordHuntPanel,
    WireBossLevelClaim,
    WireFinish,
    WirePowerups,
    WireOnboarding,
    WireCoinFlights,
    WireStars,
    WireLevelMenu,
    WireFlatSaga,
    WireRevive,
    WireBoss,
    WireSagaMap,
    WireRunner,
    WireEndScreen,
    WireWordHunt,
    WireOffers,
    WireAdPacing,
    WireStore,
    WireFooterMenu,
    WireFortuneWheel,
    WireTutorialVideo,
    WireRatingPrompt,
    WireConnectivity,
    WireStartScreenSetup,
    WireHoleRenderer,
    WireAudio,
    WireAutoplay,
};

}  // namespace

void BuildGameScene(World& world) {
    layers::DefineGameLayers();
    GameBuild build = StartGameBuild(world);
    for (WireStep step : kGameScene) step(build);
}

}  // namespace sh::game
