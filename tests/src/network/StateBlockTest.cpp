/*
 * Checks how a state block from the server is turned into signals, flags and hook calls. The
 * fixture listens to the signals and appends a name to one list for each, and the storing hook
 * writes to the same list, so a single comparison proves both what was sent and in which order.
 * StateBlock and ClientConfig keep static state, so a second apply() in a test sees what the first
 * one left. The cases cover key truth, a full block, missing keys, repeated blocks and blocks that
 * arrive before start-up is done.
 */
#include "network/StateBlock.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

using pf::json::Value;

// Records, in order, every signal the state block may send.
class StateBlockTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        // The installed hooks are static and capture the fixture, so they are dropped before each
        // test and again in TearDown.
        StateBlock::reset();
        record(SlotSignals::enableTournaments, "enableTournaments");
        record(SlotSignals::disableTournaments, "disableTournaments");
        record(SlotSignals::enableKeepAlive, "enableKeepAlive");
        record(SlotSignals::disableKeepAlive, "disableKeepAlive");
        record(SlotSignals::noEvent, "noEvent");
        connections +=
            SlotSignals::tournamentResults.add([this](const Value&) { sent.push_back("tournamentResults"); });
        connections += SlotSignals::updateKeepAliveWifiDelay.add([this](double ms) {
            sent.push_back("updateKeepAliveWifiDelay");
            wifiDelay = ms;
        });
        connections +=
            SlotSignals::event.add([this](const std::shared_ptr<PlayerEvent>&) { sent.push_back("event"); });
        connections += SlotSignals::rewardData.add([this](const Value&) { sent.push_back("rewardData"); });
        connections += SlotSignals::jackpotData.add([this](const Value&) { sent.push_back("jackpotData"); });
    }

    void TearDown() override {
        // Disconnected by hand first: the members declared after the connection set are destroyed
        // before it, and the listeners write to them.
        connections.disconnectAll();
        StateBlock::reset();
        CoreServicesTest::TearDown();
    }

    template <class Sig>
    void record(Sig& signal, std::string name) {
        // The name is captured by value because the listener outlives this call. It takes no
        // arguments, so signals that carry data are connected separately in SetUp.
        connections += signal.add([this, name] { sent.push_back(name); });
    }

    void installHooks(bool startupDone) {
        // The event hook keeps the raw record and returns a null event, so a test can check the
        // input without building a real event; the event signal is still expected. The start-up
        // answer is fixed for each installation, and installing again replaces it.
        StateBlock::install({
            .startupDone = [startupDone] { return startupDone; },
            .makePlayerEvent =
                [this](const Value& record) {
                    eventRecords.push_back(record);
                    return std::shared_ptr<PlayerEvent>();
                },
            .storeLevelUpBonus =
                [this](const Value& bonuses) {
                    sent.push_back("storeLevelUpBonus");
                    storedBonuses = bonuses;
                },
        });
    }

    static Value fullBlock() {
        return Value{{"tournamentsEnabled", true},
                     {"tournamentResults", {{"timestamp", 1}}},
                     {"keepAliveEnabled", true},
                     {"keepAliveWifiDelay", 2500},
                     {"event", {{"id", "e1"}}},
                     {"levelUpBonus", Value::array({{{"amount", 100}}})},
                     {"rewards", Value::array({{{"id", "r1"}}})},
                     {"jackpotsV2", {{"g1", "12.5"}}}};
    }

    pf::core::ConnectionSet connections;
    std::vector<std::string> sent;
    double wifiDelay = 0;
    std::vector<Value> eventRecords;
    Value storedBonuses;
};

TEST(StateBlockKeys, PresenceFollowsTheTruthOfTheValue) {
    const Value block{{"null", nullptr},
                      {"false", false},
                      {"zero", 0},
                      {"zeroFloat", 0.0},
                      {"empty", ""},
                      {"true", true},
                      {"one", 1},
                      {"negative", -1},
                      {"text", "x"},
                      {"list", Value::array()},
                      {"object", Value::object()}};
    // Absence follows truthiness, not just a missing key: null, false, both zeros and the empty
    // string count as absent. Empty lists and objects count as present, as does -1.
    for (const char* absent : {"missing", "null", "false", "zero", "zeroFloat", "empty"}) {
        EXPECT_FALSE(StateBlock::isPresent(block, absent)) << absent;
    }
    for (const char* present : {"true", "one", "negative", "text", "list", "object"}) {
        EXPECT_TRUE(StateBlock::isPresent(block, present)) << present;
    }
    // A block that is not an object has no keys, and the question is answered with false.
    EXPECT_FALSE(StateBlock::isPresent(Value::array(), "x"));

    // What counts here is that v2 has an entry, not that the entry is true: keepAliveEnabled set
    // to false is still a block, while an empty or null v2 is none.
    EXPECT_TRUE(StateBlock::hasBlock(Value{{"v2", {{"keepAliveEnabled", false}}}}));
    EXPECT_FALSE(StateBlock::hasBlock(Value{{"v2", Value::object()}}));
    EXPECT_FALSE(StateBlock::hasBlock(Value{{"v2", nullptr}}));
    EXPECT_FALSE(StateBlock::hasBlock(Value{{"result", "OK"}}));
}

