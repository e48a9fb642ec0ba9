/*
 * Pins down where the typed maps differ, since they look alike but do not behave alike. The cases
 * cover what get returns for a missing key, whether a stored null, NaN or zero counts as present,
 * and what a second put under the same key does to order and size. They also cover filling by key
 * lists, pairing keys with factories, and what destroy does to the contents. Each case builds its
 * own maps, so the cases share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/map/ArmatureMap.h"
#include "common/map/ImageLoaderMap.h"
#include "common/map/IntLabelMap.h"
#include "common/map/IntMap.h"
#include "common/map/IntStringMap.h"
#include "common/map/IntVectorStringMap.h"
#include "common/map/StringByteArrayMap.h"
#include "common/map/StringClassMap.h"
#include "common/map/StringIntMap.h"
#include "common/map/StringMap.h"
#include "common/map/StringNumberMap.h"
#include "common/map/StringVectorStringMap.h"

namespace velloran {
namespace {

// A small local type is enough for the map templates, so no skeleton has to be built.
struct Armature {
    std::string name;
};

TEST(TypedMapsTest, AbsentKeysGiveEachMapsOwnDefault) {
    EXPECT_EQ(IntMap().get(3), 0);
    EXPECT_EQ(StringIntMap().get("volume"), 0);
    // NaN compares unequal even to itself, so this default needs isnan and not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(StringNumberMap().get("scale")));
    EXPECT_EQ(StringMap().get("bundle"), std::nullopt);
    EXPECT_EQ(IntStringMap().get(1), std::nullopt);
    EXPECT_EQ(StringVectorStringMap().get("symbols"), std::nullopt);
    EXPECT_EQ(IntVectorStringMap().get(1), std::nullopt);
    EXPECT_EQ(ArmatureMap<Armature>().get("reel"), nullptr);
    EXPECT_EQ(IntLabelMap<std::string>().get(4), nullptr);
    EXPECT_EQ(ImageLoaderMap<std::string>().get("me"), nullptr);
    EXPECT_EQ(StringByteArrayMap().get("config.json"), nullptr);
    EXPECT_FALSE(StringClassMap<Armature>({}, {}).get("noblehues"));

    StringNumberMap numbers;
    numbers.put("unset", NAN);
    EXPECT_TRUE(numbers.containsKey("unset")) << "a stored NaN counts as present";
    EXPECT_FALSE(numbers.containsKey("other"));

    ImageLoaderMap<std::string> loaders;
    loaders.put("none", nullptr);
    EXPECT_FALSE(loaders.containsKey("none")) << "a stored null counts as absent";
}

TEST(TypedMapsTest, IntMapKeepsFirstPutOrderAndRemovesCleanly) {
    IntMap map;
    map.put(7, 70);
    map.put(3, 30);
    map.put(7, 71);
    // The second put of 7 replaces its value but keeps its place, so the keys stay 7, 3 and are
    // not listed twice.
    EXPECT_EQ(map.getKeys(), (std::vector<int32_t>{7, 3}));
    EXPECT_EQ(map.get(7), 71);
    // Removing a key that was never put leaves the map as it was.
    map.remove(99);
    EXPECT_EQ(map.getKeys().size(), 2u);
    map.remove(7);
    EXPECT_FALSE(map.containsKey(7));
    EXPECT_EQ(map.getKeys(), (std::vector<int32_t>{3}));
    map.remove(3);
    EXPECT_TRUE(map.isEmpty());
    // Put again after the map was emptied, which also shows that presence does not depend on the
    // value differing from the default 0.
    map.put(3, 0);
    EXPECT_TRUE(map.containsKey(3)) << "a stored 0 is a value";
    map.destroy();
    EXPECT_TRUE(map.isEmpty());
}

TEST(TypedMapsTest, OrderedMapsCountEveryPutAndRemoveReportsPresence) {
    ArmatureMap<Armature> armatures;
    auto first = std::make_shared<Armature>(Armature{"first"});
    auto second = std::make_shared<Armature>(Armature{"second"});
    armatures.put("win", first);
    // Unlike IntMap, this map records the repeated put as a further entry: get returns the second
    // value, while keys, values and size still count both.
    armatures.put("win", second);
    EXPECT_EQ(armatures.get("win"), second);
    EXPECT_EQ(armatures.keys(), (std::vector<std::string>{"win", "win"}));
    EXPECT_EQ(armatures.values(), (std::vector<std::shared_ptr<Armature>>{first, second}));
    EXPECT_EQ(armatures.size(), 2u);
    armatures.destroy();
    EXPECT_FALSE(armatures.containsKey("win"));
    EXPECT_EQ(armatures.size(), 0u);

    StringVectorStringMap lists;
    lists.put("a", {"x"});
    lists.put("a", {"y"});
    EXPECT_EQ(lists.get("a"), (std::vector<std::string>{"y"}));
    EXPECT_EQ(lists.values().size(), 2u);

    StringMap texts;
    texts.put("k", "v");
    // The result tells whether the key was there, so a second remove of "k" gives false.
    EXPECT_FALSE(texts.remove("absent"));
    EXPECT_TRUE(texts.remove("k"));
    EXPECT_FALSE(texts.remove("k"));
}

TEST(TypedMapsTest, PopulateByKeyListSharesEachValueAmongItsKeys) {
    IntStringMap texts;
    // Key lists and values are paired by index: keys 1 and 2 share "a", key 3 gets "b".
    texts.populateByKeyList({{1, 2}, {3}}, {"a", "b"});
    EXPECT_EQ(texts.get(1), "a");
    EXPECT_EQ(texts.get(2), "a");
    EXPECT_EQ(texts.get(3), "b");

    IntVectorStringMap lists;
    // Three key lists but only two values, so the list holding key 4 has no partner. The entries
    // are two for {1, 2} and one for {3}, three in all.
    lists.populateByKeyList({{1, 2}, {3}, {4}}, {{"a"}, {"b", "c"}});
    EXPECT_EQ(lists.get(2), (std::vector<std::string>{"a"}));
    EXPECT_EQ(lists.get(3), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(lists.get(4), std::nullopt) << "a key list without a value is skipped";
    EXPECT_EQ(lists.values().size(), 3u) << "the shared list enters once per key";
}

TEST(TypedMapsTest, ClassMapPairsKeysWithFactoriesByIndex) {
    using Games = StringClassMap<Armature>;
    Games games({"noblehues", "prism"}, {[] { return std::make_shared<Armature>(Armature{"NH"}); },
                                         [] { return std::make_shared<Armature>(Armature{"PR"}); }});
    EXPECT_EQ(games.getKeys(), (std::vector<std::string>{"noblehues", "prism"}));
    ASSERT_TRUE(games.containsKey("prism"));
    // The map holds factories, not objects: get returns the function and the second pair of
    // parentheses calls it.
    EXPECT_EQ(games.get("prism")()->name, "PR");
    EXPECT_NE(games.get("noblehues")(), games.get("noblehues")()) << "a fresh instance per call";
    EXPECT_FALSE(games.containsKey("greyjasper"));
}

TEST(TypedMapsTest, ByteArrayMapEmptiesEveryBufferPutIntoItOnDestroy) {
    StringByteArrayMap files;
    auto config = std::make_shared<std::string>("{\"reels\":5}");
    auto replaced = std::make_shared<std::string>("old");
    // The explicit length makes the string exactly three bytes long, without relying on a
    // terminator.
    auto sound = std::make_shared<std::string>("\x49\x44\x33", 3);
    files.put("config.json", replaced);
    files.put("config.json", config);
    files.put("spin.mp3", sound);
    // Two distinct keys but three puts, and the size counts the puts.
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(files.get("config.json"), config);

    files.destroy();
    EXPECT_TRUE(config->empty());
    // This buffer could no longer be reached through get, yet destroy empties it too. The test's
    // own pointers keep the strings alive so that this can be seen, and anyone else holding such a
    // buffer would find it emptied as well.
    EXPECT_TRUE(replaced->empty());
    EXPECT_TRUE(sound->empty());
    EXPECT_EQ(files.get("spin.mp3"), nullptr);
}

}  // namespace
}  // namespace velloran
