// The generated sample downloadable games as their engines show them, read by DynamicConfig from
// their version folders: the reels stand inside their frame and art, and the pay table that the
// engine hands out opens and closes as the bottom bar's PAY TABLE button asks
// (SlotSignals::togglePayTable).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "asset/GameSymbol.h"
#include "common/GameData.h"
#include "common/SizeConfig.h"
#include "games/common/paytable/DynamicPaytable.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/frames/SimpleFrame.h"
#include "platform/ui/Label.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"
#include "tests/support/FolderLoadUtil.h"

namespace velloran::test {
namespace {

struct Sample {
    const char* id;
    const char* version;
    bool fiveReels;
};
constexpr Sample kLantern{"lantern_sevens", "1.0", false};
constexpr Sample kCoral{"coral_tide", "1.1", true};

class DownloadedSampleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The reference screen, so that the reels' bundles load at the app's own texture scale.
        SizeConfig::measureScreen(1024, 768, 132);
        connections += SlotSignals::paytableShown.add([this] { ++shown; });
        connections += SlotSignals::paytableClosed.add([this] { ++closed; });
    }
    void TearDown() override {
        connections.disconnectAll();
        EngineTest::TearDown();
    }

    // The sample's engine, started with a pay-table layer of its own; false when the definition
    // was refused or the game never reported itself loaded.
    bool startSample(const Sample& sample) {
        definition = DynamicConfig::create(DynamicConfig::Setup{
            .loader = std::make_shared<FolderLoadUtil>(contentRoot() / "games" / sample.id / sample.version),
            .configFileName = "config.json",
            .useEncryption = false,
            .configKey = {},
            .engines = {{sample.fiveReels ? DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE
                                          : DynamicConfig::OLD_SCHOOL_ENGINE,
                         nullptr}},
            .reportErrors = false});
        definition->load(
            std::make_shared<GameData>(sample.id, GameData::DOWNLOADABLE, sample.version, sample.version));
        if (!definition->isLoaded()) {
            return false;
        }
        game = sample.id;
        if (sample.fiveReels) {
            engine = std::make_shared<OldSchoolFiveReelEngine>(game, definition, parts());
        } else {
            engine = std::make_shared<OldSchoolEngine>(game, definition, parts());
        }
        engine->init(layer, nullptr);
        stage->addChild(layer);
        stage->addChild(engine);
        for (int i = 0; i < 30 && !loaded; ++i) {
            advance(kStep);
        }
        engine->show();
        return loaded;
    }
    void pressPayTable() const { SlotSignals::togglePayTable.dispatch(game); }
    std::shared_ptr<DynamicPaytable> shownTable() const {
        return layer->numChildren() == 1 ? std::dynamic_pointer_cast<DynamicPaytable>(layer->getChildAt(0))
                                         : nullptr;
    }

    std::shared_ptr<DynamicConfig> definition;  // the engine destroys it with itself
    std::string game;
    std::shared_ptr<pf::display::Sprite> layer = pf::display::Sprite::create();
    pf::core::ConnectionSet connections;
    int shown = 0;
    int closed = 0;
};

// ---- Reels, frame and art ----

// Where each part of a strip view stands, in the view's own units.
struct ArtParts {
    pf::display::Rectangle background;
    std::vector<pf::display::Rectangle> reels;  // each reel's column through the clip window
    std::vector<pf::display::Rectangle> overlays;
    std::vector<pf::display::Rectangle> frameClips;
    std::vector<pf::display::Rectangle> reelClips;
};

template <class Base>
ArtParts partsOf(const OldSchoolStripReels<Base>& view, const ISlotMachineConfig& definition) {
    const auto* space = static_cast<const pf::display::DisplayObject*>(&view);
    const auto bounds = [space](const std::shared_ptr<Asset>& asset) {
        return asset && asset->sprite() ? asset->sprite()->getBounds(space) : pf::display::Rectangle{};
    };
    ArtParts parts;
    parts.background = bounds(view.reelBgAsset());
    // A reel's column: where its container stands in the clip window, as wide as its widest symbol.
    double symbolWidth = 0;
    const auto symbols = definition.symbols();
    for (const int32_t id : *symbols->keys()) {
        symbolWidth = std::max(symbolWidth, symbols->get(id)->width);
    }
    const auto* window = view.getReelContainer().get();
    for (const auto& reel : view.getReels()) {
        parts.reels.push_back(
            {window->x() + reel->x(), window->y(), symbolWidth, definition.reelContainerHeight()});
    }
    for (const auto& overlay : view.reelOverlays()) parts.overlays.push_back(bounds(overlay));
    if (const auto frame = std::dynamic_pointer_cast<SimpleFrame>(view.frame())) {
        for (const auto& clip : frame->frames()) parts.frameClips.push_back(bounds(clip));
    }
    for (const auto& clip : view.customReelClips()) parts.reelClips.push_back(bounds(clip));
    return parts;
}

