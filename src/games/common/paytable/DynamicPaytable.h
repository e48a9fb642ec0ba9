#pragma once

#include <memory>
#include <string>

#include "common/map/IntLabelMap.h"
#include "games/common/paytable/PayTable.h"
#include "platform/core/Signal.h"

namespace pf::ui {
class Label;
}

namespace velloran {

class Asset;
class AssetBundleLoader;
class ISlotMachineConfig;
class ITheme;
class PayoutTableItem;

// The pay table screen of a data-defined game: the definition's art "paytable" with one label per
// item of its payoutTableLayout, prize labels priced at the current bet. Its bundles load at the
// screen's own scale; the build runs once they are loaded and the app is in the foreground, and a
// screen destroyed before that never builds. Only create() makes one: a screen made otherwise would
// neither load its art nor listen for its closing.
class DynamicPaytable : public PayTable {
    struct MadeByCreate {
        explicit MadeByCreate() = default;
    };

public:
    static std::shared_ptr<DynamicPaytable> create(std::string game,
                                                   std::shared_ptr<const ISlotMachineConfig> config);

    DynamicPaytable(MadeByCreate, std::string game, std::shared_ptr<const ISlotMachineConfig> config);
    ~DynamicPaytable() override;

    void update(double betAmount) override;
    void destroy() override;

    bool isArtReady() const { return artReady_; }
    double betAmount() const { return betAmount_; }
    // The label shown for an index (prize labels first), or null.
    std::shared_ptr<pf::ui::Label> labelFor(int32_t payoutTableIndex) const;
    const std::shared_ptr<Asset>& art() const { return art_; }

private:
    void load();
    void build();
    void price();
    void onTextUpdated(const PayoutTableItem& item, const std::string& text);

    std::shared_ptr<const ISlotMachineConfig> config_;
    std::shared_ptr<ITheme> theme_;
    pf::core::Signal<> loaded_;
    std::shared_ptr<AssetBundleLoader> loader_;
    std::shared_ptr<Asset> art_;
    bool artReady_ = false;
    double betAmount_ = 0;
    IntLabelMap<pf::ui::Label> prizeLabels_;
    IntLabelMap<pf::ui::Label> fixedLabels_;
    pf::core::ConnectionSet itemConnections_;
    pf::core::Connection loadedConnection_;
    pf::core::Connection buildRequest_;
};

}  // namespace velloran
