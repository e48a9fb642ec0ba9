#pragma once

#include <memory>
#include <string>

#include "asset/AssetBundleLoader.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "platform/skel/Animation.h"
#include "tests/src/games/ReelArtTestSupport.h"

namespace velloran::test {

inline constexpr const char* kFrameBundle = "frame";
inline constexpr const char* kFrameClip = "frame/reels";

// The sample game's generated frame bundle beside its reel bundle: the clip "frame/reels" rests in
// "normal" (gold border, empty "mc" layer), shows a blue border in "spin", and in each win state a
// red border with the child "frame/glow" in its layer "mc"; that child plays "play" once and holds
// four "frame/spark" children in "mc1" to "mc4", which loop their "play".
class FrameArtTest : public ReelArtTest {
protected:
    void SetUp() override {
        ReelArtTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        frameLoader =
            startLoader({std::make_shared<AssetBundle>(kFrameBundle, sampleGameFile("frame.vlb"), 1)}, 1)
                .loader;
        ASSERT_NE(frameLoader->getFactory(kFrameBundle), nullptr);
        frameAssets->put("frame", std::make_shared<AssetData>(kFrameClip, kFrameBundle));
    }

    static const std::string& animationOf(const pf::skel::Armature& armature) {
        return armature.animation().lastAnimationName();
    }

    std::shared_ptr<AssetBundleLoader> frameLoader;
    std::shared_ptr<AssetDataMap> frameAssets = std::make_shared<AssetDataMap>();
};

}  // namespace velloran::test
