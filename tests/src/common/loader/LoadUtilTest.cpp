/*
 * Checks how LoadUtil builds addresses from its base URL and turns down paths that would leave
 * their folder. Each case starts from a fresh instance initialised with a fixed address. Refusals
 * reach the caller in two ways: gameFolderUrl returns no value, while the load calls report an
 * error through their callback once the test clock is advanced.
 */
#include "common/loader/LoadUtil.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/loader/VLUrlLoader.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

// Address building and path checks; the downloads themselves run against the stand-in server in
// the integration tests.
class LoadUtilTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        LoadUtil::resetInstance();
        loads = LoadUtil::getInstance();
        loads->init("http://127.0.0.1:9/content/");
    }
    void TearDown() override {
        LoadUtil::resetInstance();
        CoreServicesTest::TearDown();
    }

    std::shared_ptr<LoadUtil> loads;
};

TEST_F(LoadUtilTest, BuildsGameFolderAddressesAndRefusesForeignSegments) {
    // The trailing slash given to init is gone from the base URL, so joining a path does not
    // double it.
    EXPECT_EQ(loads->baseUrl(), "http://127.0.0.1:9/content");
    EXPECT_EQ(loads->gameFolderUrl({"g", "1.2"}).value(), "http://127.0.0.1:9/content/games/g/1.2/");
    // Parent steps, empty parts, a backslash and a query mark are each refused, whether in the
    // name or in the version.
    for (const GameFolderRef& game : std::vector<GameFolderRef>{
             {"..", "1.2"}, {"g", "../../etc"}, {"", "1.2"}, {"g", ""}, {"g\\h", "1"}, {"g", "1?x=1"}}) {
        EXPECT_FALSE(loads->gameFolderUrl(game)) << game.name << " / " << game.currentVersion;
    }
    EXPECT_THROW(LoadUtil(), std::logic_error);
}

TEST_F(LoadUtilTest, ARefusedPathIsReportedLaterAsAnIoErrorWithoutARequest) {
    std::vector<LoaderError> errors;
    int completions = 0;
    const std::string url =
        loads->loadBinaryFileFromUrl([&](UrlLoader&) { ++completions; },
                                     [&](UrlLoader&, const LoaderError& error) { errors.push_back(error); },
                                     "game_icons/../../secret.jpg");
    // The joined address is returned even for a refused path, with its parent steps left as
    // written.
    EXPECT_EQ(url, "http://127.0.0.1:9/content/game_icons/../../secret.jpg");
    EXPECT_TRUE(errors.empty()) << "never inside the call";

    auto loader =
        loads->loadBinaryFile([&](UrlLoader&) { ++completions; },
                              [&](UrlLoader&, const LoaderError& error) { errors.push_back(error); },
                              "../config.bin", {"g", "1.2"});
    clock->advance(0);
    // One error from each of the two calls; both wait for the clock to advance.
    ASSERT_EQ(errors.size(), 2u);
    for (const LoaderError& error : errors) {
        EXPECT_EQ(error.type, "ioError");
        EXPECT_EQ(error.status, -1);
    }
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(loader->data().empty());
    EXPECT_EQ(loader->url(), "http://127.0.0.1:9/content/games/g/1.2/../config.bin");
}

}  // namespace
}  // namespace velloran::test
