// gallery: one page per screen of the app, drawn offscreen and written as PNG, so that a person can
// look at each screen as it is built.
//
//   gallery --list
//   gallery --page NAME --out FILE.png [--resources DIR] [--content DIR] [--fonts DIR]

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GalleryPages.h"
#include "asset/EmbeddedAsset.h"
#include "asset/UIAssetsFactory.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/loader/LoadUtil.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/text/FontRegistry.h"
#include "platform/ui/PopUpManager.h"
#include "theme/VelloranTheme.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

int usage() {
    std::fprintf(
        stderr,
        "usage: gallery --list\n"
        "       gallery --page NAME --out FILE.png [--resources DIR] [--content DIR] [--fonts DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using velloran::gallery::galleryPages;
    std::string page;
    std::string out;
    // Both the font directory and the paths below start from directories fixed at build time. An
    // option replaces just its own directory, so the other defaults stay in force.
    std::string fontsDir = VELLORAN_FONTS_DIR;
    velloran::gallery::GalleryPaths paths{VELLORAN_RESOURCES_DIR, VELLORAN_CONTENT_DIR};
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        // Guards every argv[++i] below. An option that needs a value but stands last, as in
        // "gallery --page", fails its test, falls to the final else and prints the usage text.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--list") == 0) {
            list = true;
        } else if (std::strcmp(argv[i], "--page") == 0 && hasValue) {
            page = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--resources") == 0 && hasValue) {
            paths.resources = argv[++i];
        } else if (std::strcmp(argv[i], "--content") == 0 && hasValue) {
            paths.content = argv[++i];
        } else if (std::strcmp(argv[i], "--fonts") == 0 && hasValue) {
            fontsDir = argv[++i];
        } else {
            return usage();
        }
    }
    if (list) {
        for (const auto& entry : galleryPages()) {
            std::printf("%s\t%s\n", entry.name.c_str(), entry.title.c_str());
        }
        return 0;
    }
    // Holds the address of an entry, not a copy, so galleryPages() must return a container that
    // outlives the loop. If two entries shared a name, the later one would win, as the loop
    // doesn't stop at a match.
    const velloran::gallery::GalleryPage* chosen = nullptr;
    for (const auto& entry : galleryPages()) {
        if (entry.name == page) {
            chosen = &entry;
        }
    }
    // A missing --page or --out gives the usage text alone; an unknown name is reported first.
    // Both return 2, which tells a wrong command line from a failed run, which returns 1.
    if (chosen == nullptr || out.empty()) {
        if (!page.empty() && chosen == nullptr) {
            std::fprintf(stderr, "gallery: no page \"%s\" (see --list)\n", page.c_str());
        }
        return usage();
    }

    auto context = pf::gfx::GraphicsContext::create({kWidth, kHeight, "gallery", true, false});
    if (!context) {
        std::fprintf(stderr, "gallery: %s\n", context.error().c_str());
        return 1;
    }
    auto renderer = std::make_unique<pf::gfx::Renderer>();
    if (auto st = pf::text::FontRegistry::getInstance().registerFontsFrom(fontsDir); !st) {
        std::fprintf(stderr, "gallery: %s\n", st.error().c_str());
        return 1;
    }
    velloran::EmbeddedAsset::setResourceRoot(paths.resources);
    // A failed save is recorded here instead of returning at once, so the teardown below runs
    // either way.
    int status = 0;
    {
        auto stage = std::make_shared<pf::display::Stage>(kWidth, kHeight, 0x14161B);
        stage->setDrawableSize((*context)->drawableWidth(), (*context)->drawableHeight());
        // Lets a page builder hand over objects of any type that must live until the picture is
        // taken. A shared_ptr<void> still destroys its object as the type it was created with.
        std::vector<std::shared_ptr<void>> keep;
        chosen->build(*stage, paths, keep);
        stage->advanceTime(1.0 / 60);
        stage->render(*renderer);
        const auto pixels = (*context)->readPixels();
        pf::gfx::Bitmap shot{(*context)->drawableWidth(), (*context)->drawableHeight(), pixels};
        // Every fourth byte from index 3 (3, 7, 11 and so on) is a pixel's alpha. Forcing it to
        // 255 makes the PNG opaque, whatever alpha blending left in the frame.
        for (std::size_t i = 3; i < shot.rgba.size(); i += 4) {
            shot.rgba[i] = 255;
        }
        if (auto st = shot.savePng(out); !st) {
            std::fprintf(stderr, "gallery: %s\n", st.error().c_str());
            status = 1;
        } else {
            std::printf("gallery: wrote %s (page %s)\n", out.c_str(), chosen->name.c_str());
        }
        // Teardown goes from users to what they use: pop-ups, stage and kept objects first, then
        // the theme, then the shared factories and loaders after the block. The renderer goes
        // last, while the context still exists.
        pf::ui::PopUpManager::resetForTests();
        stage->dispose();
        keep.clear();
        velloran::VelloranTheme::resetForTests();
    }
    velloran::UIAssetsFactory::resetInstance();
    velloran::DialogsAssetFactory::resetInstance();
    velloran::InstanceManager::resetForTests();
    velloran::FileUtil::resetInstance();
    velloran::LoadUtil::resetInstance();
    pf::anim::FrameClock::main().reset();
    renderer.reset();
    return status;
}
