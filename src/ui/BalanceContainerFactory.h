#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pf::ui {
class Panel;
}

namespace velloran {

class AssetFactory;
class BalanceContainer;

namespace ui {
class ISoundPlayer;
}

// Builds balance displays with the app's defaults. The UI calls init once (the UI asset factory,
// the common SoundPlayer and "export/number_field"); every creator needs that to have happened and
// throws std::logic_error otherwise.
class BalanceContainerFactory {
public:
    // Every option left unset takes the default.
    struct Options {
        std::optional<double> scale;           // multiplies width and height; SizeConfig::SCALE
        std::optional<double> width;           // 300
        std::optional<double> height;          // 45
        std::optional<bool> floating;          // use the floating frame; false
        std::optional<double> bgLength;        // unlit digits; 10
        std::optional<double> fontSize;        // 32
        std::optional<bool> listenToSignals;   // true
        std::optional<bool> announceToTopBar;  // true
    };

    static constexpr const char* NOT_INITIALIZED =
        "BalanceContainerFactory: init must run before a balance display is made";

    static BalanceContainerFactory& getInstance();
    // Tests only.
    static void resetInstance();

    // The floating frame name falls back to frameAssetName when empty. The sound player must
    // outlive the displays.
    void init(std::shared_ptr<AssetFactory> assetFactory, ui::ISoundPlayer& soundPlayer,
              const std::string& frameAssetName, const std::string& floatingFrameAssetName = {});
    bool isInitialized() const { return assetFactory_ != nullptr; }

    // Validated; shows nothing lit until a value is set.
    std::shared_ptr<BalanceContainer> createBalanceContainer(const Options& options = {}) const;
    // The same, showing the current balance at once.
    std::shared_ptr<BalanceContainer> createBalanceContainerWithCurrentBalance(
        const Options& options = {}) const;
    // A display with the current balance centred just under the panel, as a raw child of it.
    std::shared_ptr<BalanceContainer> createAndAddBalanceContainerToDialog(pf::ui::Panel& panel,
                                                                           double scale) const;

private:
    std::shared_ptr<AssetFactory> assetFactory_;
    ui::ISoundPlayer* soundPlayer_ = nullptr;
    std::string frameAssetName_;
    std::string floatingFrameAssetName_;
    Options defaults_;

    inline static std::unique_ptr<BalanceContainerFactory> instance_;
};

}  // namespace velloran
