/*
 * Draws two pages: the coin and star effects frozen at six moments, and the tinted touch areas of
 * the game screen. The effects page loads the particle art by stepping the main frame clock, lays
 * out one panel per moment, then steps the same clock again and starts each panel's pair late
 * enough that all reach their moment together. Both pages write to shared static state (the size
 * settings, and for the effects also the random source and the handler singleton), so that setup
 * comes before any object that may read it. Objects that must outlive the call go into keep.
 */
#include "ParticlePages.h"

#include <cstdio>
#include <string>

#include "common/SizeConfig.h"
#include "components/MainClickArea.h"
#include "components/StageClickArea.h"
#include "particlesystem/ParticleAnimation.h"
#include "particlesystem/ParticleAssets.h"
#include "particlesystem/ParticleHandler.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/text/TextField.h"
#include "platform/ui/Button.h"

namespace velloran::gallery {

namespace {

using pf::display::Sprite;

std::shared_ptr<pf::text::TextField> text(const std::string& value, double size, uint32_t color) {
    return pf::text::TextField::create(
        value, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Normal},
                                       size, color, 1.0});
}

}  // namespace

void particleEffectsPage(pf::display::Stage& stage, const GalleryPaths&,
                         std::vector<std::shared_ptr<void>>& keep) {
    // The particles draw from the app's random source: a fixed seed keeps the page the same.
    pf::core::Random::setInstance(std::make_shared<pf::core::Random>(11));
    // Set before the handler and its effects are made, so that they find a scale of 1 and not one
    // left by an earlier page.
    SizeConfig::UI_SCALE_FACTOR = 1;
    ParticleHandler& handler = ParticleHandler::getInstance();
    // The null pointer's deleter resets the handler singleton when keep is released, so the next
    // page starts with a fresh one.
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { ParticleHandler::resetInstance(); }));
    handler.create();
    // Loading makes progress only as the frame clock ticks, so the page ticks it by hand. The
    // limit of 120 frames, 2 s of clock time, keeps the page from hanging when the art never
    // arrives.
    for (int frame = 0; frame < 120 && !handler.loaded(); ++frame) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
    // Has to follow the loading loop, and comes before the first makeEffect() call.
    handler.init();

    auto heading = text("Particle effects", 24, 0xFFD35A);
    heading->setPosition(12, 6);
    stage.addChild(heading);
    auto sub = text(
        "coins and stars of the coin-up shower (1 s of emission) and the coin explosion (0.3 s), "
        "each pair started at the marked point",
        13, 0xAAAAAA);
    sub->setPosition(200, 16);
    stage.addChild(sub);

    // Each panel is its own pair of effects, started so that all of them reach their moment at once.
    struct Panel {
        bool shower;
        double moment;  // seconds after the start
        // Filled in by the layout loop, once the latest moment of all the panels is known.
        double startAt = 0;
        std::shared_ptr<Sprite> box = nullptr;
        std::shared_ptr<ParticleAnimation> coins = nullptr;
        std::shared_ptr<ParticleAnimation> stars = nullptr;
        bool started = false;
    };
    std::vector<Panel> panels = {{.shower = true, .moment = 0.25},  {.shower = true, .moment = 0.7},
                                 {.shower = true, .moment = 1.4},   {.shower = false, .moment = 0.1},
                                 {.shower = false, .moment = 0.45}, {.shower = false, .moment = 1.1}};
    // Three columns with four margins of 12: a stage 1248 wide gives (1248 - 48) / 3 = 400 per
    // panel. The height takes off 56 for the heading and three margins of 12, then halves the rest
    // for two rows.
    const double panelW = (stage.stageWidth() - 12 * 4) / 3;
    const double panelH = (stage.stageHeight() - 56 - 12 * 3) / 2;
    double last = 0;
    for (const Panel& p : panels) last = std::max(last, p.moment);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        Panel& p = panels[i];
        // The panel with the latest moment starts at 0 and the others wait: with last at 1.4, the
        // 0.25 s panel starts at 1.15 and the 0.7 s panel at 0.7.
        p.startAt = last - p.moment;
        p.box = Sprite::create();
        // The index fills the grid row by row: panel 4 lands in column 4 % 3 = 1 of row 4 / 3 = 1.
        // The row relies on integer division, so the cast has to stay outside it.
        p.box->setPosition(12 + static_cast<double>(i % 3) * (panelW + 12),
                           56 + static_cast<double>(i / 3) * (panelH + 12));
        p.box->addChild(pf::display::Quad::create(panelW, panelH, 0x22262F));
        const double x = panelW / 2;
        // A shower rises from 20 above the panel's bottom edge, an explosion spreads from the
        // middle. The start loop below repeats this formula, so a change here must be made there
        // too or the red mark no longer shows the true origin.
        const double y = p.shower ? panelH - 20 : panelH / 2;
        auto mark = pf::display::Quad::create(6, 6, 0xFF4040);
        // Shifted by half of its size of 6, so that the mark is centred on the origin.
        mark->setPosition(x - 3, y - 3);
        p.box->addChild(mark);
        char caption[96];
        std::snprintf(caption, sizeof caption, "%s, %.2f s after the start",
                      p.shower ? "coin-up shower" : "coin explosion", p.moment);
        auto label = text(caption, 14, 0xE0E0E0);
        label->setPosition(8, 6);
        p.box->addChild(label);
        stage.addChild(p.box);
        if (p.shower) {
            p.coins =
                handler.makeEffect(ParticleAssets::COIN_ASSET_NAME, ParticleAssets::COIN_FRAME_BASE_NAME,
                                   ParticleAssets::COIN_FRAMES, ParticleAssets::coin_up_shower);
            p.stars =
                handler.makeEffect(ParticleAssets::STAR_ASSET_NAME, ParticleAssets::STAR_FRAME_BASE_NAME,
                                   ParticleAssets::STAR_FRAMES, ParticleAssets::star_up_shower);
        } else {
            p.coins =
                handler.makeEffect(ParticleAssets::COIN_ASSET_NAME, ParticleAssets::COIN_FRAME_BASE_NAME,
                                   ParticleAssets::COIN_FRAMES, ParticleAssets::coin_explosion);
            p.stars =
                handler.makeEffect(ParticleAssets::STAR_ASSET_NAME, ParticleAssets::STAR_FRAME_BASE_NAME,
                                   ParticleAssets::STAR_FRAMES, ParticleAssets::star_explosion);
        }
        keep.push_back(p.coins);
        keep.push_back(p.stars);
    }
    constexpr double kFrame = 1.0 / 60;
    // The half frame added to the limit absorbs the rounding that builds up in t; without it the
    // last step, at 1.4 s, could be lost.
    for (double t = 0; t <= last + kFrame / 2; t += kFrame) {
        for (Panel& p : panels) {
            // The same half-frame tolerance starts a pair at the step nearest to its startAt: 1.15
            // s falls on step 69 of 1/60 s. The started flag is needed because the test stays true
            // on all later steps.
            if (!p.started && t + kFrame / 2 >= p.startAt) {
                p.started = true;
                const double x = panelW / 2;
                const double y = p.shower ? panelH - 20 : panelH / 2;
                const double duration = p.shower ? 1.0 : 0.3;
                // The coordinates are in the panel's own space, as the box is passed as the
                // parent. An effect that is null is skipped, leaving the panel with its mark and
                // label.
                for (const auto& effect : {p.coins, p.stars}) {
                    if (effect) effect->start(p.box, x, y, duration);
                }
            }
        }
        pf::anim::FrameClock::main().advanceTime(kFrame);
    }
}