TEST_F(StateBlockTest, AFullBlockDispatchesInItsFixedOrder) {
    installHooks(true);
    Value seenBlock;
    // Starts as true so that the false expected below can only come from the listener, which
    // copies the flag and the latest block at the moment of dispatch.
    bool tournamentsFlagAtDispatch = true;
    connections += SlotSignals::enableTournaments.add([&] {
        seenBlock = ClientConfig::latestResultV2;
        tournamentsFlagAtDispatch = ClientConfig::enableTournaments;
    });

    StateBlock::apply(fullBlock());

    EXPECT_EQ(sent, (std::vector<std::string>{"enableTournaments", "tournamentResults", "enableKeepAlive",
                                              "updateKeepAliveWifiDelay", "event", "storeLevelUpBonus",
                                              "rewardData", "jackpotData"}));
    EXPECT_EQ(seenBlock, fullBlock()) << "the block is the latest one before anything is dispatched";
    EXPECT_FALSE(tournamentsFlagAtDispatch) << "enableTournaments is sent before the flag changes";
    EXPECT_TRUE(ClientConfig::enableTournaments);
    EXPECT_EQ(wifiDelay, 2500);
    ASSERT_EQ(eventRecords.size(), 1u);
    EXPECT_EQ(eventRecords[0], (Value{{"id", "e1"}}));
    EXPECT_EQ(storedBonuses, fullBlock()["levelUpBonus"]);
}

TEST_F(StateBlockTest, MissingKeysSwitchTheirFeaturesOff) {
    installHooks(true);
    ClientConfig::enableTournaments = true;
    // The results and the wifi delay are given but must not be sent, because the features they
    // belong to are off in this block.
    StateBlock::apply(Value{{"tournamentResults", {{"timestamp", 1}}}, {"keepAliveWifiDelay", 2500}});
    EXPECT_EQ(sent, (std::vector<std::string>{"disableTournaments", "disableKeepAlive", "noEvent"}));
    EXPECT_FALSE(ClientConfig::enableTournaments);

    sent.clear();
    // Turning tournaments off is sent only on the change from on to off, whereas the keep-alive
    // and event signals are repeated with each block.
    StateBlock::apply(Value{{"tournamentsEnabled", false}, {"keepAliveEnabled", 0}, {"event", ""}});
    EXPECT_EQ(sent, (std::vector<std::string>{"disableKeepAlive", "noEvent"}))
        << "tournaments were off already; false, 0 and \"\" count as missing";
}

TEST_F(StateBlockTest, TournamentsAlreadyOnAreNotEnabledAgain) {
    installHooks(true);
    ClientConfig::enableTournaments = true;
    // Only the enabling signal depends on a change; results go out whenever the block has
    // tournaments on.
    StateBlock::apply(Value{{"tournamentsEnabled", true}, {"tournamentResults", {{"timestamp", 1}}}});
    EXPECT_EQ(sent, (std::vector<std::string>{"tournamentResults", "disableKeepAlive", "noEvent"}));
}

TEST_F(StateBlockTest, GiftsAreDroppedUntilStartUpIsDone) {
    const Value block{{"keepAliveEnabled", true}, {"rewards", Value::array({{{"id", "r1"}}})}};

    // Two blocks arrive too early, one with no hooks installed and one with start-up unfinished.
    // Their rewards are discarded, not queued.
    StateBlock::apply(block);  // no boot graph yet
    installHooks(false);
    StateBlock::apply(block);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "rewardData"), 0);

    sent.clear();
    installHooks(true);
    StateBlock::apply(block);
    // Exactly one rewardData, from the third block: a queue would have delivered the earlier two
    // here as well.
    EXPECT_EQ(sent, (std::vector<std::string>{"enableKeepAlive", "noEvent", "rewardData"}));
}

}  // namespace
}  // namespace velloran::test
