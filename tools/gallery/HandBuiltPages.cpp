#include "HandBuiltPages.h"

#include <functional>
#include <memory>
#include <string>

#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/ITheme.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/loader/LoadUtil.h"
#include "games/greyjasper/GreyJasperPaytable.h"
#include "games/greyjasper/GreyJasperRules.h"
#include "games/noblehues/NobleHuesPaytable.h"
#include "games/noblehues/NobleHuesRules.h"
#include "games/violetgarnets/VioletGarnetsPaytable.h"
#include "games/violetgarnets/VioletGarnetsRules.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "theme/VelloranTheme.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// Two game areas of 780 x 660 side by side, each with a new screen priced at its bet.
void paytablesAtTwoBets(pf::display::Stage& stage, const std::string& title, double lowBet, double highBet,
                        const std::function<std::shared_ptr<HandBuiltPaytable>()>& make, Keep& keep) {
    setUpTheme(keep);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          std::shared_ptr<ITheme>(std::shared_ptr<ITheme>{}, &VelloranTheme::getInstance()),
                          nullptr);
    caption(stage, title + " pay table",
            "fitted to a 780 x 660 game area, priced at a bet of " +
                std::to_string(static_cast<int>(lowBet)) + " (left) and " +
                std::to_string(static_cast<int>(highBet)) + " (right)");
    SizeConfig::GAME_WIDTH = 780;
    SizeConfig::GAME_HEIGHT = 660;
    BetLevelConfig::setBetLevels({lowBet, highBet});
    double x = 10;
    for (int level = 0; level < 2; ++level) {
        BetLevelConfig::setBetLevel(level);
        auto area = pf::display::Sprite::create();
        area->setPosition(x, 60);
        area->addChild(pf::display::Quad::create(780, 660, 0x1B1F27));
        stage.addChild(area);
        auto table = make();
        area->addChild(table);
        keep.push_back(table);
        for (int frame = 0; frame < 12; ++frame) {
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
        }
        x += 800;
    }
    SizeConfig::GAME_WIDTH = SizeConfig::UI_REF_WIDTH;
    SizeConfig::GAME_HEIGHT = SizeConfig::UI_REF_HEIGHT;
}

}  // namespace

std::vector<GalleryPage> handBuiltPages() {
    return {
        {"violet_garnets_paytable", "VioletGarnets' pay table priced at two bets",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             paytablesAtTwoBets(
                 stage, "VioletGarnets", 10, 1000,
                 [] {
                     return VioletGarnetsPaytable::create(VioletGarnetsRules::definition().payoutTable,
                                                          VioletGarnetsRules::GAME_ID);
                 },
                 keep);
         }},
        {"noble_hues_paytable", "NobleHues' pay table priced at two bets",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             paytablesAtTwoBets(
                 stage, "NobleHues", 100, 25000,
                 [] {
                     return NobleHuesPaytable::create(NobleHuesRules::definition().payoutTable,
                                                      NobleHuesRules::GAME_ID);
                 },
                 keep);
         }},
        {"grey_jasper_paytable", "GreyJasper's pay table priced at two bets",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             paytablesAtTwoBets(
                 stage, "GreyJasper", 100, 5000,
                 [] {
                     return GreyJasperPaytable::create(GreyJasperRules::definition().payoutTable,
                                                       GreyJasperRules::GAME_ID);
                 },
                 keep);
         }},
    };
}

}  // namespace velloran::gallery