void touchAreasPage(pf::display::Stage& stage, const GalleryPaths&,
                    std::vector<std::shared_ptr<void>>& keep) {
    // Theme and screen measures come first, since the areas are constructed from them further
    // down.
    setUpTheme(keep);
    SizeConfig::measureScreen(static_cast<int32_t>(stage.stageWidth()),
                              static_cast<int32_t>(stage.stageHeight()), 132);
    SizeConfig::setStageSize(static_cast<int32_t>(stage.stageWidth()),
                             static_cast<int32_t>(stage.stageHeight()));
    // The areas are invisible; their surfaces are tinted here so that the page shows where they lie.
    static pf::core::Signal<> closed;
    auto stageArea = std::make_shared<StageClickArea>(closed, true);
    stageArea->area()->setColor(0x30343F);
    stageArea->area()->setAlpha(1);
    stage.addChild(stageArea);
    keep.push_back(stageArea);
    // Added after the stage area, so the green surface is drawn over the grey one. In the other
    // order the stage area would cover it.
    auto reelArea = std::make_shared<MainClickArea>();
    reelArea->area()->setColor(0x2E6B45);
    reelArea->area()->setAlpha(1);
    stage.addChild(reelArea);
    keep.push_back(reelArea);
    auto heading = text("Touch areas", 24, 0xFFD35A);
    heading->setPosition(12, 6);
    stage.addChild(heading);
    auto sub = text(
        "green: the reel area between the bars (tap or swipe down: spin; swipe right or left: next or "
        "previous game); grey: the stage area with its GO BACK button, shown tinted",
        13, 0xAAAAAA);
    sub->setPosition(160, 16);
    stage.addChild(sub);
}

}  // namespace velloran::gallery
