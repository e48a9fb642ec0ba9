/*
 * Builds two gallery pages that show sample slot games caught at chosen moments of a spin. Each
 * page calls setUpGames() once, then makes its panels one by one: game() loads and mounts an
 * engine, spinTo() plays it to forced stops, and freeze() or freezeReels() turns the result into a
 * still picture. The clocks, the spin signals, the game state and the random source are shared by
 * all the games, so a panel has to be finished before the next one is begun. Whatever must outlive
 * the page function is put into `keep`.
 */
#include "SpinFeaturePages.h"

#include "ReelArtPages.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "games/common/GameState.h"
#include "games/common/MessageBar.h"
#include "games/common/reels/IReels.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "games/engines/oldschool/OldSchoolEngine.h"
#include "games/features/JackpotFeature.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Matrix.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/Slot.h"
#include "platform/text/TextField.h"
#include "player/Balance.h"
#include "tests/support/FolderLoadUtil.h"
#include "tests/support/ScriptedRandom.h"
#include "theme/VelloranTheme.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// Every game is shown whole, its top banner included, at this scale.
constexpr double kScale = 0.5;

std::shared_ptr<pf::text::TextField> label(const std::string& text, double size, uint32_t color, bool bold) {
    return pf::text::TextField::create(
        text,
        pf::text::ElementFormat{pf::text::FontDescription{"Oswald", bold ? pf::text::FontWeight::Bold
                                                                         : pf::text::FontWeight::Normal},
                                size, color, 1});
}

// The note starts 16 to the right of the title's end, since 28 is the title's left edge of 12 plus
// that gap: a title 200 wide ends at 212 and its note begins at 228.
void heading(pf::display::Stage& stage, const std::string& title, const std::string& note) {
    auto head = label(title, 24, 0xFFD35A, true);
    head->setPosition(12, 6);
    stage.addChild(head);
    auto line = label(note, 13, 0xAAAAAA, false);
    line->setPosition(28 + head->width(), 16);
    stage.addChild(line);
}

// The app's theme (the amount label's font style comes from it), the services, one bet, a large
// balance and the sample jackpot's factor in the last state block.
void setUpGames(Keep& keep) {
    // Has to come first, because the theme's instance is read for the service set-up just below.
    setUpTheme(keep);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          VelloranTheme::instancePtr(), nullptr);
    GameState::resetForTests();
    // The level set next is an index into this list, so the list goes in first; index 0 selects
    // the bet of 100 that the page texts count with.
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e9);
    ClientConfig::latestResultV2 = pf::json::Value{{"jackpotsV2", {{"dragon_vault", "250.5"}}}};
}

// A sample game in a panel at (x, y), scaled; the whole engine with its top banner is shown.
std::shared_ptr<OldSchoolEngine> game(pf::display::Stage& stage, const GalleryPaths& paths, const char* id,
                                      const char* version, bool fiveReels, double x, double y, double scale,
                                      const std::string& caption, Keep& keep,
                                      std::shared_ptr<pf::text::TextField>* captionOut = nullptr,
                                      std::shared_ptr<DynamicConfig>* definitionOut = nullptr) {
    // The game is read straight from <content>/games/<id>/<version> without encryption, and only
    // the one engine kind that `fiveReels` selects is offered to the definition.
    auto definition = DynamicConfig::create(DynamicConfig::Setup{
        .loader = std::make_shared<test::FolderLoadUtil>(std::filesystem::path(paths.content) / "games" / id /
                                                         version),
        .configFileName = "config.json",
        .useEncryption = false,
        .configKey = {},
        .engines = {{fiveReels ? DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE
                               : DynamicConfig::OLD_SCHOOL_ENGINE,
                     nullptr}},
        .reportErrors = false});
    definition->load(std::make_shared<GameData>(id, GameData::DOWNLOADABLE, version, version));
    // The box and its caption go on the stage before the load is checked, so a refused game still
    // leaves a panel that says why. The caption sits 24 above the box: for a box at y 90 it is at
    // 66.
    auto box = pf::display::Sprite::create();
    box->setPosition(x, y);
    stage.addChild(box);
    auto text = label(caption, 16, 0xDDDDDD, false);
    text->setPosition(x, y - 24);
    stage.addChild(text);
    // Both out-parameters are filled before the check below, so they are set even when the
    // function returns null.
    if (captionOut) {
        *captionOut = text;
    }
    if (definitionOut) {
        *definitionOut = definition;
    }
    // A refused game shows its first fault, or "not loaded" when no fault was recorded. Callers
    // must expect the null result.
    if (!definition->isLoaded()) {
        text->setText("refused: " + (definition->faults().lines().empty()
                                         ? std::string("not loaded")
                                         : definition->faults().lines().front()));
        return nullptr;
    }
    std::shared_ptr<OldSchoolEngine> engine;
    if (fiveReels) {
        engine = std::make_shared<OldSchoolFiveReelEngine>(id, definition, standardEngineParts());
    } else {
        engine = std::make_shared<OldSchoolEngine>(id, definition, standardEngineParts());
    }
    engine->init(pf::display::Sprite::create(), nullptr);
    box->setScale(scale);
    box->addChild(engine);
    // A shared_ptr with a null pointer still runs its deleter when the last owner lets go. The
    // captured engine therefore lives as long as the page and gets its destroy() call just before
    // it is released.
    keep.push_back(std::shared_ptr<void>(nullptr, [engine](void*) { engine->destroy(); }));
    // These clocks are shared, so building a panel also moves every earlier one on by half a
    // second; that is why a spun panel is frozen before the next call.
    advanceClocks(0.5);
    return engine;
}

