/*
 * Checks the shared helpers: random draws, version numbers, decryption, font style names, disposal
 * order, property setting and platform codes. Some helpers reach for process-wide objects, so a
 * test installs its own through Random::setInstance or InstanceManager::init before it calls them.
 * Small recording classes take the place of the theme, the display nodes and the property targets;
 * the helper acts on them and the test then reads back what was registered, disposed or set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/IDisposableNode.h"
#include "common/ITheme.h"
#include "common/InstanceManager.h"
#include "common/ScalingUtil.h"
#include "common/SizeConfig.h"
#include "common/Util.h"
#include "platform/codec/Des.h"
#include "platform/core/Random.h"
#include "tests/support/ProcessState.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran {
namespace {

using test::ScriptedRandom;

class UtilTest : public test::ProcessStateTest {
protected:
};

TEST_F(UtilTest, RandomNumberCoversBothEndsAndNothingElse) {
    // The fixed seed makes the 600 draws the same in each run, so finding all six numbers doesn't
    // depend on luck.
    pf::core::Random::setInstance(std::make_shared<pf::core::Random>(42));
    std::set<double> seen;
    for (int i = 0; i < 600; ++i) {
        seen.insert(Util::randomNumber(1, 6));
        EXPECT_EQ(Util::randomNumber(0, 0), 0);
    }
    EXPECT_EQ(seen, (std::set<double>{1, 2, 3, 4, 5, 6}));

    // The draw is floor(u * (1 + max - min) + min).
    pf::core::Random::setInstance(std::make_shared<ScriptedRandom>(std::vector<double>{0.0, 0.999999, 0.5}));
    // With five possible numbers, 0.0 gives floor(0 + 3) = 3, 0.999999 gives floor(7.999995) = 7,
    // and 0.5 over -2 to 2 gives floor(2.5 - 2) = 0.
    EXPECT_EQ(Util::randomNumber(3, 7), 3);
    EXPECT_EQ(Util::randomNumber(3, 7), 7);
    EXPECT_EQ(Util::randomNumber(-2, 2), 0);
}

TEST_F(UtilTest, RandomFromArrayPicksByTheDrawnIndex) {
    pf::core::Random::setInstance(std::make_shared<ScriptedRandom>(std::vector<double>{0.0, 0.7}));
    const std::vector<std::string> symbols{"A", "B", "C"};
    EXPECT_EQ(Util::randomFromArray(symbols), "A");
    // 0.7 of three entries is 2.1, cut to index 2. An empty list has no entry to pick and gives
    // nullopt.
    EXPECT_EQ(Util::randomFromArray(symbols), "C");
    EXPECT_EQ(Util::randomFromArray(std::vector<int>{}), std::nullopt);
}

TEST_F(UtilTest, VersionsFoldIntoComparableNumbers) {
    struct Case {
        const char* version;
        double number;
    };
    // Each further part multiplies the number so far by 1000: 1.33.0 is (1 x 1000 + 33) x 1000 +
    // 0. Two consequences matter to callers: a shorter version gives a far smaller number (1.33 is
    // 1033), and a part of 1000 or more carries into the one before it, so 10.200.3000 equals
    // 10.203.0. An empty part counts as 0.
    const Case cases[] = {
        {"1.33.0", 1033000}, {"2.0.0", 2000000},        {"1.33", 1033}, {"1", 1}, {"1..2", 1000002}, {"", 0},
        {"0.0.7", 7},        {"10.200.3000", 10203000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::semanticVersionToNumber(c.version), c.number) << c.version;
    }
    // One part that isn't wholly digits makes the whole result NaN, and every < or > against NaN
    // is false.
    for (const char* broken : {"1.x.0", "1.3b.0", "v1.0.0", "1.33.0-beta"}) {
        EXPECT_TRUE(std::isnan(Util::semanticVersionToNumber(broken))) << broken;
    }
    EXPECT_LT(Util::semanticVersionToNumber("1.33.0"), Util::semanticVersionToNumber("1.34.0"));
    // 1033000 against 1009009: the parts compare as numbers, where a text comparison would put
    // 1.9.9 ahead.
    EXPECT_GT(Util::semanticVersionToNumber("1.33.0"), Util::semanticVersionToNumber("1.9.9"));
}

TEST_F(UtilTest, DecryptDataReturnsThePlainTextAndRefusesBadPaddingOrKeys) {
    // Sixteen hex digits are the eight bytes of a DES key. The plain text holds a multi-byte
    // character, so the bytes must come back unchanged.
    const std::string keyHex = "0123456789ABCDEF";
    const std::string plain = R"({"gameId":"emberrush","reels":5,"name":"Émber"})";
    auto key = pf::codec::Des::keyFromHex(keyHex);
    ASSERT_TRUE(key.ok());
    auto cipher = pf::codec::Des::encryptEcb(key.value(), plain);
    ASSERT_TRUE(cipher.ok());

    std::string buffer = cipher.value();
    auto text = Util::decryptData(buffer, keyHex);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(text.value(), plain);
    EXPECT_EQ(buffer, cipher.value()) << "the argument is left as it was";

    std::string wrongKey = cipher.value();
    EXPECT_FALSE(Util::decryptData(wrongKey, "FEDCBA9876543210").ok());
    EXPECT_EQ(wrongKey, cipher.value()) << "a failure leaves the bytes alone";

    std::string damaged = cipher.value();
    // Changing one byte of the last block makes that whole block decrypt to other bytes, its
    // padding included.
    damaged.back() = static_cast<char>(damaged.back() ^ 0x5a);
    EXPECT_FALSE(Util::decryptData(damaged, keyHex).ok());

    // Five bytes don't fill one eight-byte DES block.
    std::string truncated = cipher.value().substr(0, 5);
    EXPECT_FALSE(Util::decryptData(truncated, keyHex).ok());
    std::string any = cipher.value();
    EXPECT_FALSE(Util::decryptData(any, "0123").ok());
}

TEST_F(UtilTest, FontStyleNamesAreRegisteredWithTheThemeOnce) {
    // hasTextFormat answers from the names createFontStyle has recorded, so a second request for a
    // name finds it. The count per name would show a repeated registration.
    struct RecordingTheme : ITheme {
        bool hasTextFormat(const std::string& name) override { return created.contains(name); }
        void createFontStyle(const std::string& name, const std::string& font, double size, double colour,
                             const std::string& alignment, double alpha, double scale) override {
            ++created[name];
            last = {font,      std::to_string(size),  std::to_string(colour),
                    alignment, std::to_string(alpha), std::to_string(scale)};
        }
        std::map<std::string, int> created;
        std::vector<std::string> last;
    };
    auto theme = std::make_shared<RecordingTheme>();
    InstanceManager::init(nullptr, nullptr, nullptr, theme, nullptr);
    SizeConfig::measureScreen(1920, 1080, 160);

    // The name joins font, size, colour, alignment and scale. The arguments left out give center
    // and the dialog scale, which is 1.40625 on the screen measured above.
    EXPECT_EQ(Util::getFontStyle("ROBOTO_BLACK", 24, 2172206), "ROBOTO_BLACK_24_2172206_center_1.40625");
    EXPECT_EQ(Util::getFontStyle("ROBOTO_BLACK", 24, 2172206), "ROBOTO_BLACK_24_2172206_center_1.40625");
    EXPECT_EQ(theme->created["ROBOTO_BLACK_24_2172206_center_1.40625"], 1);
    EXPECT_EQ(theme->last[0], "ROBOTO_BLACK");
    EXPECT_EQ(theme->last[4], std::to_string(1.0)) << "opacity 1";
    EXPECT_EQ(theme->last[5], std::to_string(1.40625)) << "-1 stands for the dialog scale";

    EXPECT_EQ(Util::getFontStyle("BOLD", 18.5, 16777215, "left", 2), "BOLD_18.5_16777215_left_2");
    EXPECT_EQ(theme->created.size(), 2u);

    // Styles that differ in any part have names of their own, however their digits run together.
    const struct {
        // Without separators the first three would all read BOLD123, and the fourth differs from
        // them by a decimal point only.
        const char* font;
        double size;
        double colour;
    } distinct[] = {
        {.font = "BOLD", .size = 1, .colour = 23},
        {.font = "BOLD", .size = 12, .colour = 3},
        {.font = "BOLD1", .size = 2, .colour = 3},
        {.font = "BOLD", .size = 1.2, .colour = 3},
    };
    std::set<std::string> names;
    for (const auto& c : distinct) {
        names.insert(Util::getFontStyle(c.font, c.size, c.colour, "center", 1));
    }
    EXPECT_EQ(names.size(), std::size(distinct));
    EXPECT_EQ(theme->created.size(), 2u + std::size(distinct)) << "each is registered with its own size";
}

// A display object that records what happens to it.
class RecordingNode : public IDisposableNode {
public:
    // The log is held by reference and shared by all nodes of a tree, so its order is the order of
    // disposal. It must outlive the nodes.
    RecordingNode(std::string name, std::vector<std::string>& log, bool container = false,
                  bool scroll = false)
        : name_(std::move(name)), log_(log), container_(container), scroll_(scroll) {}

    void dispose() override { log_.push_back(name_); }
    bool isContainer() const override { return container_; }
    Children children() const override { return children_; }
    bool isScrollContainer() const override { return scroll_; }
    Children rawChildren() const override { return scroll_ ? raw_ : Children{}; }

    Children children_;
    Children raw_;

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool container_;
    bool scroll_;
};

TEST_F(UtilTest, DisposalGoesDepthFirstInIndexOrderWithoutDetachingChildren) {
    std::vector<std::string> log;
    auto root = std::make_shared<RecordingNode>("root", log, true);
    auto box = std::make_shared<RecordingNode>("box", log, true);
    box->children_ = {std::make_shared<RecordingNode>("box.a", log),
                      std::make_shared<RecordingNode>("box.b", log)};
    root->children_ = {std::make_shared<RecordingNode>("first", log), box,
                       std::make_shared<RecordingNode>("last", log)};

    Util::disposeChildrenRecursively(*root);
    // A container is disposed after its children, so box follows box.a and box.b. The root passed
    // in isn't disposed itself.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "box.a", "box.b", "box", "last"}));
    EXPECT_EQ(root->children_.size(), 3u);

    log.clear();
    auto scroller = std::make_shared<RecordingNode>("scroller", log, true, true);
    auto inner = std::make_shared<RecordingNode>("inner", log, true, true);
    inner->raw_ = {std::make_shared<RecordingNode>("inner.x", log)};
    auto plainBox = std::make_shared<RecordingNode>("plainBox", log, true);
    plainBox->children_ = {std::make_shared<RecordingNode>("hidden", log)};
    scroller->raw_ = {inner, plainBox};
    Util::disposeRawChildrenRecursively(*scroller);
    // The raw walk goes down only into scroll containers: inner.x is reached through inner, while
    // plainBox is disposed without its child.
    EXPECT_EQ(log, (std::vector<std::string>{"inner.x", "inner", "plainBox"}));
}

class RecordingTarget : public pf::core::PropertyTarget {
public:
    // A property that was never set has no value, and setProperty takes any name.
    std::optional<double> getProperty(std::string_view name) const override {
        const auto found = values.find(std::string(name));
        return found == values.end() ? std::nullopt : std::optional<double>(found->second);
    }
    bool setProperty(std::string_view name, double value) override {
        values[std::string(name)] = value;
        return true;
    }
    std::map<std::string, double> values;
};

TEST_F(UtilTest, MoveAndScalingSetTheDisplayObjectsProperties) {
    RecordingTarget target;
    Util::move(target, 10, 20, 1.5);
    // The scale multiplies both coordinates: 10 x 1.5 and 20 x 1.5.
    EXPECT_EQ(target.values["x"], 15);
    EXPECT_EQ(target.values["y"], 30);

    auto shared = std::make_shared<RecordingTarget>();
    RecordingTarget other;
    // One call takes a shared pointer, a reference and a raw pointer together. Reading with at()
    // below throws if a property was never set, instead of giving 0.
    ScalingUtil::scaleObjects(0.5, shared, other, &target);
    for (const RecordingTarget* t : {shared.get(), &other, &target}) {
        EXPECT_EQ(t->values.at("scaleX"), 0.5);
        EXPECT_EQ(t->values.at("scaleY"), 0.5);
    }
}

// Holds only where the tests are built for a desktop, as none of the three platform checks may be
// true.
TEST_F(UtilTest, PlatformCodeOnTheDesktopIsUnknown) {
    EXPECT_FALSE(Util::isIOS());
    EXPECT_FALSE(Util::isAndroid());
    EXPECT_FALSE(Util::isCanvas());
    EXPECT_EQ(Util::getPlatformCode(), "unknown");
}

}  // namespace
}  // namespace velloran