bool overlap(const pf::display::Rectangle& a, const pf::display::Rectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string describe(const pf::display::Rectangle& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

class SampleArt : public DownloadedSampleTest, public ::testing::WithParamInterface<Sample> {};

TEST_P(SampleArt, TheReelsStandInsideTheirFrameAndEveryPartInsideTheArt) {
    const Sample& sample = GetParam();
    ASSERT_TRUE(startSample(sample));
    const ArtParts parts = sample.fiveReels ? partsOf(five(), *definition) : partsOf(three(), *definition);
    const pf::display::Rectangle art{0, 0, definition->originalWidth(), definition->originalHeight()};
    const auto inArt = [&](const pf::display::Rectangle& r) {
        return r.width > 0 && r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= art.width + 0.5 &&
               r.y + r.height <= art.height + 0.5;
    };
    EXPECT_TRUE(inArt(parts.background)) << "background " << describe(parts.background);
    ASSERT_EQ(parts.reels.size(), sample.fiveReels ? 5u : 3u);
    for (const auto& reel : parts.reels) {
        EXPECT_TRUE(inArt(reel)) << "reel " << describe(reel);
        for (const auto& clip : parts.frameClips) {
            EXPECT_FALSE(overlap(clip, reel))
                << "frame clip " << describe(clip) << " over reel " << describe(reel);
        }
    }
    // The frame flanks the reels: one clip left of the first, one right of the last.
    ASSERT_EQ(parts.frameClips.size(), 2u);
    EXPECT_LE(parts.frameClips[0].x + parts.frameClips[0].width, parts.reels.front().x);
    EXPECT_GE(parts.frameClips[1].x, parts.reels.back().x + parts.reels.back().width);
    for (const auto& clip : parts.frameClips) {
        EXPECT_TRUE(inArt(clip)) << "frame clip " << describe(clip);
        EXPECT_GE(clip.y + clip.height, parts.reels.front().y + parts.reels.front().height)
            << "the frame runs down the whole bottom row";
    }
    // Each overlay shades one reel: its bottom edge is the clip window's, so its shading lies along
    // the window's edge and not across the bottom row.
    ASSERT_EQ(parts.overlays.size(), parts.reels.size());
    for (std::size_t r = 0; r < parts.overlays.size(); ++r) {
        const auto& overlay = parts.overlays[r];
        const auto& reel = parts.reels[r];
        EXPECT_NEAR(overlay.x, reel.x, 0.5) << "overlay " << r;
        EXPECT_NEAR(overlay.width, reel.width, 0.5) << "overlay " << r;
        EXPECT_NEAR(overlay.y + overlay.height, reel.y + reel.height, 0.5) << "overlay " << r;
    }
    // The corner label stands whole on the background, clear of the frame.
    for (const auto& clip : parts.reelClips) {
        EXPECT_TRUE(inArt(clip)) << "reel clip " << describe(clip);
        EXPECT_GE(clip.x, parts.background.x);
        EXPECT_LE(clip.x + clip.width, parts.background.x + parts.background.width);
        for (const auto& pole : parts.frameClips) {
            EXPECT_FALSE(overlap(clip, pole))
                << "reel clip " << describe(clip) << " under " << describe(pole);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleArt, ::testing::Values(kLantern, kCoral),
                         [](const auto& row) { return std::string(row.param.id); });

// ---- The pay table ----

TEST_F(DownloadedSampleTest, APressShowsThePricedArtAndTheNextPressTakesItDown) {
    ASSERT_TRUE(startSample(kLantern));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        pressPayTable();
        const std::shared_ptr<DynamicPaytable> table = shownTable();
        ASSERT_NE(table, nullptr) << "the layer holds " << layer->numChildren() << " screens";
        EXPECT_EQ(shown, round);
        advance(5 * kStep);
        ASSERT_TRUE(table->isArtReady());
        ASSERT_NE(table->art(), nullptr);
        EXPECT_NE(table->art()->getArmature(), nullptr);
        // Rule 0 (three dragons) pays 500 times the bet of 100.
        ASSERT_NE(table->labelFor(0), nullptr);
        EXPECT_EQ(table->labelFor(0)->text(), "50,000");

        pressPayTable();
        EXPECT_EQ(closed, round);
        EXPECT_TRUE(table->isDestroyed());
        EXPECT_EQ(layer->numChildren(), 0);
        EXPECT_FALSE(engine->payTableShowing());
    }
}

TEST_F(DownloadedSampleTest, ASpinStartClosesTheOpenPayTableAndTheNextPressOpensAFreshOne) {
    ASSERT_TRUE(startSample(kCoral));
    pressPayTable();
    advance(5 * kStep);
    press();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_FALSE(engine->payTableShowing());
    advance(6);  // the spin runs to its end
    pressPayTable();
    const std::shared_ptr<DynamicPaytable> table = shownTable();
    ASSERT_NE(table, nullptr);
    advance(5 * kStep);
    EXPECT_TRUE(table->isArtReady());
}

// ---- Spin features ----

// Every spin feature the samples list is reached by some stops of their own strips and plays
// through the engine: the lantern's three coins grant a respin, a lantern on the centre locks its
// reel, a knot next to the centre nudges; the coral's pearl on reel 1 gives three free spins.
TEST_F(DownloadedSampleTest, EverySpinFeatureTheSamplesListPlaysThroughTheirEngines) {
    struct Case {
        const char* name;
        Sample sample;
        std::vector<std::vector<int32_t>> script;  // forced stops per spin; -1 frees a reel
        int paid;
        int free;
        std::vector<std::string> seen;  // what the log must hold
    };
    const std::vector<int32_t> drawn3(3, -1);
    const std::vector<Case> cases = {
        {"three coins grant a respin",
         kLantern,
         {{4, 6, 0}, drawn3},
         1,
         1,
         {"message RESPIN", "sound respin", "animate respin 0"}},
        {"a lantern locks its reel", kLantern, {{6, 1, 1}, drawn3}, 2, 0, {"lock 0", "unlock 0"}},
        {"a knot below the centre nudges up", kLantern, {{7, 1, 1}}, 1, 0, {"move 0 to 8", "sound nudge"}},
        {"a pearl on reel 1 gives three free spins",
         kCoral,
         {{0, 0, 0, 0, 0}},
         1,
         3,
         {"sound freespin", "animate freespin 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startSample(c.sample));
        std::size_t next = 0;
        int free = 0;
        results = 0;
        log.entries.clear();
        pf::core::ConnectionSet heard;
        SlotMachineSignals& machineHub = *engine->signals();
        heard += SlotSignals::preSpin.add([&] {
            if (next < c.script.size()) {
                force(c.script[next++]);
            }
        });
        heard += SlotSignals::freeSpin.add([&](const std::string&, double, double, int32_t, int32_t,
                                               const std::optional<std::string>&) { ++free; });
        heard += SlotSignals::showMessage.add(
            [&](const std::string& text, bool, double) { log.add("message " + text); });
        heard += machineHub.animateSymbol.add([&](const std::string& action, int32_t reel, int32_t) {
            log.add("animate " + action + " " + std::to_string(reel));
        });
        heard += machineHub.lockReel.add([&](int32_t reel) { log.add("lock " + std::to_string(reel)); });
        heard += machineHub.unlockReel.add([&](int32_t reel) { log.add("unlock " + std::to_string(reel)); });
        heard += machineHub.moveReel.add([&](int32_t reel, int32_t stop, double) {
            log.add("move " + std::to_string(reel) + " to " + std::to_string(stop));
        });
        for (int spin = 0; spin < c.paid; ++spin) {
            press();
            advance(spin + 1 == c.paid ? 12 : 5);
        }
        EXPECT_EQ(results, c.paid);
        EXPECT_EQ(free, c.free);
        for (const std::string& what : c.seen) {
            EXPECT_TRUE(log.has(what)) << what;
        }
        heard.disconnectAll();
        engine->destroy();
        engine.reset();
        loaded = false;
    }
}

}  // namespace
}  // namespace velloran::test
