#pragma once

#include <memory>
#include <string>

namespace velloran {

struct ReelDanceData;

// One win band: the range of win factors it holds, the label everything plays for it, how long the
// win is shown and counted, the sound, and an optional reel dance.
class WinAction {
public:
    WinAction(double minValue, bool minInclusive, double maxValue, bool maxInclusive, std::string action,
              double winAmountTime, double completeDelay, std::string sound,
              std::shared_ptr<ReelDanceData> reelDanceData = nullptr);

    // w lies in the band when it passes both bounds, each bound counting only when inclusive.
    bool contains(double winFactor) const;

    double minValue() const { return minValue_; }
    bool minInclusive() const { return minInclusive_; }
    double maxValue() const { return maxValue_; }  // the largest finite double: no upper limit
    bool maxInclusive() const { return maxInclusive_; }
    const std::string& action() const { return action_; }
    double winAmountTime() const { return winAmountTime_; }  // seconds
    double completeDelay() const { return completeDelay_; }  // seconds
    const std::string& sound() const { return sound_; }
    const std::shared_ptr<ReelDanceData>& reelDanceData() const { return reelDanceData_; }
    void destroy();

private:
    double minValue_;
    bool minInclusive_;
    double maxValue_;
    bool maxInclusive_;
    std::string action_;
    double winAmountTime_;
    double completeDelay_;
    std::string sound_;
    std::shared_ptr<ReelDanceData> reelDanceData_;
};

}  // namespace velloran
