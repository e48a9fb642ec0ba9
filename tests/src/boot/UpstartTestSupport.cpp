#include "tests/src/boot/UpstartTestSupport.h"

#include <algorithm>

#include "ane/velloranutils/VelloranUtils.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/UpstartSignal.h"
#include "keepAlive/KeepAlive.h"
#include "level/LevelController.h"
#include "platform/ext/ExtensionContext.h"
#include "player/Player.h"

namespace velloran::test {

void RecordingMain::initUI() {
    record("initUI");
    UpstartSignals::initUIComplete.dispatch();
}

void RecordingMain::startGameLoader() {
    record("startGameLoader");
    if (gameBuilt) UpstartSignals::minimalLoaderComplete.dispatch();
}

void RecordingMain::initAll() {
    record("initAll");
    UpstartSignals::done.dispatch();
}

int RecordingMain::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void UpstartTest::SetUp() {
    CoreServicesTest::SetUp();
}

void UpstartTest::TearDown() {
    // The boot graph goes first, while main and the core services it was built on still exist.
    upstart.reset();
    CoreServicesTest::TearDown();
}

void UpstartTest::installPlayer(int32_t sessions) {
    auto player = std::make_shared<Player>();
    player->numberOfSessions = sessions;
    player->xp = 1000;
    ClientConfig::player = player;
}

std::map<std::string, int32_t> UpstartTest::runsByStep() const {
    std::map<std::string, int32_t> runs;
    // Needs upstart to be set; steps sharing a name would keep only the last count.
    for (const std::unique_ptr<UpstartStep>& step : upstart->steps()) runs[step->name()] = step->runs();
    return runs;
}

}  // namespace velloran::test
