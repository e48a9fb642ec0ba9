#pragma once

#include <string>
#include <vector>

namespace velloran {

// What a hand-built title embeds, as its views ask for it: each bundle under its loader key with
// its data file below the resource folder and the pictures built from it, and each sound file of
// the title's sound player. An animated picture names the states its views play and the slot of
// its child layer (a child armature with an animation "play"); a still picture names neither.
struct CataloguePicture {
    std::string name;
    std::vector<std::string> states{};
    std::string childLayer{};
};

struct CatalogueBundle {
    std::string name;  // the loader key
    std::string data;  // below the resource folder
    std::vector<CataloguePicture> pictures;
};

struct CatalogueSound {
    std::string name;  // the sound player's constant
    std::string file;  // below the resource folder
};

struct AssetCatalogue {
    std::vector<CatalogueBundle> bundles;
    std::vector<CatalogueSound> sounds;
};

}  // namespace velloran
