#include <gtest/gtest.h>

#include "common/GameFolders.h"

namespace velloran {
namespace {

TEST(GameFolders, AGameFileIsOneConfinedPathBelowTheGamesFolder) {
    struct Case {
        const char* id;
        const char* file;
        const char* expected;  // null: refused
    };
    const Case cases[] = {
        {"lantern_sevens", "config.bin", "dynamic_resources/games/lantern_sevens/config.bin"},
        {"g", "sounds/spin.mp3", "dynamic_resources/games/g/sounds/spin.mp3"},
        {"g", "../x", nullptr},
        {"g", "sounds/../../x", nullptr},
        {"g", "/etc/passwd", nullptr},
        {"g", "a//b", nullptr},
        {"g", "", nullptr},
        {"g", "sounds/", nullptr},
        {"g", "a\\b", nullptr},
        {"..", "config.bin", nullptr},
        {"a/b", "config.bin", nullptr},
        {"", "config.bin", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.file);
        const auto file = GameFolders::gameFile(c.id, c.file);
        if (c.expected) {
            ASSERT_TRUE(file) << file.error();
            EXPECT_EQ(file.value(), c.expected);
        } else {
            EXPECT_FALSE(file);
        }
    }
    EXPECT_EQ(GameFolders::gameFolder("g").value(), "dynamic_resources/games/g");
    EXPECT_FALSE(GameFolders::gameFolder("g/../../x"));
}

}  // namespace
}  // namespace velloran
