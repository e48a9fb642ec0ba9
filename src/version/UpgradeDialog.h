#pragma once

#include <functional>
#include <memory>
#include <string>

#include "components/DialogBase.h"
#include "events/PlayerEvent.h"
#include "platform/core/Connection.h"

namespace velloran {

class ThemedButton;
class ThemedLabel;

// The version check's upgrade dialog over the promotion event's picture "upgrade_dialog_v2": one
// text and the button "Upgrade now!", which opens the server's upgrade page in the browser and
// quits the app. Forced (an obsolete build): no way to close it. Optional: a close button and a
// tap on the overlay close it, and closing dispatches SlotSignals::versionUpgradeDialogClosed.
//
// show() asks for the picture; the dialog is put on screen only once it has loaded; when it
// cannot be loaded it is never shown and `pictureFailed` runs instead. Made and kept by
// VersionCheck.
class UpgradeDialog : public DialogBase {
public:
    static constexpr const char* PICTURE_KEY = "upgrade_dialog_v2";
    static constexpr const char* FORCED_TEXT = "Please upgrade, your version is not supported.";
    static constexpr const char* OPTIONAL_TEXT = "A new version is available, please click to upgrade.";
    static constexpr double WIDTH = 760;
    static constexpr double HEIGHT = 560;

    // serverUrl: without a trailing "/".
    UpgradeDialog(bool forceUpgrade, const PlayerEvent& event, std::string serverUrl,
                  std::function<void()> pictureFailed = {});

    void show() override;
    bool isForced() const { return forceUpgrade_; }
    const std::shared_ptr<ThemedLabel>& textLabel() const { return label_; }
    const std::shared_ptr<ThemedButton>& upgradeButton() const { return button_; }

protected:
    void closeDialog() override;
    void destroy() override;

private:
    void upgrade();

    bool forceUpgrade_;
    std::string serverUrl_;
    PlayerEvent event_;
    bool pictureRequested_ = false;
    std::function<void()> pictureFailed_;
    std::shared_ptr<ThemedLabel> label_;
    std::shared_ptr<ThemedButton> button_;
    pf::core::Connection trigger_;
};

}  // namespace velloran
