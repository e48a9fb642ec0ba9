/*
 * Tests the announcing layer alone, with a fake host in place of the kit and plain integers as
 * pop-ups. The manager passes adds and removals on to the host and asks it to report when a pop-up
 * has left, so both ways of leaving end in the same signal. The signals are static and shared by
 * the process, which is why the test clears them at its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "common/SignalingPopUpManager.h"

namespace velloran {
namespace {

// The kit's pop-up manager, reduced to a list of open pop-ups and their "left the stage" calls.
class FakePopUpHost : public IPopUpHost {
public:
    void addPopUp(const PopUp& popUp, bool isModal, bool isCentered) override {
        open.push_back(popUp);
        modes.push_back({isModal, isCentered});
    }
    // A requested removal takes the same path as a pop-up that leaves by itself, so the manager
    // hears of both through whenRemoved.
    void removePopUp(const PopUp& popUp) override { leave(popUp); }
    std::size_t popUpCount() const override { return open.size(); }
    pf::core::Connection whenRemoved(const PopUp& popUp, std::function<void()> fn) override {
        // There is one signal per pop-up, keyed by its address and created at the first request.
        // The listener is added for one dispatch only, so a pop-up that comes back needs a new
        // registration.
        auto& signal = removed[popUp.get()];
        if (!signal) {
            signal = std::make_unique<pf::core::Signal<>>();
        }
        return signal->addOnce(std::move(fn));
    }
    // The pop-up leaves the stage by itself (a dialog closing).
    void leave(const PopUp& popUp) {
        // The pop-up is taken off the list before the dispatch, because listeners ask popUpCount
        // for what remains: with two open, the first departure must report 1.
        std::erase(open, popUp);
        if (auto found = removed.find(popUp.get()); found != removed.end()) {
            found->second->dispatch();
        }
    }

    std::vector<PopUp> open;
    // A history of the add calls, not a twin of open: entries stay when pop-ups leave.
    std::vector<std::pair<bool, bool>> modes;
    std::map<void*, std::unique_ptr<pf::core::Signal<>>> removed;
};

TEST(SignalingPopUpManagerTest, AnnouncesEachPopUpAndHowManyRemainWhenOneLeaves) {
    FakePopUpHost host;
    int added = 0;
    std::vector<int32_t> remaining;
    SignalingPopUpManager::addedPopUp.add([&] { ++added; });
    SignalingPopUpManager::removedPopUp.add([&](int32_t left) { remaining.push_back(left); });
    {
        // The inner block ends the manager's life while the host and one open pop-up live on.
        SignalingPopUpManager manager(host);
        auto dialog = std::make_shared<int>(1);
        auto alert = std::make_shared<int>(2);
        manager.addPopUp(dialog);
        manager.addPopUp(alert, false, false);
        EXPECT_EQ(added, 2);
        // An add without flags is passed on as modal and centred; the second pair shows that
        // explicit values get through.
        EXPECT_EQ(host.modes, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));

        host.leave(alert);
        manager.removePopUp(dialog);
        EXPECT_EQ(remaining, (std::vector<int32_t>{1, 0}));

        manager.addPopUp(alert);
    }
    // The manager is gone; a pop-up that leaves afterwards reaches nobody.
    host.leave(host.open.front());
    EXPECT_EQ(remaining, (std::vector<int32_t>{1, 0}));
    // The listeners above refer to locals of this test, so they must not stay in the static
    // signals after it returns.
    SignalingPopUpManager::resetForTests();
}

}  // namespace
}  // namespace velloran
