#pragma once

#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/ui/Panel.h"

namespace pf::display {
class Image;
class Texture;
}  // namespace pf::display

namespace pf::ui {
class Button;
class Header;
class ImageLoader;
}  // namespace pf::ui

namespace velloran {

class PlayerEvent;

// The frame of behaviour every dialog of the app shares: a kit panel shown as a modal pop-up,
// centred on the stage whenever it validates, with a header that holds a close button (or an
// invisible placeholder of its size), a dimmed overlay that closes a closable dialog when tapped,
// an embedded background picture that a promotion event may replace with a picture from the
// content server, a re-validation when promotion art of the UI is installed, and one teardown.
//
// Sizes are dialog units, multiplied by fixedScale (SizeConfig::DIALOG_SCALE_FACTOR). A dialog is
// marked showing from show() until closeDialog(); closing always destroys it, and a destroyed
// dialog is not shown again. show() waits while a promotion background is loading: the dialog shows
// itself when the picture has arrived, or falls back to its embedded picture when it could not be
// loaded. Adding to the pop-up manager waits for the app to be in the foreground; a dialog closed
// meanwhile is never added.
//
// Held by std::shared_ptr; listeners and the pending adding are cut by closeDialog/destroy.
class DialogBase : public pf::ui::Panel {
public:
    static constexpr const char* CLOSE_BUTTON_STYLE = "CLOSE_BUTTON_STYLE";
    // The placeholder's side, in dialog units.
    static constexpr double PLACEHOLDER_SIZE = 50;
    static constexpr double OVERLAY_ALPHA = 0.75;

    explicit DialogBase(bool showCloseButton = false, bool createCloseButtonReplacement = true);
    ~DialogBase() override;

    // closeDialog when marked showing, else show.
    virtual void toggle();
    virtual void show();
    bool isShowing() const { return isShowing_; }
    bool backgroundOverrideInProgress() const { return backgroundOverrideInProgress_; }
    bool isDestroyed() const { return destroyed_; }

    // The fully qualified class name, as the action log writes it.
    std::string qualifiedClassName() const;

    const std::shared_ptr<pf::ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<pf::display::Image>& backgroundImage() const { return backgroundImage_; }
    const std::shared_ptr<pf::ui::ImageLoader>& eventGraphicsLoader() const { return eventGraphicsLoader_; }
    const std::shared_ptr<pf::display::DisplayObject>& overlay() const { return overlay_; }

protected:
    // Subclasses release their own parts and then call it.
    virtual void destroy();
    virtual void closeDialog();
    // Validates the dialog again.
    virtual void onUIAssetsOverride();

    // The embedded picture scaled by fixedScale at y = -50, a raw child at `backgroundIndex`; an
    // earlier one is removed and disposed.
    void setBackground(const std::shared_ptr<pf::display::Texture>& picture, int backgroundIndex = 0);
    // Asks the event for the picture assetKey + ".png" when it lists one; show() waits for it.
    void setBackgroundFromEvent(const PlayerEvent& event, const std::string& assetKey);
    void removeBackgroundFromEvent();

    // Centres the dialog on the stage after the panel's own layout.
    void draw() override;

    // Alive until the dialog is gone; deferred callbacks of subclasses check it.
    const pf::core::LivenessGuard& guard() const { return guard_; }
    // Logs "close <class> - <what>" and closes.
    void closeBy(const std::string& what);

    double fixedScale;
    std::shared_ptr<pf::ui::Button> closeButton_;
    std::shared_ptr<pf::display::Image> backgroundImage_;
    bool backgroundOverrideInProgress_ = false;
    std::shared_ptr<pf::ui::Header> dialogHeader_;

private:
    void addToPopUps();
    void backgroundLoadedFromEvent();
    void backgroundFailedFromEvent();
    std::shared_ptr<pf::display::DisplayObject> makeOverlay();

    std::shared_ptr<pf::display::DisplayObject> overlay_;
    bool isShowing_ = false;
    bool destroyed_ = false;
    std::shared_ptr<pf::ui::ImageLoader> eventGraphicsLoader_;
    int backgroundIndex_ = 0;
    pf::core::ScopedConnection pendingAdd_;
    pf::core::ConnectionSet loaderConnections_;
    pf::core::ConnectionSet overlayConnections_;
    pf::core::ScopedConnection uiAssetsOverride_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
