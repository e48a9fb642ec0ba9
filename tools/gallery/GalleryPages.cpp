/*
 * Builds the gallery's base pages and joins them with the pages other files register. A page's
 * build function loads bundles through loadEmbedded, which runs the frame clock until the loader
 * signals, then makes a factory over the loader and puts cells on the stage. Objects that must
 * outlive the build call go into `keep`. Registration runs in two steps: GalleryPageSet objects
 * record a name and a function during static initialisation, and the first galleryPages() call
 * sorts those sets and builds the joined list. The frame clock, FileUtil, InstanceManager and
 * SlotSignals are shared by the whole process, so pages can affect one another through them.
 */
#include "GalleryPages.h"

#include "EnginePages.h"
#include "HandBuiltPages.h"
#include "OsMultiStepPages.h"
#include "ParticlePages.h"
#include "ReelArtPages.h"
#include "RespinFreespinNudgePages.h"
#include "SpinFeaturePages.h"
#include "ThemePages.h"
#include "TopBannerPages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/AssetFactory.h"
#include "asset/GameIconAssets.h"
#include "asset/IAsset.h"
#include "asset/ImageAsset.h"
#include "asset/Scale3Asset.h"
#include "asset/Scale9Asset.h"
#include "asset/ScaledRectangle.h"
#include "asset/StringFileAssetDataMap.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/Factory.h"
#include "platform/text/TextField.h"
#include "theme/ThemeAssets.h"
#include "theme/VelloranTheme.h"

