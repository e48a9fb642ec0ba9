/*
 * Tests a picture loader against a local server: pictures by URL and from bytes, failures,
 * replaced or abandoned transfers, and icons in a list. Pictures are encoded on the spot from one
 * plain colour, so their size and colour are known in advance, and those loaded by URL are written
 * into the folder the server serves. Results reach the loader while the test polls the HTTP
 * client, and layout follows in frames, so the tests pump both until the loader reports or a set
 * time has passed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/List.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace pf::ui {
namespace {

using namespace std::chrono_literals;
using velloran::test::DevServer;
using velloran::test::TempDir;

gfx::Bitmap solid(int w, int h, uint32_t rgb) {
    gfx::Bitmap b{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        // Four bytes a pixel, red first: 0xE03020 gives E0, 30, 20 and an alpha of 255. The casts
        // keep the low eight bits of each shifted value.
        b.rgba.insert(b.rgba.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                     static_cast<uint8_t>(rgb), 255});
    }
    return b;
}

std::vector<uint8_t> pngOf(int w, int h, uint32_t rgb) {
    auto bytes = solid(w, h, rgb).encodePng();
    // EXPECT records a failed encoding but lets the test go on, so the caller then gets an empty
    // vector.
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? bytes.value() : std::vector<uint8_t>{};
}

std::vector<uint8_t> jpegOf(int w, int h, uint32_t rgb) {
    gfx::Bitmap b = solid(w, h, rgb);
    // The surface borrows the pixels of b instead of copying them, so b must outlive it; a row is
    // w * 4 bytes long. The picture goes through a file because IMG_SaveJPG writes to a path.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(b.rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<uint8_t> out;
    if (surface == nullptr) return out;
    const TempDir dir;
    const auto file = dir.path() / "picture.jpg";
    if (IMG_SaveJPG(surface, file.c_str(), 95) == 0) {
        std::ifstream in(file, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), {});
    }
    SDL_FreeSurface(surface);
    return out;
}

// The stand-in server serves the pictures each test writes into its content folder. Every loader
// goes through a fresh HTTP client that the test polls as the frame loop would.
class ImageLoaderTest : public test::UiFixture {
protected:
    static void SetUpTestSuite() {
        // The folder comes first because the server is given its path, and teardown runs the other
        // way round. Both last for the whole suite, so tests share one folder and use file names
        // of their own; missing.png must stay unwritten.
        content_ = new TempDir();
        server_ = new DevServer({.contentDir = content_->path()});
    }
    static void TearDownTestSuite() {
        delete server_;
        delete content_;
        server_ = nullptr;
        content_ = nullptr;
    }
    void SetUp() override {
        UiFixture::SetUp();
        server_->reset();
        http = std::make_shared<net::HttpClient>();
        net::HttpClient::setInstance(http);
    }
    void TearDown() override {
        // The base fixture is taken down while the client is still installed, so whatever is left
        // on the stage is dealt with before the instance goes.
        UiFixture::TearDown();
        net::HttpClient::setInstance(nullptr);
    }

    static std::string serve(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its URL is handed out.
        std::ofstream(content_->path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return url(name);
    }
    static std::string url(const std::string& name) { return server_->baseUrl() + "/content/" + name; }

    // Frames and polls until `done` holds; false when the time runs out.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The condition is tested before the clock, so one that already holds succeeds whatever
        // the timeout. Polling comes before the frame, so a result just delivered can be laid out
        // in the same round.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http->poll();
            frame();
            std::this_thread::sleep_for(1ms);
        }
        // One more frame lets the layout settle after the change that met the condition, so
        // callers can measure at once.
        frame();
        return true;
    }
    void pumpFor(std::chrono::milliseconds duration) {
        pumpUntil([] { return false; }, duration);
    }

    // A loader on the stage whose events are counted.
    struct Watched {
        std::shared_ptr<ImageLoader> loader;
        // The listeners share these counters by pointer, so a Watched can be returned and copied,
        // and the counts can still be read after the loader is gone.
        std::shared_ptr<int> completes = std::make_shared<int>(0);
        std::shared_ptr<std::vector<std::string>> errors = std::make_shared<std::vector<std::string>>();
        bool finished() const { return *completes + errors->size() > 0; }
    };
    Watched watched(double textureScale = 1) {
        Watched w;
        w.loader = ImageLoader::create();
        w.loader->textureScale = textureScale;
        w.loader->onComplete.add([c = w.completes] { ++*c; });
        // Both kinds of failure go into one list, so a size of 1 means one failure event in total.
        w.loader->onIoError.add([e = w.errors](const std::string& text) { e->push_back(text); });
        w.loader->onSecurityError.add([e = w.errors](const std::string& text) { e->push_back(text); });
        stage->addChild(w.loader);
        return w;
    }

    std::shared_ptr<net::HttpClient> http;
    static inline TempDir* content_ = nullptr;
    static inline DevServer* server_ = nullptr;
};

TEST_F(ImageLoaderTest, PicturesByUrlShowAtTheirPixelSizeTimesTheTextureScale) {
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        uint32_t colour;
        double scale;
        int tolerance;
    };
    // JPEG loses some colour accuracy, hence the wider tolerance. At scale 0.5 its 64 x 48 pixels
    // must measure 32 x 24, while the texture keeps its native width of 64.
    const std::vector<Case> cases = {
        {"red.png", pngOf(64, 48, 0xE03020), 0xE03020, 1.0, 3},
        {"blue.jpg", jpegOf(64, 48, 0x2050E0), 0x2050E0, 0.5, 16},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.file;
        auto w = watched(c.scale);
        w.loader->setSource(serve(c.file, c.bytes));
        ASSERT_TRUE(pumpUntil([&] { return w.finished(); })) << c.file;
        EXPECT_EQ(*w.completes, 1) << c.file;
        EXPECT_TRUE(w.errors->empty()) << c.file << ": " << (w.errors->empty() ? "" : w.errors->front());
        ASSERT_TRUE(w.loader->isLoaded()) << c.file;
        EXPECT_DOUBLE_EQ(w.loader->image()->texture()->nativeWidth(), 64) << c.file;
        EXPECT_DOUBLE_EQ(w.loader->actualWidth(), 64 * c.scale) << c.file;
        EXPECT_DOUBLE_EQ(w.loader->actualHeight(), 48 * c.scale) << c.file;
        const auto pixels = gl->context().readPixels();
        // The pixel under the picture's centre (the stage is fitted, centred, into the drawable).
        const double k = stage->contentScaleFactor();
        // The loader sits at the stage's origin, so its centre is half its size. The scale factor
        // turns that into drawable pixels, and the viewport's corner moves it to where the stage
        // begins.
        const int px = stage->viewPort().x + static_cast<int>(w.loader->actualWidth() / 2 * k);
        const int py = stage->viewPort().y + static_cast<int>(w.loader->actualHeight() / 2 * k);
        const auto seen = velloran::test::pixelAt(pixels, velloran::test::OffscreenGl::kWidth, px, py);
        EXPECT_TRUE(seen.near(velloran::test::rgb(c.colour), c.tolerance)) << c.file << " drew " << seen;
        w.loader->removeFromParent(true);
    }
}

TEST_F(ImageLoaderTest, AMissingOrBrokenPictureGivesTheFailureEventAndNoPicture) {
    // Status and content type are those of a good picture and only the body is not, so the failure
    // has to come from decoding.
    server_->respond("/content/broken.png", 200, "not a picture at all", DevServer::untilCleared,
                     "image/png");
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"missing.png", "404"}, Case{"broken.png", "not a picture"}}) {
        auto w = watched();
        w.loader->setSource(url(c.file));
        ASSERT_TRUE(pumpUntil([&] { return w.finished(); })) << c.file;
        EXPECT_EQ(*w.completes, 0) << c.file;
        ASSERT_EQ(w.errors->size(), 1u) << c.file;
        EXPECT_NE(w.errors->front().find(c.reason), std::string::npos) << w.errors->front();
        EXPECT_FALSE(w.loader->isLoaded()) << c.file;
        EXPECT_DOUBLE_EQ(w.loader->actualWidth(), 0) << c.file;
        w.loader->removeFromParent(true);
    }
}

TEST_F(ImageLoaderTest, BytesShowWithoutARequestAndBadBytesKeepThePictureShown) {
    auto w = watched(2);
    w.loader->setSourceBytes(pngOf(10, 6, 0x2EB84A));
    frame();
    EXPECT_EQ(http->inFlight(), 0u);
    EXPECT_EQ(*w.completes, 1);
    EXPECT_DOUBLE_EQ(w.loader->actualWidth(), 20);
    EXPECT_DOUBLE_EQ(w.loader->actualHeight(), 12);

    // These four bytes start like a GIF but hold no picture. Unlike in the failures by URL, a
    // picture is already shown here, and it has to stay at its width of 10 x 2 = 20.
    w.loader->setSourceBytes({'G', 'I', 'F', '8'});
    frame();
    ASSERT_EQ(w.errors->size(), 1u);
    EXPECT_NE(w.errors->front().find("not a picture"), std::string::npos);
    EXPECT_TRUE(w.loader->isLoaded()) << "the earlier picture stays";
    EXPECT_DOUBLE_EQ(w.loader->actualWidth(), 20);
}

TEST_F(ImageLoaderTest, ANewSourceCancelsTheTransferUnderWay) {
    const std::string slow = serve("slow.png", pngOf(40, 40, 0xF80212));
    const std::string fast = serve("fast.png", pngOf(12, 8, 0xFEC62E));
    server_->delay("/content/slow.png", 300, 1);
    auto w = watched();
    w.loader->setSource(slow);
    frame();
    ASSERT_EQ(http->inFlight(), 1u);
    // The first transfer is still open here. If it went on, its answer would arrive during the 500
    // ms below and could raise a second complete event or change the width from 12 to 40.
    w.loader->setSource(fast);
    ASSERT_TRUE(pumpUntil([&] { return w.finished(); }));
    pumpFor(500ms);  // past the slow answer
    EXPECT_EQ(*w.completes, 1);
    EXPECT_DOUBLE_EQ(w.loader->actualWidth(), 12) << "the later source wins";
    EXPECT_EQ(http->inFlight(), 0u);
}

// Run under the address sanitizer, a callback that reached a freed loader would be reported.
TEST_F(ImageLoaderTest, ALoaderDestroyedOrDisposedInFlightGetsNoCallback) {
    const std::string slow = serve("late.png", pngOf(16, 16, 0x2F6FBF));
    for (const bool destroy : {true, false}) {
        server_->delay("/content/late.png", 200, 1);
        auto w = watched();
        w.loader->setSource(slow);
        frame();
        ASSERT_EQ(http->inFlight(), 1u);
        // In the first round the stage and w hold the loader, and both let go below; an expired
        // pointer then proves that the open transfer keeps no reference of its own. In the second
        // round w still holds the disposed loader.
        std::weak_ptr<ImageLoader> gone = w.loader;
        if (destroy) {
            w.loader->removeFromParent();
            w.loader.reset();
        } else {
            w.loader->dispose();
        }
        EXPECT_EQ(gone.expired(), destroy);
        // Checked before any further poll, so the transfer has to be cancelled by the destruction
        // or by dispose() itself.
        EXPECT_EQ(http->inFlight(), 0u) << (destroy ? "destroyed" : "disposed");
        pumpFor(400ms);
        EXPECT_EQ(*w.completes, 0);
        EXPECT_TRUE(w.errors->empty());
        if (w.loader) w.loader->removeFromParent();
    }
}

// Items name their icon by URL; the theme sets the field and a loader factory after the list has
// handed its renderers their data.
TEST_F(ImageLoaderTest, ListItemsLoadTheirIconsThroughTheThemesLoaderFactory) {
    int made = 0;
    theme->getStyleProviderForKind("ListItemRenderer")
        .setDefaultStyleFunction(styleFunction<ListItemRenderer>([&made](ListItemRenderer& r) {
            r.iconSourceField = "icon";
            r.iconLoaderFactory = [&made] {
                ++made;
                auto loader = ImageLoader::create();
                loader->textureScale = 0.5;
                return loader;
            };
            r.gap = 6;
            r.setDefaultLabelFormat({text::FontDescription{"Oswald"}, 16, 0xFFFFFF, 1.0});
        }));
    const std::string cherry = serve("cherry.png", pngOf(40, 30, 0xF80212));
    auto list = List::create();
    list->setDataProvider(std::make_shared<ListCollection>(std::vector<ListCollection::Item>{
        {{"label", "Cherry"}, {"icon", cherry}}, {{"label", "Bell"}}, {{"label", "Seven"}, {"icon", 7}}}));
    list->setWidth(300);
    stage->addChild(list);
    frame();
    auto item = find<ListItemRenderer>("item:Cherry");
    ASSERT_TRUE(item);
    auto icon = std::dynamic_pointer_cast<ImageLoader>(item->currentIcon());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->source(), cherry);
    ASSERT_TRUE(pumpUntil([&] { return icon->isLoaded(); }));
    EXPECT_DOUBLE_EQ(icon->actualWidth(), 20);
    EXPECT_DOUBLE_EQ(icon->actualHeight(), 15);
    // 40 x 30 pixels at scale 0.5 make an icon of 20 x 15, so the label starts after 20 plus the
    // gap of 6; 0.01 allows for rounding.
    EXPECT_GE(item->labelRenderer().x(), icon->x() + 20 + 6 - 0.01)
        << "the label moves aside once the icon loads";
    EXPECT_EQ(find<ListItemRenderer>("item:Bell")->currentIcon(), nullptr);
    EXPECT_EQ(find<ListItemRenderer>("item:Seven")->currentIcon(), nullptr) << "a number is no URL";
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace pf::ui
