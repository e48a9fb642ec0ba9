#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "asset/Asset.h"
#include "common/map/StringNumberMap.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/symbols/SimpleReelSymbol.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/skel/WorldClock.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "tests/support/SampleSlotConfig.h"

namespace velloran::test {

inline constexpr const char* kReelBundle = "reels";
inline constexpr const char* kPaytableBundle = "paytable";

inline std::string sampleGameFile(const std::string& file) {
    return readBytes(std::filesystem::path(VELLORAN_CONTENT_DIR) / "games/sample_slot/1.0" / file);
}

// The frame clock and the skeletal-animation clock advanced together by hand, in steps.
inline void advanceClocks(double seconds, double step = 1.0 / 60) {
    for (double done = 0; done < seconds - 1e-9; done += step) {
        pf::anim::FrameClock::main().advanceTime(step);
        pf::skel::WorldClock::main().advanceTime(step);
    }
}

// The sample game's generated reel bundle, loaded on an offscreen stage, with the frame clock and
// the skeletal-animation clock advanced by hand.
class ReelArtTest : public AssetLoaderTest<StageTest> {
protected:
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        if (IsSkipped()) {
            return;
        }
        pf::skel::WorldClock::main().clear();
        reels = startLoader({std::make_shared<AssetBundle>(kReelBundle, sampleGameFile("reels.vlb"), 1)}, 1)
                    .loader;
        ASSERT_NE(reels->getFactory(kReelBundle), nullptr);
    }
    void TearDown() override {
        pf::skel::WorldClock::main().clear();
        AssetLoaderTest<StageTest>::TearDown();
    }

    std::shared_ptr<Asset> asset(const std::string& name) const {
        return reels->createAsset(name, kReelBundle);
    }

    // Advances the frame clock (and the armatures on the skeletal clock) by seconds, in steps.
    static void advance(double seconds, double step = 1.0 / 60) { advanceClocks(seconds, step); }

    static bool shown(const pf::skel::Armature& armature, const std::string& slot) {
        auto s = armature.getSlot(slot);
        return s && s->visible();
    }
    // The names of the visible slots, in drawing order.
    static std::vector<std::string> visibleSlots(const pf::skel::Armature& armature) {
        std::vector<std::string> names;
        for (const auto& slot : armature.slots()) {
            if (slot->visible()) {
                names.push_back(slot->name());
            }
        }
        return names;
    }

    std::shared_ptr<AssetBundleLoader> reels;
    SlotMachineSignals hub;
};

// Win scale 1.2 over 0.25 s halves, hit scale 1.1 over 0.1 s halves, blink every 0.3 s.
inline ReelSymbolSettings sampleSettings() {
    ReelSymbolSettings settings;
    settings.args = {1.2, 0.25, 1.1, 0.1, 0.3};
    settings.tickTockLayers = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"mc"});
    return settings;
}

inline Symbol sampleSymbol(const std::string& name, bool hit = false, std::string type = {},
                           std::shared_ptr<const pf::json::Value> customData = nullptr) {
    return Symbol(120, 120, "symbols/" + name, kReelBundle, 1, hit, name, std::move(type), nullptr,
                  std::move(customData));
}

}  // namespace velloran::test
