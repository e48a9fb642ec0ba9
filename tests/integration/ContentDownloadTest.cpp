/*
 * Runs content downloads end to end: the loader fetches over HTTP from a test server that serves a
 * temporary folder, and the callbacks given to it store the bytes or record the error. Each test
 * starts one or two loads at a time, pumps until the Download record they report into is done,
 * then compares urls, stored files and errors. The callbacks hold that record by reference, so it
 * has to outlive its load.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "common/loader/DynamicGraphicsLoader.h"
#include "common/loader/LoadUtil.h"
#include "common/loader/VLUrlLoader.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {
namespace {

// The length is passed because the bytes hold a zero: built from the bare literal, the string
// would end after two bytes. With 14 it keeps the zero, the ten letters and the final 0xff.
const std::string kConfigBytes("\x01\x02\0enciphered\xff", 14);

// A small content tree: one downloadable game in version 1.2 and one icon of another game.
class ContentDownloadTest : public ServerCallTest {
protected:
    DevServerOptions serverOptions() override {
        write("games/g/1.2/config.bin", kConfigBytes);
        write("games/g/1.2/art/reels.pack", "reel art");
        write("game_icons/classic_thumb.jpg", "jpeg bytes");
        return {.contentDir = content.path()};
    }

    // Creates the parent folders first, since an ofstream does not make them. The temporary stream
    // closes at the end of its statement, so the bytes are written out when this returns.
    void write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path file = content.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Downloads as the app's callers do: store on completion, nothing on failure.
    struct Download {
        // Lists rather than flags, so that a callback run twice shows up as two entries.
        std::vector<std::string> completedUrls;
        std::vector<LoaderError> errors;
        bool done() const { return !completedUrls.empty() || !errors.empty(); }
    };
    // The path is captured by value because the argument may be a temporary, gone before the
    // download completes. The url is recorded before the save is asserted, so done() turns true
    // and the wait ends even when the save fails.
    LoadCompleteHandler storeAt(Download& download, const std::string& storedPath) {
        return [&download, storedPath](UrlLoader& loader) {
            LoadUtil::getInstance()->removeEventListeners(loader);
            download.completedUrls.push_back(loader.requestedUrl());
            ASSERT_TRUE(FileUtil::getInstance()->saveBinaryFileAtLocation(storedPath, loader.data()));
        };
    }
    // Keeps a copy of the error, as the test reads it after the callback has returned.
    LoadErrorHandler recordError(Download& download) {
        return [&download](UrlLoader& loader, const LoaderError& error) {
            LoadUtil::getInstance()->removeEventListeners(loader);
            download.errors.push_back(error);
        };
    }

    TempDir content;
};

TEST_F(ContentDownloadTest, AGameFileIsStoredUnderItsConfinedPath) {
    Download download;
    auto loader =
        LoadUtil::getInstance()->loadBinaryFile(storeAt(download, "dynamic_resources/games/g/config.bin"),
                                                recordError(download), "config.bin", {"g", "1.2"});
    // Checked before any pumping: the url is complete when the call returns, built from the base
    // url, the game id g, the version 1.2 and the file name.
    EXPECT_EQ(loader->url(), server->baseUrl() + "/content/games/g/1.2/config.bin");
    ASSERT_TRUE(pumpUntil([&] { return download.done(); }));
    ASSERT_TRUE(download.errors.empty()) << download.errors[0].text;
    auto stored = FileUtil::getInstance()->readBinaryFileAtLocation("dynamic_resources/games/g/config.bin");
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored.value(), kConfigBytes) << "binary bytes arrive whole";

    Download art;
    auto graphics = LoadUtil::getInstance()->parseAndLoadGraphicsAsset(
        {{"url", "art/reels.pack"}, {"name", "reels"}, {"type", "bundle"}},
        storeAt(art, "dynamic_resources/games/g/art/reels.pack"), recordError(art), {"g", "1.2"});
    ASSERT_TRUE(pumpUntil([&] { return art.done(); }));
    // This loader reports the url as its entry wrote it, relative to the game folder, where the
    // binary loader above reports the full request url.
    EXPECT_EQ(graphics->url(), "art/reels.pack");
    EXPECT_EQ(graphics->name(), "reels");
    EXPECT_EQ(graphics->type(), "bundle");
    EXPECT_EQ(FileUtil::getInstance()->readBinaryFile("dynamic_resources/games/g/art/reels.pack").value(),
              "reel art");
}

TEST_F(ContentDownloadTest, TheReturnedUrlIsTheOneItsLoaderReports) {
    Download download;
    const std::string url =
        LoadUtil::getInstance()->loadBinaryFileFromUrl(storeAt(download, "game_icons/classic_thumb.jpg"),
                                                       recordError(download), "game_icons/classic_thumb.jpg");
    ASSERT_TRUE(pumpUntil([&] { return download.done(); }));
    ASSERT_EQ(download.completedUrls.size(), 1u);
    EXPECT_EQ(download.completedUrls[0], url);
    EXPECT_EQ(FileUtil::getInstance()->readBinaryFile("game_icons/classic_thumb.jpg").value(), "jpeg bytes");
}

TEST_F(ContentDownloadTest, AMissingFileIsAnErrorAndNothingIsStored) {
    Download download;
    auto loader =
        LoadUtil::getInstance()->loadBinaryFile(storeAt(download, "dynamic_resources/games/g/missing.bin"),
                                                recordError(download), "missing.bin", {"g", "1.2"});
    ASSERT_TRUE(pumpUntil([&] { return download.done(); }));
    ASSERT_EQ(download.errors.size(), 1u);
    EXPECT_EQ(download.errors[0].type, "ioError");
    EXPECT_EQ(download.errors[0].status, 404);
    EXPECT_TRUE(download.completedUrls.empty());
    EXPECT_TRUE(loader->data().empty()) << "the error page is not the file";
    EXPECT_FALSE(FileUtil::getInstance()->exists("dynamic_resources/games/g/missing.bin"));
}

TEST_F(ContentDownloadTest, APathLeavingTheContentTreeIsRefusedBeforeAnyRequest) {
    // Any request that still went out would use up this rule.
    server->respond("/*", 200, "leaked", 1, "application/octet-stream");
    // Two ways out of the tree are tried: dots in the path of a url load, and dots in the game id
    // of a load whose file name is harmless.
    Download fromUrl;
    LoadUtil::getInstance()->loadBinaryFileFromUrl(storeAt(fromUrl, "game_icons/x.jpg"), recordError(fromUrl),
                                                   "game_icons/../../secret.txt");
    Download fromGame;
    LoadUtil::getInstance()->loadBinaryFile(storeAt(fromGame, "dynamic_resources/games/g/x.bin"),
                                            recordError(fromGame), "config.bin", {"../g", "1.2"});
    ASSERT_TRUE(pumpUntil([&] { return fromUrl.done() && fromGame.done(); }));
    for (const Download* download : {&fromUrl, &fromGame}) {
        ASSERT_EQ(download->errors.size(), 1u);
        EXPECT_EQ(download->errors[0].type, "ioError");
        // A refusal arrives through the same error callback as a failed download, but with -1 in
        // place of an HTTP status, since no server answered.
        EXPECT_EQ(download->errors[0].status, -1);
        EXPECT_TRUE(download->completedUrls.empty());
    }
    const nlohmann::json rules = server->control("rules")["rules"];
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]["remaining"], 1) << "nothing was requested";
}

}  // namespace
}  // namespace velloran::test
