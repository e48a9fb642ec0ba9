// A progressive jackpot won on the generated sample dragon_vault, by the main controller started
// against the stand-in server: the claim only informs the server, the spin's own report carries
// the jackpot, and the app's balance ends equal to the server's ledger.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/BetLevelConfig.h"
#include "common/GameData.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "games/engines/oldschool/OldSchoolEngine.h"
#include "main/Main.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/WorldClock.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphAtlas.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tests/integration/RealMainTest.h"
#include "tests/platform/gfx/OffscreenGl.h"
#include "tests/support/FolderLoadUtil.h"
#include "tests/support/TestTitle.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// The fixture runs two halves side by side on the same hand-driven clocks: Main, which talks to
// the server, and an engine the test builds itself for dragon_vault. They meet through
// process-wide signals and the shared balance, so spinning the engine is enough to make requests
// go out.
class MainJackpotTest : public RealMainTest {
protected:
    void SetUp() override {
        RealMainTest::SetUp();
        VELLORAN_REQUIRE_GL();
        OffscreenGl::get();
        // The glyph atlas, font registry and world clock are singletons that outlive a test, so
        // they are emptied here and again in TearDown to keep earlier fonts and animations out of
        // this run.
        pf::text::GlyphAtlas::getInstance().clear();
        pf::text::FontRegistry::getInstance().clear();
        ASSERT_TRUE(pf::text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR).ok());
        pf::skel::WorldClock::main().clear();
        TestTitle::registerQuiet("noble_hues");
        stage = std::make_shared<pf::display::Stage>(1024, 768);
    }
    void TearDown() override {
        // start() can stop at a failed assertion before the engine or the stage exists, hence the
        // null checks. The engine goes first, while its definition and stage are still there.
        if (engine) {
            engine->destroy();
            engine.reset();
        }
        definition.reset();
        main.reset();
        if (stage) stage->dispose();
        stage.reset();
        pf::skel::WorldClock::main().clear();
        pf::text::GlyphAtlas::getInstance().clear();
        pf::text::FontRegistry::getInstance().clear();
        RealMainTest::TearDown();
    }

    // Frames of `step` seconds while the HTTP client is polled.
    bool run(const std::function<bool()>& done, double step = 1.0 / 60) {
        // Each poll is one frame: both clocks move by the same step before the condition is asked.
        // The step is simulated time, so 0.05 covers three frames of 1/60 in one poll.
        return pumpUntil([&] {
            pf::anim::FrameClock::main().advanceTime(step);
            pf::skel::WorldClock::main().advanceTime(step);
            return done();
        });
    }

    // The controller started as a guest, the game shown being the quiet "noble_hues"; then the
    // sample started in its engine beside it, as the game loader would.
    void start() {
        // Set before Main is created, so the state the server hands out during start-up can
        // already hold the jackpot factor.
        server->control(
            "stateBlock",
            {{"block", {{"keepAliveEnabled", true}, {"jackpotsV2", {{"dragon_vault", kFactor}}}}}});
        main = std::make_shared<Main>();
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
        ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << log->all();
        definition = DynamicConfig::create(DynamicConfig::Setup{
            .loader = std::make_shared<FolderLoadUtil>(std::filesystem::path(VELLORAN_CONTENT_DIR) /
                                                       "games/dragon_vault/1.0"),
            .configFileName = "config.json",
            .useEncryption = false,
            .configKey = {},
            .engines = {{DynamicConfig::OLD_SCHOOL_ENGINE, nullptr}},
            .reportErrors = false});
        definition->load(std::make_shared<GameData>("dragon_vault", GameData::DOWNLOADABLE, "1.0", "1.0"));
        // Asked at once, with no frames in between, so the folder loader has to finish inside
        // load().
        ASSERT_TRUE(definition->isLoaded());
        bool loaded = false;
        // Connected before init() so that an early signal is not missed. The scoped connection
        // ends with start(), and with it the reference to the local flag.
        pf::core::ScopedConnection heard =
            SlotSignals::gameLoaded.add([&](const std::string& game) { loaded = game == "dragon_vault"; });
        OldSchoolEngineParts parts = standardEngineParts();
        // The engine is given a pointer to the fixture's generator, which must outlive it;
        // TearDown releases the engine before the members go.
        parts.random = &random;
        engine = std::make_shared<OldSchoolEngine>("dragon_vault", definition, parts);
        engine->init(pf::display::Sprite::create(), nullptr);
        stage->addChild(engine);
        ASSERT_TRUE(run([&] { return loaded; }));
        engine->show();
    }

    double balance() const { return Balance::currentBalance()->getValue(); }
    double serverBalance() {
        return server->control("player?playerId=" + main->player->getId())["balance"].get<double>();
    }
    std::vector<json> calls(const std::string& path) {
        std::vector<json> found;
        const json all = server->control("sessionCalls")["calls"];
        for (const json& call : all) {
            if (call["path"] == path) found.push_back(call);
        }
        return found;
    }

    static constexpr const char* kFactor = "1234.5";  // jackpot per coin of bet
    pf::core::Random random{20261228};
    std::shared_ptr<pf::display::Stage> stage;
    std::shared_ptr<DynamicConfig> definition;
    std::shared_ptr<OldSchoolEngine> engine;
};

TEST_F(MainJackpotTest, AForcedJackpotSpinIsClaimedOnceAndPaidOnceThroughItsReport) {
    // A failed assertion inside start() only returns from start(); this wrapper ends the test as
    // well, before null pointers are used.
    ASSERT_NO_FATAL_FAILURE(start());
    const double before = serverBalance();
    ASSERT_EQ(balance(), before);
    const double bet = BetLevelConfig::getBetLevelAmount();
    // The expected amount is rounded to a whole number, halves away from zero: a bet of 3 gives
    // 3703.5 and so 3704.
    const double jackpot = std::round(bet * std::stod(kFactor));

    bool done = false;
    pf::core::ScopedConnection finished = SlotSignals::spinCompletelyDone.add([&] { done = true; });
    // The stops must be fixed before the button signal goes out: reels 0, 1 and 2 are told to stop
    // at 10, 12 and 8.
    for (int32_t reel = 0; reel < 3; ++reel) {
        engine->overrideReelStop(reel, std::vector<int32_t>{10, 12, 8}[static_cast<std::size_t>(reel)]);
    }
    SlotSignals::spinButtonPressed.dispatch();  // three dragons: the jackpot rule
    // The whole presentation (the jackpot's dance and the celebration) in coarse frames.
    ASSERT_TRUE(run([&] { return done; }, 0.05)) << log->all();
    // The spin can be over while its report is still queued. Waiting for an empty queue lets the
    // calls and the ledger be read once they have settled.
    ASSERT_TRUE(run([] { return UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty(); }));

    const std::vector<json> claims = calls("claimJackpot");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(ProtectedNumber(claims[0]["content"]["bundleId"].get<std::string>()).getValue(), jackpot);
    EXPECT_EQ(claims[0]["content"]["game"], "dragon_vault");
    const std::vector<json> reports = calls("v2/crossUpdate");
    ASSERT_EQ(reports.size(), 1u);
    // Starting from 5000 with a bet of 10, the jackpot is 12345 and the ledger ends at 17335; a
    // claim that paid as well would leave 29680.
    EXPECT_EQ(serverBalance(), before - bet + jackpot) << "credited once, through the report";
    EXPECT_EQ(balance(), serverBalance());
}

}  // namespace
}  // namespace velloran::test
