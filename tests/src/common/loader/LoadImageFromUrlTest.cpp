// Pictures by content path: the kit's image loader fetches them from the stand-in content server
// and shows them on a real stage.
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/loader/LoadUtil.h"
#include "platform/gfx/Bitmap.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageLoader.h"
#include "tests/src/StageFixture.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

// The same colour as the bytes 0x30, 0xA0, 0x50 that SetUp writes into every pixel, so a drawn
// pixel can be compared with it.
constexpr uint32_t kBannerColour = 0x30A050;

class LoadImageFromUrlTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // A skip raised in the base SetUp leaves only that function, so it has to be checked here
        // before a server is started. TearDown still runs after a skip, and resetting the empty
        // server pointer then does nothing.
        if (IsSkipped()) {
            return;
        }
        pf::gfx::Bitmap banner{40, 30, {}};
        for (int i = 0; i < banner.width * banner.height; ++i) {
            banner.rgba.insert(banner.rgba.end(), {0x30, 0xA0, 0x50, 255});
        }
        const std::filesystem::path file = content.path() / "event_resources/spring/banner.png";
        std::filesystem::create_directories(file.parent_path());
        const std::vector<uint8_t> png = banner.encodePng().value();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the server can be asked for it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

        // The server comes before init, because the base URL given to LoadUtil is built from the
        // server's own address.
        server = std::make_unique<DevServer>(DevServerOptions{.contentDir = content.path()});
        LoadUtil::resetInstance();
        LoadUtil::getInstance()->init(server->baseUrl() + "/content/");
    }
    void TearDown() override {
        LoadUtil::resetInstance();
        StageTest::TearDown();
        // The client instance is cleared while the server still exists; the server goes last.
        pf::net::HttpClient::setInstance(nullptr);
        server.reset();
    }

    // Polls the network and draws frames until `done` holds, for a few seconds of real time.
    bool pumpUntil(const std::function<bool()>& done) {
        // The download runs in real time, so the limit is taken from the steady clock and not from
        // the test's own clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            pf::net::HttpClient::instance().poll();
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame after the condition holds, so that what the last poll changed is drawn
        // before a test reads pixels.
        frame();
        return true;
    }

    TempDir content;
    std::unique_ptr<DevServer> server;
};

TEST_F(LoadImageFromUrlTest, TheKitLoadsThePictureBelowTheContentBaseUrl) {
    std::shared_ptr<pf::ui::ImageLoader> loader =
        LoadUtil::getInstance()->loadImageFromUrl("event_resources/spring/banner.png");
    EXPECT_EQ(loader->source(), server->baseUrl() + "/content/event_resources/spring/banner.png");
    int completes = 0;
    std::vector<std::string> errors;
    loader->onComplete.add([&] { ++completes; });
    loader->onIoError.add([&](const std::string& text) { errors.push_back(text); });
    loader->setX(100);
    loader->setY(60);
    stage->addChild(loader);

    // Either outcome ends the wait, so a failed load shows up in the checks below and not as a
    // timeout.
    ASSERT_TRUE(pumpUntil([&] { return completes + errors.size() > 0; }));
    EXPECT_EQ(completes, 1);
    // The message is evaluated only when the check fails, and then errors has a first element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The picture covers 40 x 30 pixels from (100, 60), so (120, 75) is its centre.
    EXPECT_TRUE(pixelAt(120, 75).near(rgb(kBannerColour))) << pixelAt(120, 75);
}

TEST_F(LoadImageFromUrlTest, ARefusedPathGivesAnIoErrorAndNoRequest) {
    // This rule would answer any request once. Its remaining count, read at the end, therefore
    // tells whether a request was made.
    server->respond("/*", 200, "leaked", 1, "image/png");
    std::shared_ptr<pf::ui::ImageLoader> loader =
        LoadUtil::getInstance()->loadImageFromUrl("event_resources/../../secret.png");
    EXPECT_TRUE(loader->source().empty());
    std::vector<std::string> errors;
    loader->onIoError.add([&](const std::string& text) { errors.push_back(text); });
    stage->addChild(loader);
    frame();
    EXPECT_TRUE(errors.empty()) << "never inside the call";
    // Advancing by zero delivers the deferred error without moving time on.
    clock->advance(0);
    ASSERT_EQ(errors.size(), 1u);
    frame();
    EXPECT_EQ(server->control("rules")["rules"][0]["remaining"], 1) << "nothing was requested";
}

}  // namespace
}  // namespace velloran::test
