/*
 * Starts the app and ties it to the runtime's events. Construction measures the screen, puts up
 * the start picture, installs the alert presenter, adds the main object beneath the picture and
 * then listens for activation, links and exit. Without a stage the picture, the presenter and the
 * main object are left out, while measuring and event handling stay. Later events are passed on as
 * signals, start parameters or error reports, and the destructor takes the pieces down again.
 */
#include "VelloranMobile.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "asset/EmbeddedAsset.h"
#include "asset/PictureDecoder.h"
#include "boot/Upstart.h"
#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/LogglyClient.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/loadscreen/Loader.h"
#include "config/DeploymentSettings.h"
#include "error/AlertPresenter.h"
#include "error/ErrorHandler.h"
#include "error/UiAlertPresenter.h"
#include "notification/NotificationHandler.h"
#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/runtime/Runtime.h"
#include "player/Player.h"
#include "tracking/DeepLinkParser.h"
#include "tracking/EventTracker.h"

namespace velloran {

VelloranMobile::VelloranMobile(Definition definition) : definition_(std::move(definition)) {
    pf::runtime::Runtime& runtime = pf::runtime::Runtime::instance();
    // Connected first, so that uncaught errors from the rest of the startup already reach the
    // handler.
    connections_ +=
        runtime.uncaughtError.add([this](const pf::core::UncaughtError& error) { onUncaughtError(error); });
    const double downscale = measureScreen(definition_.fullWidth, definition_.fullHeight, definition_.dpi);
    showStartPicture(downscale);
    // While the start picture stands, errors show as native alerts: the themed ones need the UI.
    ErrorHandler::getInstance()->setLoadScreenSource([] { return loadScreen_ != nullptr; });
    // From then on, in-app alerts are the UI kit's, on the pop-up layer over the game and in the
    // theme's alert style once the theme is up.
    if (definition_.stage) AlertPresenter::install(std::make_shared<UiAlertPresenter>());
    notificationHandler_ =
        std::make_unique<NotificationHandler>(DeploymentSettings::current().pushSenderId());
    if (definition_.stage && definition_.makeMain) {
        main_ = definition_.makeMain();
        // Index 0 puts it below the start picture, which was added to the stage before.
        if (main_) definition_.stage->addChildAt(main_, 0);
    }
    connections_ += runtime.activate.add([this] { onActivate(); });
    connections_ += runtime.deactivate.add([this] { onDeactivate(); });
    connections_ +=
        runtime.invoke.add([this](const std::vector<std::string>& arguments) { onInvoke(arguments); });
    exitingListener_ = runtime.exiting.add([this](pf::runtime::ExitingEvent& event) {
        if (ClientConfig::player) return;
        // Before the first player record (or during a reload): the exit waits until the remote
        // event has an outcome.
        exitingListener_.disconnect();
        // The listener is off by now, so it holds back an exit only once and cannot delay the one
        // requested below.
        event.preventDefault();
        // The callback ignores the outcome it is given: the app exits whether or not the event was
        // delivered.
        LogglyClient::getInstance()->send("exitBeforeLogin", pf::json::Value(), [](const auto&) {
            DebugConsole::getInstance().debug("delayed exit");
            pf::runtime::Runtime::instance().exit(0);
        });
    });
    // Kept with the other connections too, so that disconnectAll covers it when no exit came.
    connections_ += exitingListener_;
}

VelloranMobile::~VelloranMobile() {
    // The listeners capture this, so they go before anything they use is torn down.
    connections_.disconnectAll();
    notificationHandler_.reset();
    ErrorHandler::getInstance()->setLoadScreenSource(nullptr);
    if (definition_.stage) AlertPresenter::install(nullptr);
    removeStartPicture();
    if (main_ && main_->parent() != nullptr) main_->parent()->removeChild(main_.get());
    // Dropped after the picture that shows it; removeStartPicture itself leaves the texture in
    // place.
    loadScreenTexture_.reset();
}

void VelloranMobile::showStartPicture(double downscale) {
    if (!definition_.stage) return;
    // A missing or undecodable picture is only logged; startup goes on without one.
    pf::core::Result<std::string> bytes = EmbeddedAsset(LOAD_SCREEN_PICTURE).bytes();
    if (!bytes) {
        DebugConsole::getInstance().warn("no start picture: " + bytes.error());
        return;
    }
    auto texture = PictureDecoder::decode(*bytes);
    if (!texture) {
        DebugConsole::getInstance().warn("no start picture: " + texture.error());
        return;
    }
    loadScreenTexture_ = *texture;
    loadScreen_ = pf::display::Image::create(loadScreenTexture_);
    loadScreen_->setSmoothing(true);
    // The inverse of the downscale is passed: a short side twice UI_MAX_HEIGHT gives a downscale
    // of 2, so the loader gets 0.5.
    const double scale = Loader::getLoadScreenScale(1 / downscale);
    loadScreen_->setScaleX(scale);
    loadScreen_->setScaleY(scale);
    loadScreen_->setX(Loader::getLoadScreenX(loadScreen_->width(), 1 / downscale));
    definition_.stage->addChild(loadScreen_);
}

void VelloranMobile::removeStartPicture() {
    // loadScreen_ is static, and the source given to the error handler tests it on each call, so
    // clearing it here changes that answer without further notice.
    if (!loadScreen_) return;
    if (loadScreen_->parent() != nullptr) loadScreen_->parent()->removeChild(loadScreen_.get());
    loadScreen_.reset();
}

double VelloranMobile::measureScreen(int32_t fullWidth, int32_t fullHeight, double dpi) {
    // Runs first because the log line below reads the sizes from SizeConfig.
    SizeConfig::measureScreen(fullWidth, fullHeight, dpi);
    const int32_t nativeShort = std::max(std::min(fullWidth, fullHeight), 1);
    // A short side up to UI_MAX_HEIGHT gives 1, so the result is at least 1 and callers can divide
    // by it.
    const double downscale = nativeShort > SizeConfig::UI_MAX_HEIGHT
                                 ? static_cast<double>(nativeShort) / SizeConfig::UI_MAX_HEIGHT
                                 : 1.0;
    const int32_t nativeLong = std::max(fullWidth, fullHeight);
    std::ostringstream line;
    line << "Screen: diagonal "
         << std::hypot(static_cast<double>(nativeLong), static_cast<double>(nativeShort)) << " px, dpi "
         << dpi << ", inches " << SizeConfig::SCREEN_SIZE_INCHES << ", UI scale "
         << SizeConfig::UI_SCALE_FACTOR << ", stage " << SizeConfig::STAGE_WIDTH << " x "
         << SizeConfig::STAGE_HEIGHT << ", long side " << SizeConfig::getLongSide() << ", short side "
         << SizeConfig::getShortSide();
    DebugConsole::getInstance().debug(line.str());
    return downscale;
}

void VelloranMobile::onActivate() {
    SlotSignals::unmuteAllSounds.dispatch();
    // True from the init signal until the done signal. In that span a long absence is not reported
    // as inactivity; outside it, the report still needs a player.
    const bool inUpstart = UpstartSignals::init.isDispatched() && !UpstartSignals::done.isDispatched();
    DebugConsole::getInstance().debug(std::string("In upstart: ") + (inUpstart ? "true" : "false"));
    const std::shared_ptr<Player>& player = ClientConfig::player;
    // The gap is in milliseconds, and one of exactly INACTIVITY_MS is not enough. The logger is
    // reset before the signals go out, and inactive goes before resume.
    if (!inUpstart && player &&
        static_cast<double>(pf::core::Clock::runtime().wallMs()) - player->lastActivity > INACTIVITY_MS) {
        ActionLogger::instance().resetInactivity();
        SlotSignals::inactive.dispatch();
        SlotSignals::resume.dispatch();
    }
    SlotSignals::appActivated.dispatch();
}

void VelloranMobile::onDeactivate() {
    SlotSignals::muteAllSounds.dispatch();
    SlotSignals::appDeactivated.dispatch();
}

void VelloranMobile::onInvoke(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return;
    const std::string& url = arguments.front();
    // A link longer than the limit clears branchUrl, so no earlier link lingers there; the link is
    // still parsed for start parameters.
    EventTracker::branchUrl =
        url.size() <= DeepLinkParser::MAX_URL_LENGTH ? std::optional<std::string>(url) : std::nullopt;
    const DeepLinkParams params = DeepLinkParser::parse(url);
    DebugConsole::getInstance().debug("launch link: reward " + params.reward.value_or("none") + ", game " +
                                      params.game.value_or("none") + ", promoCode " +
                                      params.promoCode.value_or("none"));
    Upstart::setStartParameters(params.toStartParameters());
}

void VelloranMobile::onUncaughtError(const pf::core::UncaughtError& error) {
    std::string information = error.message;
    if (!error.stackTrace.empty()) information += " stackTrace: " + error.stackTrace;
    // UNCAUGHT_ERROR_ID is the same for each error that comes this way; the error's own id is
    // passed beside it.
    ErrorHandler::getInstance()->handleError(false, false, UNCAUGHT_ERROR_ID, error.name, error.errorId, -1,
                                             "", information, nullptr);
}

}  // namespace velloran
