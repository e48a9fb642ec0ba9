#pragma once

#include <memory>

#include "games/common/paylines/IPaylineGraphics.h"

namespace velloran {

class Asset;

// One pay-line picture that lights up on a win: "win", then once per win its "mc" child clip plays
// once; "normal" after reset.
class DefaultAssetPayLine : public IPaylineGraphics {
public:
    explicit DefaultAssetPayLine(std::shared_ptr<Asset> asset);

    void win() override;
    void reset() override;
    void add(double x, double y, const std::string& initialState = "idle") override;
    void destroy() override;
    void checkWin();
    void remove();

    bool childStarted() const { return childStarted_; }

private:
    void play(const std::string& state, int playTimes = -1);

    std::shared_ptr<Asset> asset_;
    bool childStarted_ = false;
};

}  // namespace velloran