// Draws the panel of `engine` as it is now into a picture that takes its place, so that the clocks
// the later panels advance leave this moment as it was.
void freeze(pf::display::Stage& stage, OldSchoolEngine& engine) {
    // The panel must have been built at kScale, as the picture's size and the drawing matrix use
    // that constant and not the box's own scale.
    auto* box = engine.parent();
    if (!box) {
        return;
    }
    // The picture covers 1400 x 900 of the game's own units, which gives 700 x 450 at half scale;
    // anything the game draws beyond that is cut off.
    const double w = 1400 * kScale;
    const double h = 900 * kScale;
    auto picture = pf::display::RenderTexture::create(w, h);
    const pf::display::Matrix scale = pf::display::Matrix::scaling(kScale, kScale);
    // If the picture can't be made, the live panel stays visible instead of leaving a gap.
    if (!picture->clear(0x14161B, 1).ok() || !picture->draw(*box, &scale).ok()) {
        return;
    }
    auto image = pf::display::Image::create(picture);
    image->setPosition(box->x(), box->y());
    // Hidden, not removed: the engine keeps its parent and is destroyed later through `keep`.
    box->setVisible(false);
    stage.addChild(image);
}

// Draws the reels view of `engine` as it is now, at `scale`, into a picture at (x, y), and hides
// the game's panel: the symbols at a size a person can read.
void freezeReels(pf::display::Stage& stage, OldSchoolEngine& engine, double x, double y, double scale) {
    const auto view = std::dynamic_pointer_cast<pf::display::DisplayObject>(engine.reelsView());
    if (!view || !engine.parent()) {
        return;
    }
    // The view's place and scale inside the game are dropped so that its top left corner falls on
    // the picture's and `scale` alone sets the size. The game's layout is not restored, which is
    // harmless only because the panel is hidden below.
    view->setPosition(0, 0);
    view->setScale(1);
    auto picture = pf::display::RenderTexture::create(760 * scale, 420 * scale);
    const pf::display::Matrix m = pf::display::Matrix::scaling(scale, scale);
    if (!picture->clear(0x14161B, 1).ok() || !picture->draw(*view, &m).ok()) {
        return;
    }
    auto image = pf::display::Image::create(picture);
    image->setPosition(x, y);
    engine.parent()->setVisible(false);
    stage.addChild(image);
}

// Forces the stops, spins, and lets `after` seconds pass from the stop of the reels; the game then
// lets go of the controls.
void spinTo(OldSchoolEngine& engine, const std::vector<int32_t>& stops, double after) {
    // Each panel's game plays alone: the one before let go of the controls mid-presentation.
    GameState::resetForTests();
    engine.show();
    bool stopped = false;
    // Connected before the button is pressed so the stop can't be missed, and scoped because the
    // handler writes to a local variable that is gone after the return.
    pf::core::ScopedConnection heard = SlotSignals::reelsStopped.add([&] { stopped = true; });
    for (std::size_t r = 0; r < stops.size(); ++r) {
        engine.overrideReelStop(static_cast<int32_t>(r), stops[r]);
    }
    SlotSignals::spinButtonPressed.dispatch();
    // Waits in steps of one frame, so `after` starts at most 1/60 s late. The limit of 600 frames,
    // ten seconds, keeps a game that never reports its stop from hanging the page.
    for (int i = 0; i < 600 && !stopped; ++i) {
        advanceClocks(1.0 / 60);
    }
    advanceClocks(after);
    engine.hide();
}

}  // namespace

void jackpotPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    setUpGames(keep);
    heading(
        stage, "Progressive jackpot",
        "dragon_vault, factor 250.5 at a bet of 100: the amount in the clip's \"jackpot_text\" slot; after a "
        "jackpot spin the four win layers light in turn, half a second each");
    game(stage, paths, "dragon_vault", "1.0", false, 40, 90, kScale, "at rest: the jackpot amount", keep);
    // With half a second per layer, 0.2 s falls in the first layer's turn, 0.7 s in the second's
    // and 1.7 s in the fourth's.
    const double moments[] = {0.2, 0.7, 1.7};
    const char* colours[] = {"red", "green", "blue", "yellow"};
    const double places[][2] = {{820, 90}, {40, 560}, {820, 560}};
    for (std::size_t i = 0; i < 3; ++i) {
        std::shared_ptr<pf::text::TextField> caption;
        std::shared_ptr<DynamicConfig> definition;
        auto engine = game(stage, paths, "dragon_vault", "1.0", false, places[i][0], places[i][1], kScale, "",
                           keep, &caption, &definition);
        if (!engine) {
            continue;
        }
        spinTo(*engine, {10, 12, 8}, moments[i]);
        // The caption tells what is really visible after the spin instead of what the timing
        // promises. Should several layers be visible, the last one found is named.
        std::string lit = "no layer lit";
        for (const auto& feature : *definition->features()) {
            if (const auto jackpot = std::dynamic_pointer_cast<JackpotFeature>(feature)) {
                const auto& layers = jackpot->animationLayers();
                for (std::size_t k = 0; k < layers.size(); ++k) {
                    if (layers[k]->visible()) {
                        lit = "layer " + std::to_string(k + 1) + " (" + colours[k % 4] + ") lit";
                    }
                }
            }
        }
        char when[64];
        std::snprintf(when, sizeof when, "%.1f s after a jackpot spin stopped: ", moments[i]);
        caption->setText(when + lit + (moments[i] > 1.5 ? "; \"YOU WON THE JACKPOT!\" showed at 1.5 s" : ""));
        // Must happen before the next round, whose game() and spinTo() calls move the shared
        // clocks on.
        freeze(stage, *engine);
    }
    // The same colour that the frozen pictures are cleared with, so their edges don't show.
    stage.setColor(0x14161B);
}

void mysteryPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    setUpGames(keep);
    heading(stage, "Mystery multiplier and mystery win",
            "dragon_vault's reels 1 s after they stop: the wild mystery symbols have swung their pointer; "
            "coral_tide's four chests run the teaser amounts in the message bar");
    // The payouts in the captions follow from 100 for the plain line: 3X gives 300, and two
    // symbols at 2X each multiply to 4X and give 400.
    const struct {
        std::vector<int32_t> stops;
        double draw;  // the weighted draw, scripted
        const char* caption;
    } spins[] = {
        {{5, 2, 6}, 0.6, "a mystery symbol and two sevens: drawn 3X, the line pays 300"},
        {{5, 9, 6}, 0.1, "two mystery symbols drawing 2X each: both show the product 4X, the line pays 400"},
        {{5, 12, 8}, 0.0, "the jackpot rule with a mystery symbol: the jackpot mark"}};
    double x = 40;
    double y = 90;
    for (const auto& s : spins) {
        if (auto engine = game(stage, paths, "dragon_vault", "1.0", false, x, y, kScale, s.caption, keep)) {
            // Installed only once the game is built, so that building it can't use up scripted
            // values. The draw is listed twice because the second case has two mystery symbols.
            pf::core::Random::setInstance(
                std::make_shared<test::ScriptedRandom>(std::vector<double>{s.draw, s.draw}));
            spinTo(*engine, s.stops, 1.0);
            pf::core::Random::setInstance(nullptr);
            // At 0.9 the 760 x 420 reels view becomes a picture of 684 x 378, which fits the 780
            // between the two columns.
            freezeReels(stage, *engine, x, y, 0.9);
        }
        // Steps through a grid of two columns: (40, 90), (820, 90), (40, 560), and then (820, 560)
        // for the mystery win. It stands outside the `if`, so a refused game keeps its place and
        // the others don't shift.
        x = x == 40 ? 820 : 40;
        y += x == 40 ? 470 : 0;
    }
    // The mystery win: the message bar over the game, 3 s after the stop (the teaser runs from 2 s
    // to 4 s).
    auto bar = MessageBar::create(700);
    if (auto engine =
            game(stage, paths, "coral_tide", "1.1", true, x, y + 70, kScale,
                 "coral_tide, four chests: \"MYSTERY\", then teaser amounts (3 s after the stop)", keep)) {
        bar->setPosition(x, y);
        stage.addChild(bar);
        // The deleter holds its own reference to the bar, so destroy() runs on a live object and
        // the memory is freed afterwards.
        keep.push_back(std::shared_ptr<void>(bar.get(), [bar](void*) { bar->destroy(); }));
        pf::core::Random::setInstance(std::make_shared<test::ScriptedRandom>(std::vector<double>{0.95}));
        // Three seconds is the middle of the teaser's run. This panel needs no freezing, since
        // nothing on the page advances the clocks after it.
        spinTo(*engine, {5, 7, 8, 6, 0}, 3.0);
        pf::core::Random::setInstance(nullptr);
    }
    stage.setColor(0x14161B);
}

}  // namespace velloran::gallery