namespace velloran::gallery {

namespace {

using pf::display::Sprite;
using Keep = std::vector<std::shared_ptr<void>>;

constexpr double kMargin = 12;
// Height left for the title and subtitle; the cells are laid out below it.
constexpr double kHeader = 44;

std::shared_ptr<pf::text::TextField> label(const std::string& text, double size, uint32_t color = 0xDDDDDD,
                                           pf::text::FontWeight weight = pf::text::FontWeight::Normal) {
    return pf::text::TextField::create(
        text, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", weight}, size, color, 1.0});
}

void pageTitle(pf::display::Stage& stage, const std::string& title, const std::string& subtitle) {
    auto heading = label(title, 24, 0xFFD35A, pf::text::FontWeight::Bold);
    heading->setPosition(kMargin, 6);
    stage.addChild(heading);
    auto sub = label(subtitle, 13, 0xAAAAAA);
    // The subtitle follows the heading on the same row, so its x depends on the heading's measured
    // width plus a gap of 16.
    sub->setPosition(kMargin + heading->width() + 16, 16);
    stage.addChild(sub);
}

// Waits (on the frame clock) until the loader's completion signal has fired.
void pump(const bool& done) {
    // `done` is a reference to the flag the completion callback writes, so it is read afresh
    // before each frame. The wait is capped at 120 frames of 1/60, which is 2 seconds of clock
    // time, and then returns without telling the caller whether the signal came.
    for (int frame = 0; frame < 120 && !done; ++frame) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
}

std::string readFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes exactly as stored, which packed bundles need. A file that can't
    // be opened gives an empty string instead of an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How the theme slices its stretchable pictures; the theme registers the same on its own factory.
void registerThemeSlicing(TextureCreator& creator) {
    // Each group of pictures shares one nine-slice rectangle, given in the picture's own
    // coordinates: for DEFAULT_BUTTON it starts at 10,10 and measures 40 by 40, leaving the
    // borders around it unstretched. This has to run before pictureGrid, which decides how to draw
    // a picture by asking the creator for its slice data.
    const struct {
        std::vector<const char*> names;
        double x, y, w, h;
    } grids[] = {
        {{ThemeAssets::DEFAULT_BUTTON, ThemeAssets::DEFAULT_BUTTON_DOWN,
          ThemeAssets::DEFAULT_BUTTON_DISABLED},
         10,
         10,
         40,
         40},
        {{ThemeAssets::SPIN_BUTTON_UP, ThemeAssets::SPIN_BUTTON_DOWN, ThemeAssets::SPIN_BUTTON_SELECTED,
          ThemeAssets::OFFER_BUTTON, ThemeAssets::OFFER_BUTTON_DOWN, ThemeAssets::WHITE_BUTTON,
          ThemeAssets::WHITE_BUTTON_DOWN, ThemeAssets::GOLD_BUTTON, ThemeAssets::GOLD_BUTTON_DOWN},
         15,
         15,
         57,
         57},
        {{ThemeAssets::INVISIBLE_BUTTON, ThemeAssets::SMALL_BUTTON}, 8, 8, 32, 32},
        {{ThemeAssets::PICKER_ITEM}, 3, 3, 154, 38},
        {{ThemeAssets::TAB_INACTIVE, ThemeAssets::TAB_BLUE}, 12, 12, 23, 27},
        {{ThemeAssets::TAB_DIALOG_BASE}, 51, 63, 14, 69},
        {{ThemeAssets::TAB_DIALOG_INNER}, 24, 5, 14, 16},
        {{ThemeAssets::DIALOG_BASE, ThemeAssets::ALERT}, 64, 64, 128, 128},
    };
    for (const auto& grid : grids) {
        for (const char* name : grid.names) {
            creator.createScale9TexturesData(name, ScaledRectangle(grid.x, grid.y, grid.w, grid.h, 1));
        }
    }
    // Three-slice pictures stretch along one axis, so two numbers describe them. The normal and
    // pressed states are listed separately because their numbers can differ: FB_CONNECT_BUTTON
    // uses 169 and 4, FB_CONNECT_BUTTON_DOWN 168 and 2.
    const struct {
        const char* name;
        double first, second;
    } slices[] = {
        {ThemeAssets::GREEN_ROUND_BUTTON, 77, 73},      {ThemeAssets::GREEN_ROUND_BUTTON_DOWN, 77, 73},
        {ThemeAssets::BLUE_ROUND_BUTTON, 68, 92},       {ThemeAssets::BLUE_ROUND_BUTTON_DOWN, 68, 92},
        {ThemeAssets::FB_CONNECT_BUTTON, 169, 4},       {ThemeAssets::FB_CONNECT_BUTTON_DOWN, 168, 2},
        {ThemeAssets::FB_CONNECT_BUTTON_MAIN, 174, 13},
    };
    for (const auto& slice : slices) {
        creator.createScale3TexturesData(slice.name, slice.first, slice.second, true);
    }
}

// Puts `object` into a box of the cell, scaled down (never up) so that it fits.
void fitInto(Sprite& cell, const std::shared_ptr<pf::display::DisplayObject>& object, double x, double y,
             double w, double h) {
    // Scale and position go on a wrapper, so the object's own transform stays as its creator set
    // it.
    auto holder = Sprite::create();
    holder->addChild(object);
    // An object without a texture may measure 0; the floor of 1 keeps the divisions below defined.
    const double width = std::max(1.0, object->width());
    const double height = std::max(1.0, object->height());
    // The tighter side decides, and the 1.0 stops small pictures from being enlarged. A 200 by 50
    // object in a 100 by 100 box gives min(1, 0.5, 2) = 0.5.
    const double fit = std::min({1.0, w / width, h / height});
    holder->setScale(fit);
    // Half of the space left over goes before the object on each axis. The 200 by 50 object at 0.5
    // covers 100 by 25, so it is offset by 0 across and 37.5 down.
    holder->setPosition(x + (w - width * fit) / 2, y + (h - height * fit) / 2);
    cell.addChild(holder);
}

// One cell per picture of the factory's bundle: plain pictures once, sliced ones stretched to two
// sizes (nine-slice both ways, three-slice along its direction).
void pictureGrid(pf::display::Stage& stage, AssetFactory& factory, const std::vector<std::string>& names,
                 int columns) {
    // There is a margin before each column and one after the last, hence columns + 1: six columns
    // give up 7 * 12 = 84 of the stage width.
    const double cellW = (stage.stageWidth() - kMargin * (columns + 1)) / columns;
    // Integer division rounded up, so a partly filled last row still gets its height: 13 names in
    // 6 columns give (13 + 5) / 6 = 3 rows.
    const int rows = static_cast<int>((names.size() + static_cast<std::size_t>(columns) - 1) /
                                      static_cast<std::size_t>(columns));
    const double cellH = (stage.stageHeight() - kHeader - kMargin * (rows + 1)) / rows;
    TextureCreator& creator = *factory.textureCreator();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        auto cell = Sprite::create();
        // Cells fill row by row: with 6 columns, index 7 lands in column 1 of row 1, counting from
        // 0.
        cell->setPosition(
            kMargin + static_cast<double>(i % static_cast<std::size_t>(columns)) * (cellW + kMargin),
            kHeader + kMargin +
                static_cast<double>(i / static_cast<std::size_t>(columns)) * (cellH + kMargin));
        cell->addChild(pf::display::Quad::create(cellW, cellH, 0x2A2E38));
        std::string kind = "plain";
        // The strip above this holds the caption; the pictures share what remains of the cell less
        // 4 at the bottom.
        const double top = 18;
        const double boxH = cellH - top - 4;
        // The slice data chooses the drawing: nine-slice is looked up first, then three-slice, and
        // a name with neither is drawn once as a plain image.
        if (const auto* nine = creator.scale9Data(name)) {
            auto natural = creator.getTexture(name);
            const double w = natural->width();
            const double h = natural->height();
            // Sizes are multiples of the natural texture size, and fitInto may then shrink the
            // result. What the cell shows reliably is therefore the proportions of the stretch,
            // not its absolute size. The left box takes 40 % of the cell, the right one 60 %.
            fitInto(*cell, factory.getScale9Asset(name, w * 1.5, h), 4, top, cellW * 0.4 - 6, boxH);
            fitInto(*cell, factory.getScale9Asset(name, w * 2.6, h * 1.7), cellW * 0.4, top, cellW * 0.6 - 4,
                    boxH);
            char grid[96];
            std::snprintf(grid, sizeof grid, "9-slice %g,%g,%g,%g", nine->grid.x, nine->grid.y,
                          nine->grid.width, nine->grid.height);
            kind = grid;
        } else if (const auto* three = creator.scale3Data(name)) {
            auto natural = creator.getTexture(name);
            // A three-slice asset takes a single length, so the two samples differ only in that:
            // 1.4 and 2.8 times the natural width.
            fitInto(*cell, factory.getScale3Asset(name, natural->width() * 1.4), 4, top, cellW * 0.4 - 6,
                    boxH);
            fitInto(*cell, factory.getScale3Asset(name, natural->width() * 2.8), cellW * 0.4, top,
                    cellW * 0.6 - 4, boxH);
            char slices[64];
            std::snprintf(slices, sizeof slices, "3-slice %g,%g", three->region1, three->region2);
            kind = slices;
        } else {
            fitInto(*cell, factory.getImageAsset(name), 4, top, cellW - 8, boxH);
        }
        // Drops the part of the name up to the first slash. Without a slash, find returns npos,
        // and adding 1 wraps it to 0, so the whole name is kept.
        auto caption = label(name.substr(name.find('/') + 1) + "  (" + kind + ")", 11, 0xE0E0E0);
        caption->setPosition(4, 2);
        cell->addChild(caption);
        stage.addChild(cell);
    }
}

std::vector<std::string> armatureNames(AssetBundleLoader& loader, const std::string& key) {
    std::vector<std::string> names = loader.getFactory(key)->armatureNames();
    // Sorted so that a picture's cell follows from the names alone and not from the order in which
    // the factory lists them.
    std::sort(names.begin(), names.end());
    return names;
}

void bundlePage(pf::display::Stage& stage, Keep& keep, const char* key, const EmbeddedAsset& data,
                const std::string& title, int columns) {
    LoadedBundle bundle = loadEmbedded(key, data, keep);
    std::shared_ptr<AssetFactory> factory;
    // Wrapping the key in a std::string compares the characters; comparing two const char* would
    // compare addresses.
    if (std::string(key) == UIAssets::ASSET_NAME) {
        factory = UIAssetsFactory::create(bundle.loader, key);
    } else if (std::string(key) == DialogAssets::ASSET_NAME) {
        factory = DialogsAssetFactory::create(bundle.loader, key);
    } else {
        factory = AssetFactory::create(bundle.loader, key);
        // Only the plain factory is given the theme's slicing here. Without it, pictureGrid would
        // find no slice data from this function and show the theme's stretchable pictures as plain
        // ones.
        registerThemeSlicing(*factory->textureCreator());
    }
    // The stage is drawn after this function returns, so the factory is handed to `keep` to
    // outlive the call.
    keep.push_back(factory);
    const std::vector<std::string> names = armatureNames(*bundle.loader, key);
    pageTitle(stage, title,
              std::to_string(names.size()) +
                  " pictures; sliced ones stretched to two sizes (left: wider, right: "
                  "wider and taller)");
    pictureGrid(stage, *factory, names, columns);
}

void gameIconsPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    // The icons as the app keeps them: stored copies in the storage directory, read without a
    // download.
    // A folder of this run's own, removed when the page has been drawn.
    const std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("velloran-gallery-icons-" + std::to_string(::getpid()));
    // A shared_ptr built from nullptr with a deleter still runs that deleter when its last owner
    // goes, so dropping `keep` deletes the folder. The error_code overload is used because an
    // exception must not leave a deleter.
    keep.push_back(std::shared_ptr<void>(nullptr, [storage](void*) {
        std::error_code ignored;
        std::filesystem::remove_all(storage, ignored);
    }));
    // The process id can match that of an earlier run, so anything left under this name is cleared
    // first. copy_file below refuses to overwrite an existing file.
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage / "game_icons");
    auto files = std::make_shared<StringFileAssetDataMap>();
    std::vector<std::string> keys;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(paths.content) / "game_icons")) {
        const std::string file = entry.path().filename().string();
        std::filesystem::copy_file(entry.path(), storage / "game_icons" / file);
        // The game's name is the file name up to the suffix: "abc_thumb.jpg" gives "abc", and its
        // key is PREFIX followed by "abc".
        const std::string game = file.substr(0, file.find("_thumb.jpg"));
        keys.push_back(std::string(GameIconAssets::PREFIX) + game);
    }
    // directory_iterator promises no order; sorting fixes which icon gets which cell and which
    // ones carry a badge.
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
        const std::string game = key.substr(std::string(GameIconAssets::PREFIX).size());
        // The path is relative to the storage directory handed to FileUtil below, and it rebuilds
        // the name the file was copied under.
        files->put(key, std::make_shared<FileAssetData>("game_icons/" + game + "_thumb.jpg", true));
    }
    // The storage directory is set before the bundle is loaded, since the entries in `files` name
    // their pictures relative to it.
    FileUtil::getInstance()->init(storage);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    LoadedBundle bundle =
        loadEmbedded(GameIconAssets::GAME_ICON_ASSET_NAME, GameIconAssets::GameIconAsset, keep, files);
    pageTitle(stage, "Game icons",
              "icons of the catalogue read from stored copies; the badge marks a download");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto icon =
            bundle.loader->createAssetInterface(keys[i], GameIconAssets::GAME_ICON_ASSET_NAME, nullptr);
        // A key that yields no asset is skipped, but its cell stays empty because positions come
        // from `i`.
        if (!icon) {
            continue;
        }
        auto cell = Sprite::create();
        // Four columns at a fixed pitch of 250 by 210: index 5 is column 1, row 1, at x = 12 + 250
        // = 262 and y = 44 + 12 + 210 = 266.
        cell->setPosition(kMargin + static_cast<double>(i % 4) * 250,
                          kHeader + kMargin + static_cast<double>(i / 4) * 210);
        icon->sprite()->setPosition(0, 0);
        cell->addChild(icon->sprite());
        // Every second cell gets the badge, purely by position, so the page shows icons both with
        // and without it.
        if (i % 2 == 1) {
            auto badge = bundle.loader->createAsset(GameIconAssets::DOWNLOAD_ICON,
                                                    GameIconAssets::GAME_ICON_ASSET_NAME, cell);
            badge->add(150, 100);
            keep.push_back(badge);
        }
        auto caption = label(keys[i], 12, 0xE0E0E0);
        caption->setPosition(0, 156);
        cell->addChild(caption);
        stage.addChild(cell);
        // Kept because the stage holds the icon's sprite, while the asset object itself is
        // otherwise owned only by this loop.
        keep.push_back(icon);
    }
}

void overridesPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    pageTitle(
        stage, "Promotion overrides",
        "left: the embedded picture; right: the same image after the override bundle was installed and its "
        "factory cleaned");
    const std::filesystem::path folder =
        std::filesystem::path(paths.content) / "event_resources" / "summer_event";
    // One row ties a bundle to its override file and to the signal that goes with it. The signal's
    // address also identifies the row below, where it selects the factory type and the way of
    // cleaning, so a new row needs those branches checked too.
    const struct {
        const char* key;
        const EmbeddedAsset* data;
        const char* pack;
        pf::core::Signal<>* clean;
    } bundles[] = {
        {UIAssets::ASSET_NAME, &UIAssets::UIAsset, "ui.pack", &SlotSignals::cleanUITextures},
        {ThemeAssets::THEME_ASSET_NAME, &ThemeAssets::ThemeAsset, "theme.pack",
         &SlotSignals::themeAssetsOverride},
        {DialogAssets::ASSET_NAME, &DialogAssets::DialogAsset, "dialogs.pack",
         &SlotSignals::cleanDialogTextures},
    };
    double y = kHeader + kMargin;
    for (const auto& entry : bundles) {
        // The same embedded data is loaded twice into separate loaders. The override goes into
        // `shown` only, which leaves `main` as the source of the embedded picture on the left.
        LoadedBundle main = loadEmbedded(entry.key, *entry.data, keep);
        LoadedBundle shown = loadEmbedded(entry.key, *entry.data, keep);
        auto before = AssetFactory::create(main.loader, entry.key);
        std::shared_ptr<AssetFactory> after;
        if (entry.clean == &SlotSignals::cleanUITextures) {
            after = UIAssetsFactory::create(shown.loader, entry.key);
        } else if (entry.clean == &SlotSignals::cleanDialogTextures) {
            after = DialogsAssetFactory::create(shown.loader, entry.key);
        } else {
            after = AssetFactory::create(shown.loader, entry.key);
        }
        keep.push_back(before);
        keep.push_back(after);
        // The override's names, lower-cased as the loader will use them.
        auto probe = pf::skel::Factory::create();
        // These bytes serve twice: a temporary factory parses them just to list the names, and the
        // same bytes are later installed as the override bundle.
        const std::string bytes = readFile(folder / entry.pack);
        (void)probe->parse({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        std::vector<std::string> names;
        for (std::string name : probe->armatureNames()) {
            // The lambda takes unsigned char because std::tolower is undefined for negative
            // values, which a plain char can hold.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            names.push_back(name);
        }
        probe->dispose();
        // Shown before the override arrives, so the same images must fetch their new textures.
        std::vector<std::shared_ptr<ImageAsset>> images;
        for (const std::string& name : names) {
            // images[i] belongs to names[i]; the drawing loop below relies on the two lists
            // staying parallel.
            images.push_back(after->getImageAsset(name));
        }
        bool installed = false;
        // The callback writes to a local variable by reference, and pump then advances the frame
        // clock so that the installation can finish. Cleaning comes after this, so textures are
        // fetched again with the override already in place.
        shown.loader->addOverrideBundle(std::make_shared<AssetBundle>(entry.key, bytes),
                                        [&installed] { installed = true; });
        pump(installed);
        if (entry.clean == &SlotSignals::themeAssetsOverride) {
            after->textureCreator()->clean();  // what the theme does on themeAssetsOverride
        } else {
            entry.clean->dispatch();
        }
        auto heading =
            label(std::string(entry.key) + "  +  event_resources/summer_event/" + entry.pack, 14, 0xFFD35A);
        heading->setPosition(kMargin, y);
        stage.addChild(heading);
        // The vertical steps add up to 184 per bundle: 22 for the heading, then 162 for a cell of
        // 150 and a gap of 12. The first heading is at y = 56, its cells at 78 and the next
        // heading at 240.
        y += 22;
        double x = kMargin;
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto cell = Sprite::create();
            cell->setPosition(x, y);
            cell->addChild(pf::display::Quad::create(360, 150, 0x2A2E38));
            auto mainImage = before->getImageAsset(names[i]);
            // A null texture means the embedded bundle has no picture of this name, so the
            // override adds one; a note takes the place of the left picture.
            if (mainImage->vlTexture()) {
                fitInto(*cell, mainImage, 4, 20, 170, 126);
            } else {
                auto none = label("(not in the bundle)", 12, 0x888888);
                none->setPosition(40, 70);
                cell->addChild(none);
            }
            fitInto(*cell, images[i], 186, 20, 170, 126);
            auto caption = label(names[i], 11, 0xE0E0E0);
            caption->setPosition(4, 2);
            cell->addChild(caption);
            stage.addChild(cell);
            // Cell width 360 plus a gap of 12. The row doesn't wrap, so all names of one override
            // bundle sit side by side.
            x += 372;
        }
        y += 162;
    }
}

}  // namespace

