#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/GameConfig.h"
#include "common/SlotSignals.h"
#include "games/common/SlotMachine.h"

namespace velloran::test {

// What the test titles did, in order ("init noble_hues", "show grey_jasper", ...).
struct TitleLog {
    std::vector<std::string> entries;
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
};

// A built-in title that draws and spins nothing and only records what the game loader asks of it.
// It reports ready inside its init when `reportsInInit` is set; otherwise the test reports for it
// (SlotSignals::gameLoaded with its id). Registered under a built-in id of GameConfig::GAME_CLASSES.
class TestTitle : public SlotMachine {
public:
    TestTitle(const std::string& id, TitleLog* log, bool reportsInInit)
        : SlotMachine(nullptr), log_(log), reportsInInit_(reportsInInit) {
        gameName = id;
        setName("title " + id);
    }
    void init(std::shared_ptr<pf::display::DisplayObjectContainer>,
              std::shared_ptr<IRewardHandler>) override {
        note("init");
        if (reportsInInit_) SlotSignals::gameLoaded.dispatch(gameName);
    }
    void show() override { note("show"); }
    void destroy() override { note("destroy"); }
    ReelLine getLine() override { return {}; }
    std::shared_ptr<pf::display::DisplayObject> createPaytable() override { return nullptr; }

    // Registers a quiet title that reports ready in its init under `id`; an empty factory takes it
    // out again (unregister).
    static void registerQuiet(const std::string& id) {
        GameConfig::registerGameClass(id, [id] { return std::make_shared<TestTitle>(id, nullptr, true); });
    }
    static void unregister(const std::string& id) { GameConfig::registerGameClass(id, {}); }

protected:
    void stopReels() override {}

private:
    void note(const char* what) {
        if (log_) log_->entries.push_back(std::string(what) + " " + gameName);
    }

    TitleLog* log_;
    bool reportsInInit_;
};

}  // namespace velloran::test
