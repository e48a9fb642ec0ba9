#include "tests/integration/RealMainTest.h"

#include "ane/velloranutils/VelloranUtils.h"
#include "asset/EmbeddedAsset.h"
#include "boot/Upstart.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/InstanceManager.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "games/common/GameState.h"
#include "keepAlive/KeepAlive.h"
#include "level/LevelController.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "particlesystem/ParticleHandler.h"
#include "platform/anim/FrameClock.h"
#include "platform/ext/DesktopDeviceUtils.h"
#include "platform/ext/ExtensionContext.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tests/support/TestTitle.h"
#include "theme/VelloranTheme.h"
#include "tournaments/TournamentsHandler.h"
#include "tracking/EventTracker.h"

namespace velloran::test {

void RealMainTest::SetUp() {
    ServerCallTest::SetUp();
    EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
    server->control("gameConfig", {{"_games", {"noble_hues"}}});
    freshProcessState();
}

void RealMainTest::TearDown() {
    // The controller goes first, while everything it reports to is still there; the rest of the
    // process state goes with the services' reset.
    main.reset();
    TestTitle::unregister("noble_hues");
    social.reset();
    ServerCallTest::TearDown();
}

void RealMainTest::freshProcessState() {
    // Not the whole resetAll(): the server's wiring (file store, content loader, deployment
    // settings, the HTTP client) stays, as a second start of the app finds it again.
    main.reset();
    KeepAlive::resetInstance();
    TournamentsHandler::resetForTests();
    HubRegistry<SlotSignals>::removeAllListeners();
    HubRegistry<EventTracker>::removeAllListeners();
    GameConfig::resetInstance();
    UpstartSignals::resetForTests();
    Balance::resetForTests();
    ClientConfig::resetForTests();
    GameState::resetForTests();
    UpdateBalanceRequest::resetForTests();
    Player::myPlayerId.reset();
    Upstart::resetForTests();
    InstanceManager::resetForTests();
    LevelController::resetInstance();
    ParticleHandler::resetInstance();
    VelloranTheme::resetForTests();
    pf::anim::FrameClock::main().reset();
    VelloranUtils::resetInstance();
    pf::ext::ExtensionContext::install(VelloranUtils::EXTENSION_ID, [] {
        return std::make_shared<pf::ext::DesktopDeviceUtils>(pf::ext::DesktopDeviceUtils::Definition{});
    });
    social = std::make_shared<pf::ext::FakeSocialNetwork>();
    pf::ext::SocialNetwork::setInstance(social);
}

}  // namespace velloran::test