LoadedBundle loadEmbedded(const char* key, const EmbeddedAsset& data, Keep& keep,
                          std::shared_ptr<StringFileAssetDataMap> files) {
    // The signal is created before the loader because the loader's constructor is given a
    // reference to it.
    LoadedBundle bundle{std::make_shared<pf::core::Signal<>>(), nullptr};
    bundle.loader = std::make_shared<AssetBundleLoader>(
        std::vector<std::shared_ptr<AssetBundle>>{std::make_shared<AssetBundle>(key, data)}, 1.0,
        *bundle.loaded, std::move(files));
    // The flag is shared with the listener instead of being a plain local, because the listener
    // stays on the signal, and the signal lives on in `keep` after this function returns.
    auto done = std::make_shared<bool>(false);
    // Connected before loadAssets, so a completion that fires during that call is not missed.
    bundle.loaded->add([done] { *done = true; });
    bundle.loader->loadAssets();
    pump(*done);
    // Signal and loader are kept together: the loader was constructed on a reference to the
    // signal, so the signal must not go first while the loader is in use.
    keep.push_back(bundle.loaded);
    keep.push_back(bundle.loader);
    return bundle;
}

void setUpTheme(Keep& keep) {
    auto loaded = std::make_shared<pf::core::Signal<>>();
    bool done = false;
    loaded->add([&done] { done = true; });
    auto loader = std::make_shared<AssetBundleLoader>(
        std::vector<std::shared_ptr<AssetBundle>>{
            std::make_shared<AssetBundle>(ThemeAssets::THEME_ASSET_NAME, ThemeAssets::ThemeAsset)},
        1.0, *loaded);
    loader->loadAssets();
    // The same bounded wait as in pump: at most 120 frames of 1/60. The theme is initialised only
    // afterwards, because it draws on the bundle loaded here.
    for (int frame = 0; frame < 120 && !done; ++frame) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
    auto holder = std::make_shared<AssetBundleLoaders>();
    // The theme takes its bundle by way of an AssetBundleLoaders object, so the loader has to be
    // set on it before init.
    holder->setTheme(loader);
    VelloranTheme::getInstance().init(*holder);
    keep.push_back(loaded);
    keep.push_back(holder);
}

