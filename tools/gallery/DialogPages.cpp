// Gallery pages of the dialog bases and the balance display, drawn with the app's theme over the
// embedded bundles.
#include <memory>
#include <string>
#include <vector>

#include "GalleryPages.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/BalanceUpdateCause.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SignalingKitPopUpManager.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "common/sound/SoundPlayer.h"
#include "components/ActionDialogBase.h"
#include "components/MessagePopup.h"
#include "components/TabDialogBase.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ToggleButton.h"
#include "player/Balance.h"
#include "theme/ThemeAssets.h"
#include "theme/VelloranTheme.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"
#include "ui/SettingsFactory.h"

namespace velloran::gallery {

using Keep = std::vector<std::shared_ptr<void>>;

// What every dialog page needs: the stage as the app's stage, the theme, the UI asset factory, the
// pop-up manager on the stage and a manual clock for counts. Undone when the page is dropped.
std::shared_ptr<AssetBundleLoaders> setUpUi(pf::display::Stage& stage, Keep& keep,
                                            const std::shared_ptr<pf::core::ManualClock>& clock) {
    // The order of the steps below matters: the stage size and the clock come first, then the
    // theme bundle and the theme made from it, then the UI bundle and the factories that use it.
    // The casts drop any fraction of the stage size.
    SizeConfig::setStageSize(static_cast<int32_t>(stage.stageWidth()),
                             static_cast<int32_t>(stage.stageHeight()));
    pf::core::Clock::setRuntime(clock);
    LoadedBundle theme = loadEmbedded(ThemeAssets::THEME_ASSET_NAME, ThemeAssets::ThemeAsset, keep);
    auto loaders = std::make_shared<AssetBundleLoaders>();
    // The theme's loader has to be in place before the theme is initialised from these loaders;
    // the UI loader is added further down, before the UI factory is made.
    loaders->setTheme(theme.loader);
    keep.push_back(loaders);
    VelloranTheme::getInstance().init(*loaders);
    // Comes after the theme's init, since it is handed the theme's instance.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          VelloranTheme::instancePtr(), nullptr);
    LoadedBundle ui = loadEmbedded(UIAssets::ASSET_NAME, UIAssets::UIAsset, keep);
    loaders->setUi(ui.loader);
    auto factory = UIAssetsFactory::create(ui.loader, UIAssets::ASSET_NAME);
    // keep takes what install() returns, which ties the manager on this stage to the life of the
    // page.
    keep.push_back(SignalingKitPopUpManager::install(&stage));
    BalanceContainerFactory::getInstance().init(factory, SoundPlayer::getInstance(), UIAssets::NUMBER_FIELD);
    // Runs last when the page is dropped: the singletons go before the stage's objects are gone.
    keep.insert(keep.begin(), std::shared_ptr<void>(nullptr, [clock](void*) {
                    // The clock runtime is cleared last, after the singletons that may still use
                    // it. The hook captures the clock, so the clock outlives the page function
                    // that made it and is still there when the runtime is cleared.
                    pf::ui::PopUpManager::resetForTests();
                    BalanceContainerFactory::resetInstance();
                    SoundPlayer::resetInstance();
                    VelloranTheme::resetForTests();
                    pf::core::Clock::setRuntime(nullptr);
                }));
    // keep holds the loaders too, so a caller may ignore the result.
    return loaders;
}

// The subtitle follows the heading on the same row, so its place depends on the heading's measured
// width. The heading starts at 12 and the gap is another 12, hence 24 plus the width: a heading
// 150 wide ends at 162 and the subtitle starts at 174.
void caption(pf::display::Stage& stage, const std::string& title, const std::string& subtitle) {
    auto heading = pf::text::TextField::create(
        title, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Bold}, 24,
                                       0xFFD35A, 1.0});
    heading->setPosition(12, 6);
    stage.addChild(heading);
    auto sub = pf::text::TextField::create(
        subtitle, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Normal},
                                          13, 0xAAAAAA, 1.0});
    sub->setPosition(24 + heading->width(), 16);
    stage.addChild(sub);
}

