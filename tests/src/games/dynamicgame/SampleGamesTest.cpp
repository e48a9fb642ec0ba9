/*
 * Deciphers each sample game's definition, compares it with the plain copy beside it, and follows
 * its references to the files on disk. Bundles are parsed first and kept by name, because the
 * symbol and asset entries are then looked up in them. Sounds and the icon are only checked for
 * having content.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "common/Util.h"
#include "config/DeploymentSettings.h"
#include "platform/anim/FrameClock.h"
#include "platform/codec/Base64.h"
#include "platform/json/Json.h"
#include "platform/skel/Factory.h"

namespace velloran {
namespace {

// A file that cannot be opened gives an empty string, not an error, so callers notice it through a
// later check. Binary mode keeps the enciphered bytes free of newline translation.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SampleGame {
    const char* id;
    const char* version;
    // Expected number of entries in the definition's reelLayouts, one per reel.
    std::size_t reels;
};
constexpr SampleGame kSamples[] = {
    {"lantern_sevens", "1.0", 3}, {"dragon_vault", "1.0", 3}, {"coral_tide", "1.1", 5}};

std::filesystem::path folderOf(const SampleGame& game) {
    return std::filesystem::path(VELLORAN_CONTENT_DIR) / "games" / game.id / game.version;
}

// The generated samples as the app meets them: the enciphered definition opens under the
// development settings' key, and every picture it places is an armature of a bundle that parses.
TEST(SampleGames, DefinitionsOpenUnderTheSettingsKeyAndEveryPlacedPictureIsInItsBundle) {
    auto settings =
        DeploymentSettings::fromFile(std::filesystem::path(VELLORAN_SOURCE_DIR) / "config/dev.json");
    ASSERT_TRUE(settings) << settings.error();
    // The settings hold the key in Base64; the decoded form is what decryptData receives.
    const auto keyHex = pf::codec::Base64::decode(settings->gameDefinitionKey());
    ASSERT_TRUE(keyHex) << keyHex.error();
    for (const SampleGame& game : kSamples) {
        // Adds the game's id to any failure message inside the loop.
        SCOPED_TRACE(game.id);
        std::string bytes = readFile(folderOf(game) / "config.bin");
        const auto plain = Util::decryptData(bytes, keyHex.value());
        ASSERT_TRUE(plain) << plain.error();
        // Must match byte for byte, so config.bin and config.json have to be regenerated together.
        EXPECT_EQ(plain.value(), readFile(folderOf(game) / "config.json"));
        const pf::json::Value definition = pf::json::Value::parse(plain.value());

        std::map<std::string, std::shared_ptr<pf::skel::Factory>> bundles;
        pf::anim::FrameClock clock;
        for (const pf::json::Value& asset : definition["graphicsAssets"]) {
            const std::string data = readFile(folderOf(game) / asset["url"].get<std::string>());
            auto factory = pf::skel::Factory::create(clock);
            const auto parsed =
                factory->parse(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
            ASSERT_TRUE(parsed.ok()) << asset["url"] << ": " << parsed.error();
            bundles[asset["name"].get<std::string>()] = factory;
        }
        // Symbols and placed assets both name a bundle and a location in it, so one loop serves
        // the two lists.
        for (const auto* list : {&definition["symbols"]["symbolList"], &definition["assets"]}) {
            for (const pf::json::Value& entry : *list) {
                const auto bundle = bundles.find(entry["bundle"].get<std::string>());
                // Must stop the test here, as the next line dereferences the iterator.
                ASSERT_NE(bundle, bundles.end()) << entry;
                EXPECT_TRUE(bundle->second->hasArmature(entry["location"].get<std::string>())) << entry;
            }
        }
        for (const pf::json::Value& sound : definition["soundAssets"]) {
            EXPECT_FALSE(readFile(folderOf(game) / sound["url"].get<std::string>()).empty()) << sound;
        }
        EXPECT_EQ(definition["reelLayouts"].size(), game.reels);
        EXPECT_FALSE(readFile(folderOf(game) / "icon.jpg").empty());
    }
}

}  // namespace
}  // namespace velloran