namespace {

// The order of this list is the order of the pages within this set. Pages built by functions of
// this file go through small lambdas that supply the bundle, title and column count or drop unused
// arguments; the others already have the signature that GalleryPage::build expects.
std::vector<GalleryPage> galleryBasePages() {
    return {
        {"ui_bundle", "every picture of the UI bundle with its slicing",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             bundlePage(stage, keep, UIAssets::ASSET_NAME, UIAssets::UIAsset, "UI bundle", 6);
         }},
        {"dialogs_bundle", "every picture of the dialogs bundle with its slicing",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             bundlePage(stage, keep, DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, "Dialogs bundle",
                        5);
         }},
        {"theme_bundle", "every picture of the theme bundle with its slicing",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             bundlePage(stage, keep, ThemeAssets::THEME_ASSET_NAME, ThemeAssets::ThemeAsset, "Theme bundle",
                        8);
         }},
        {"game_icons", "the game icons of the catalogue and the download badge",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             gameIconsPage(stage, paths, keep);
         }},
        {"promotion_overrides", "the three bundles with a promotion's override bundles installed",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             overridesPage(stage, paths, keep);
         }},
        {"reel_symbols", "every sample symbol idle, winning and hit", reelSymbolsPage},
        {"mystery_symbols", "the mystery symbols before and after their reveal, and the pay lines",
         mysterySymbolsPage},
        {"paytable", "the sample game's pay table priced at two bets", paytablePage},
        {"three_reels", "the three-reel engine at rest, mid-spin and showing a win", threeReelsPage},
        {"five_reels", "the five-reel engine at rest, mid-spin and showing a win", fiveReelsPage},
        {"win_lights", "the five-reel sample with its win lights on a winning line", winLightsPage},
        {"respin", "a respin announced on the three-reel sample", respinPage},
        {"free_spins", "free spins counting down on the five-reel sample", freespinPage},
        {"nudge", "reels of the three-reel sample nudged, before and after", nudgePage},
        {"downloaded_games",
         "the sample downloadable games from their definitions, reels inside their frames",
         downloadedGamesPage},
        {"jackpot", "the progressive jackpot amount on the top banner and its win layers", jackpotPage},
        {"mystery", "the mystery pointer swings and the mystery win's teaser", mysteryPage},
        {"light_animations", "rows of lights during light animations, each at five moments",
         lightAnimationsPage},
        {"sample_games", "the sample downloadable games' icons, logos and reel symbols", sampleGamesPage},
        {"reel_frame", "the sample frame over a reel area at rest, spinning and winning", reelFramePage},
        {"message_bar", "the message bar sliding in, shown and sliding out", messageBarPage},
        {"particle_effects", "the coin-up shower and the coin explosion at a few moments",
         particleEffectsPage},
        {"touch_areas", "the reel area's and the stage's touch areas, tinted, with the GO BACK button",
         touchAreasPage},
    };
}