// Moves the clocks by ms in frames of 10 ms, as the loop does.
void advance(pf::core::ManualClock& clock, int ms) {
    // Whole frames only, so ms is rounded up to the next 10: 25 gives three frames, or 30 ms, and
    // 0 gives none. The manual clock moves before the frame clock, so animations run in a frame
    // already see its new time. Both get the same step, 10 ms and 0.01 s.
    for (int done = 0; done < ms; done += 10) {
        clock.advance(10);
        pf::anim::FrameClock::main().advanceTime(0.01);
    }
}

namespace {

// A bonus dialog with its balance display under it, counting a bonus of 7,500 coins up (2 s); the
// page shows it `ms` into the count.
void actionDialogPage(pf::display::Stage& stage, Keep& keep, int ms) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    // The caption follows the same 2000 ms limit as the count: 1000 is halfway through, and 2100
    // is 100 ms past the end.
    caption(stage, "Action dialog",
            ms < 2000 ? "title, picture, description, button; the balance 1 s into its 2 s count"
                      : "the same dialog when the balance has counted up");
    // The old balance is set before the display is made, so the count has a start. The update to
    // 20000 below is 7,500 more, the amount the description names.
    Balance::currentBalance()->set(12500);
    auto dialog = std::make_shared<ActionDialogBase>(true, "HOURLY BONUS", UIAssets::COINS, "COLLECT");
    dialog->setDescription("Your hourly bonus of 7,500 coins is ready. Collect it now!");
    keep.push_back(dialog);
    dialog->show();
    dialog->validate();
    // Added once the dialog has been shown and validated, and before the update is dispatched, so
    // that the display is there to receive the signal and count.
    auto balance = BalanceContainerFactory::getInstance().createAndAddBalanceContainerToDialog(*dialog, 1);
    keep.push_back(balance);
    SlotSignals::updateBalance.dispatch(20000, BalanceUpdateCause::HOURLY_BONUS_COLLECTED);
    advance(*clock, ms);
    // advance() moves the manual clock and the frame clock but does not call the stage, so the
    // stage is given one frame of its own here.
    stage.advanceTime(1.0 / 60);
}

void tabDialogPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    caption(stage, "Tab dialog", "the settings tab with its six boxes; tournaments off, so two tabs");
    auto dialog = std::make_shared<TabDialogBase>(true, TabDialogBase::SETTINGS);
    // The order of this list is the order in which the boxes are added. They go in before show(),
    // so the validation below lays out all six together.
    for (const auto& make : {SettingsFactory::createSoundCheck, SettingsFactory::createMusicCheck,
                             SettingsFactory::createWinAnimationCheck, SettingsFactory::createRatingCheck,
                             SettingsFactory::createStopAutospinOnJackpotCheck,
                             SettingsFactory::createStopInactivityTimerOnAutospinCheck}) {
        dialog->addChild(make("BIG_CHECK"));
    }
    keep.push_back(dialog);
    dialog->show();
    // Centred by its validation; the page has one frame only.
    dialog->validate();
}

void messagePopupPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    caption(stage, "Message pop-up", "three messages, one line each, while the pop-up stays open");
    // One pop-up object takes the three messages. The page never advances its clock, so no time
    // passes between them and none can expire before the picture is taken.
    auto popup = std::make_shared<MessagePopup>();
    keep.push_back(popup);
    popup->show("Processing purchase...");
    popup->show("Verifying your receipt...");
    popup->show("Almost done!");
}

}  // namespace

std::vector<GalleryPage> dialogPages() {
    // An entry holds a page's name, its description and the function that draws it. The two action
    // dialog pages share one function and differ in the time they pass: 1000 ms falls inside the 2
    // s count, 2100 ms after it.
    return {
        {"action_dialog_counting", "an action dialog with its balance display midway through a count",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             actionDialogPage(stage, keep, 1000);
         }},
        {"action_dialog_counted", "the action dialog when its balance display has counted up",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             actionDialogPage(stage, keep, 2100);
         }},
        {"tab_dialog", "the settings tab dialog",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { tabDialogPage(stage, keep); }},
        {"message_popup", "the message pop-up with three lines",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { messagePopupPage(stage, keep); }},
    };
}

const GalleryPageSet kDialogPages{"DialogPages", dialogPages};

}  // namespace velloran::gallery
