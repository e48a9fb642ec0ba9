#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "games/common/paytable/PayTable.h"
#include "platform/core/Signal.h"

namespace pf::ui {
class Label;
}

namespace velloran {

class Asset;
class AssetBundleLoader;
class ITheme;

// The look of a hand-built title's pay-table screen, in the reference units of its picture.
struct HandBuiltPaytableLayout {
    struct Style {
        std::string name;
        std::string fontKind;  // "HEAVY", "REGULAR", "BOLD"
        double size = 0;
        double colour = 0;
        std::string alignment;
    };
    struct Label {
        double x = 0;
        double y = 0;
        std::optional<double> width;  // none: the label sizes itself to its text
        std::string style;
    };
    double refWidth = 1;
    double refHeight = 1;
    std::string payTableAsset;       // the embedded bundle, below the resource folder
    std::vector<Style> styles;       // registered in this order
    std::vector<Label> amounts;      // winAmount1, winAmount2, ...: label k shows rule k - 1
    std::string firstPrefix;         // put before the first amount ("TOP WIN = "), or empty
    std::optional<Label> wildLabel;  // the fixed wild text, added last
    std::string wildText;
};

// The pay-table screen of a hand-built title: one picture ("export/paytable/paytable" of the
// bundle "PAY_TABLE_NAME", parsed at the screen's own scale) with one amount label per pay rule,
// each showing the rule's factor times the bet in coins, and an optional fixed wild text.
// The build waits until the bundle is parsed and the app is in the foreground; a bet change before
// it is kept and shown then; a screen destroyed before it never builds. Label styles are
// registered with the theme by the first screen that needs them and stay registered, so later
// screens use the first one's scale. The titles' own screens are made only through their create().
class HandBuiltPaytable : public PayTable {
public:
    static constexpr const char* PAY_TABLE_NAME = "PAY_TABLE_NAME";
    static constexpr const char* PAY_TABLE = "export/paytable/paytable";

    ~HandBuiltPaytable() override;

    void update(double betAmount) override;
    void destroy() override;

    bool isAssetsLoaded() const { return assetsLoaded_; }
    double betLevel() const { return betLevel_; }
    // winAmount1 is number 1; null before the build, past the last, and after destroy.
    std::shared_ptr<pf::ui::Label> winAmount(std::size_t number) const;
    const std::shared_ptr<pf::ui::Label>& wildLabel() const { return wildLabel_; }
    const std::shared_ptr<Asset>& payTableAsset() const { return payTableAsset_; }

protected:
    HandBuiltPaytable(std::string game, const HandBuiltPaytableLayout& layout,
                      std::vector<double> payoutTable);
    // Starts listening and the loading; the titles' create() calls it once the screen is owned.
    void open();
    // A title's screen, made from `args` and opened: what the titles' create() answers.
    template <typename Screen, typename... Args>
    static std::shared_ptr<Screen> makeOpened(Args&&... args) {
        auto screen = std::make_shared<Screen>(std::forward<Args>(args)...);
        screen->open();
        return screen;
    }

    // The win factors of a title's pay-out table, in its order: the figures the screen shows.
    template <typename Rule>
    static std::vector<double> factorsOf(const std::vector<Rule>& payoutTable) {
        std::vector<double> factors;
        factors.reserve(payoutTable.size());
        for (const Rule& rule : payoutTable) factors.push_back(rule.winFactor());
        return factors;
    }

private:
    void build();
    void fill();

    const HandBuiltPaytableLayout& layout_;
    std::vector<double> payoutTable_;  // each rule's winFactor, in the game's order
    std::shared_ptr<ITheme> theme_;
    double betLevel_ = 0;
    bool assetsLoaded_ = false;
    pf::core::Signal<> loaded_;
    std::shared_ptr<AssetBundleLoader> loader_;
    std::shared_ptr<Asset> payTableAsset_;
    std::vector<std::shared_ptr<pf::ui::Label>> amounts_;
    std::shared_ptr<pf::ui::Label> wildLabel_;
    pf::core::Connection loadedConnection_;
    pf::core::Connection buildRequest_;
};

}  // namespace velloran