// Holds the function and not its result, so that registering a set builds no pages during static
// initialisation.
struct RegisteredSet {
    std::string name;
    std::vector<GalleryPage> (*pages)();
};

std::vector<RegisteredSet>& registeredSets() {
    // A function-local static is constructed on first use. Sets register from namespace-scope
    // objects in different source files, whose initialisation order across files is not defined,
    // so a plain global vector might not exist yet when the first of them registers.
    static std::vector<RegisteredSet> sets;
    return sets;
}

// Registers this file's own pages the same way as other files do; constructing the object is its
// whole effect.
const GalleryPageSet kBasePages{"GalleryPages", galleryBasePages};

}  // namespace

GalleryPageSet::GalleryPageSet(std::string name, std::vector<GalleryPage> (*pages)()) {
    registeredSets().push_back({std::move(name), pages});
}

const std::vector<GalleryPage>& galleryPages() {
    // Built once, on the first call, and the returned reference stays valid afterwards. A set
    // registered after that call would not appear.
    static const std::vector<GalleryPage> all = [] {
        std::vector<RegisteredSet> sets = registeredSets();
        // The order of registration can vary with the build, so sorting by name makes the page
        // order stable: "GalleryPages" comes before "GameScreenPages" because 'l' sorts before
        // 'm'. std::sort doesn't preserve the order of equal names, which is why names have to be
        // unique.
        std::sort(sets.begin(), sets.end(),
                  [](const RegisteredSet& a, const RegisteredSet& b) { return a.name < b.name; });
        std::vector<GalleryPage> joined;
        for (const RegisteredSet& set : sets) {
            // pages() returns a fresh vector that lives until the loop ends, so its elements can
            // be moved out instead of copied.
            for (GalleryPage& page : set.pages()) joined.push_back(std::move(page));
        }
        return joined;
    }();
    return all;
}

}  // namespace velloran::gallery
