/*
 * Runs a development server over a small temporary content tree and checks what it answers over
 * raw HTTP. The fixture writes the files, adds a link that leaves the tree and only then starts
 * the server, so requests meet a finished tree. Some tests fetch paths and compare status and
 * bytes; others parse the game list, which is built from the folders on disk. The last two use
 * servers of their own, one with the generated content and one with no content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "tests/devserver/RawHttp.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
    // An output stream does not create missing folders, so they are made first. The temporary
    // stream closes at the end of its statement, which leaves the bytes on disk before the next
    // step.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string secret = "not for the content server";
// The length is given because the text holds zero bytes: without it the string would end after the
// first byte instead of holding all 8.
const std::string definition("\x01\x00\xFFgame\x00", 8);

// A content tree with a game folder, next to a file outside it that no request may reach.
class DevServerContentTest : public ::testing::Test {
protected:
    DevServerContentTest() {
        writeFile(dir_.path() / "secret.txt", secret);
        writeFile(content() / "games/g/1.2/config.bin", definition);
        writeFile(content() / "readme.txt", "hello");
        // The link sits inside the tree but resolves to the file outside it, so a check of the
        // request text alone would let it through.
        fs::create_symlink(dir_.path() / "secret.txt", content() / "link.txt");
        server_ = std::make_unique<DevServer>(DevServerOptions{.contentDir = content()});
    }
    fs::path content() const { return dir_.path() / "content"; }

    // Declared before the server, so it is destroyed after it and the folder outlives the process
    // that reads it.
    TempDir dir_;
    std::unique_ptr<DevServer> server_;
};

TEST_F(DevServerContentTest, FilesAreServedWithTheirBytesAndMissingOnesAreRealNotFounds) {
    struct Case {
        std::string target;
        int status;
        std::string body;
    };
    // A query is ignored when the file is looked up, and a folder answers 404 just like a missing
    // file.
    const Case cases[] = {
        {"/content/games/g/1.2/config.bin", 200, definition},
        {"/content/games/g/1.2/config.bin?invalidation=1700000000000", 200, definition},
        {"/content/readme.txt", 200, "hello"},
        {"/content/games/g/1.3/config.bin", 404, ""},
        {"/content/games/g", 404, ""},
        {"/content/", 404, ""},
    };
    for (const auto& c : cases) {
        const auto reply = rawGet(server_->port(), c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        if (c.status == 200) {
            EXPECT_EQ(reply.body, c.body) << c.target;
        }
    }
}

TEST_F(DevServerContentTest, PathsThatCouldLeaveTheTreeAreRefused) {
    // Plain and percent-encoded dots, slashes, backslashes and a zero byte. Some of these, such as
    // /content/./readme.txt, would stay inside the tree and are still refused with 403 rather than
    // tidied up.
    const std::string targets[] = {
        "/content/../secret.txt",     "/content/games/../../secret.txt",
        "/content/%2e%2e/secret.txt", "/content/.%2E/secret.txt",
        "/content/..%2fsecret.txt",   "/content/..%5csecret.txt",
        "/content//etc/passwd",       "/content/%2Fetc/passwd",
        "/content/./readme.txt",      "/content/games//g/1.2/config.bin",
        "/content/readme.txt%00.png", "/content/link.txt",
    };
    for (const auto& target : targets) {
        const auto reply = rawGet(server_->port(), target);
        EXPECT_EQ(reply.status, 403) << target;
        EXPECT_EQ(reply.body.find(secret), std::string::npos) << target;
        EXPECT_EQ(reply.body.find("root:"), std::string::npos) << target;
    }
}

TEST_F(DevServerContentTest, TheGameListNamesEveryVersionFolderThatHoldsADefinition) {
    writeFile(content() / "games/g/1.10/config.json", "{}");
    // Holds art but no config file, so it must stay out of the list.
    writeFile(content() / "games/art_only/1.0/reels.vlb", "art");
    const auto reply = rawGet(server_->port(), "/gameConfig");
    ASSERT_EQ(reply.status, 200);
    nlohmann::json downloadable = nlohmann::json::array();
    const nlohmann::json answer = nlohmann::json::parse(reply.body);
    for (const auto& game : answer["_games"]) {
        // The list mixes plain names, the built-in titles, with objects for downloadable games.
        if (game.is_object()) downloadable.push_back(game);
    }
    ASSERT_EQ(downloadable.size(), 1u) << downloadable.dump() << ": a folder without a definition is no game";
    EXPECT_EQ(downloadable[0]["name"], "g");
    EXPECT_EQ(downloadable[0]["type"], "downloadable");
    ASSERT_EQ(downloadable[0]["versions"].size(), 2u);
    // Versions compare as text: "1.10" comes before "1.2" because '1' sorts before '2' in the
    // third place.
    EXPECT_EQ(downloadable[0]["versions"][0]["gameVersion"], "1.10") << "in name order";
    EXPECT_EQ(downloadable[0]["versions"][1]["gameVersion"], "1.2");
    EXPECT_EQ(downloadable[0]["versions"][0]["minClientVersion"], "0.0.0") << "fits every build";
}

TEST(DevServerGeneratedContent, ListsTheSampleDownloadableGames) {
    DevServer server(DevServerOptions{.contentDir = DevServer::generatedContentDir()});
    const auto reply = rawGet(server.port(), "/gameConfig");
    ASSERT_EQ(reply.status, 200);
    std::map<std::string, std::string> versions;
    const nlohmann::json answer = nlohmann::json::parse(reply.body);
    for (const auto& game : answer["_games"]) {
        if (game.is_object()) versions[game["name"]] = game["versions"].back()["gameVersion"];
    }
    EXPECT_EQ(versions, (std::map<std::string, std::string>{
                            {"coral_tide", "1.1"}, {"dragon_vault", "1.0"}, {"lantern_sevens", "1.0"}}));
    // The first entry is the start game of a fresh install: a built-in title, before any download.
    EXPECT_EQ(answer["_games"][0], "osmultistep");
}

TEST(DevServerWithoutContent, EveryContentRequestIsNotFound) {
    DevServer server;
    EXPECT_EQ(rawGet(server.port(), "/content/readme.txt").status, 404);
}

}  // namespace
}  // namespace velloran::test
