/*
 * Draws armatures into render textures and caches them by name, together with the slice sets cut
 * over them. A slice request looks in its own cache, then for its registration, then goes through
 * getTexture, so plain and sliced images of a name share one texture. Each texture or set built
 * here hooks the texture's disposal signal to leave its cache. clean() empties the caches but
 * keeps the slicing data, from which later requests build the sets again.
 */
#include "asset/TextureCreator.h"

#include <algorithm>
#include <cmath>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace velloran {

namespace {

// The pointer leads into the vector, so it holds only until the next registration, which may move
// the elements.
template <class Data>
const Data* findData(const std::vector<Data>& list, const std::string& name) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Data& data) { return data.assetName == name; });
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

TextureCreator::TextureCreator(std::shared_ptr<AssetBundleLoader> loader, std::string bundleName)
    : bundleLoader_(std::move(loader)), bundleName_(std::move(bundleName)) {
    // Without a current stage at construction there is no hook, and only explicit calls to clean()
    // empty the caches.
    if (pf::display::Stage* stage = pf::display::Stage::current()) {
        connections_ += stage->onContextCreated.add([this] { onContextCreated(); });
    }
}

TextureCreator::~TextureCreator() = default;

// A null result is not cached, so the next request for that name tries the bundle again.
std::shared_ptr<VLRenderTexture> TextureCreator::getTexture(const std::string& assetName) {
    if (std::shared_ptr<VLRenderTexture> cached = textures_.get(assetName)) {
        return cached;
    }
    std::shared_ptr<VLRenderTexture> texture = drawTexture(assetName);
    if (texture) {
        textures_.put(assetName, texture);
    }
    return texture;
}

std::shared_ptr<VLRenderTexture> TextureCreator::drawTexture(const std::string& assetName) {
    // Each name is noted once, before the drawing is tried. Redrawing after clean() adds no second
    // entry.
    if (std::find(textureData_.begin(), textureData_.end(), assetName) == textureData_.end()) {
        textureData_.push_back(assetName);
    }
    if (!bundleLoader_) {
        return nullptr;
    }
    std::shared_ptr<Asset> asset = bundleLoader_->createAsset(assetName, bundleName_);
    const std::shared_ptr<pf::display::Sprite> sprite = asset->sprite();
    if (!sprite) {
        return nullptr;
    }
    // The scale has to be set before the matrix is read, because the matrix carries it into both
    // the bounds and the drawing.
    asset->scale(bundleLoader_->getTextureScale());
    const pf::display::Matrix placed = sprite->transformationMatrix();
    // The bounds are taken in the sprite's own space and then placed. At scale 0.5 and position 0,
    // local bounds of (-50, -20, 101, 40) become (-25, -10, 50.5, 20): the texture is 50 x 20 and
    // the drawing is shifted by (25, 10).
    const pf::display::Rectangle bounds = placed.transformBounds(sprite->getBounds(sprite.get()));
    // Fractions are cut off, and an empty or tiny picture still gets one unit a side.
    const int width = std::max(1, static_cast<int>(bounds.width));
    const int height = std::max(1, static_cast<int>(bounds.height));
    auto texture = VLRenderTexture::create(width, height);
    // The picture's top-left corner goes to the texture's.
    const pf::display::Matrix matrix = placed.then(pf::display::Matrix::translation(-bounds.x, -bounds.y));
    // A failed drawing is only logged; the texture is still returned, and getTexture caches it.
    if (pf::core::Status drawn = texture->texture()->draw(*sprite, &matrix); !drawn) {
        DebugConsole::getInstance().warn("TextureCreator: cannot draw " + assetName + ": " + drawn.error());
    }
    // The armature was needed for the drawing only.
    asset->destroy();
    // The handler holds a bare pointer for comparison only, so it does not keep the texture alive.
    // It removes the entry only if the name still leads to this texture; a newer one cached under
    // the same name stays.
    VLRenderTexture* key = texture.get();
    connections_ += texture->disposedSignal.addOnce([this, assetName, key](VLRenderTexture&) {
        if (textures_.get(assetName).get() == key) {
            textures_.remove(assetName);
        }
    });
    return texture;
}

void TextureCreator::createScale9TexturesData(const std::string& assetName,
                                              const pf::display::Rectangle& grid) {
    // A later call with another grid is ignored, so sets built before and after clean() are cut
    // alike.
    if (!hasScale9Data(assetName)) {
        scale9TextureData_.push_back({assetName, grid});
    }
}

void TextureCreator::createScale3TexturesData(const std::string& assetName, double firstRegionSize,
                                              double secondRegionSize, bool horizontal) {
    if (!hasScale3Data(assetName)) {
        scale3TextureData_.push_back({assetName, firstRegionSize, secondRegionSize, horizontal});
    }
}

bool TextureCreator::hasScale9Data(const std::string& assetName) const {
    return scale9Data(assetName) != nullptr;
}

bool TextureCreator::hasScale3Data(const std::string& assetName) const {
    return scale3Data(assetName) != nullptr;
}

const TextureCreator::Scale9Data* TextureCreator::scale9Data(const std::string& assetName) const {
    return findData(scale9TextureData_, assetName);
}

const TextureCreator::Scale3Data* TextureCreator::scale3Data(const std::string& assetName) const {
    return findData(scale3TextureData_, assetName);
}

std::shared_ptr<Scale9TextureSet> TextureCreator::getScale9Textures(const std::string& assetName) {
    if (std::shared_ptr<Scale9TextureSet> cached = scale9Textures_.get(assetName)) {
        return cached;
    }
    const Scale9Data* data = scale9Data(assetName);
    if (!data) {
        return nullptr;
    }
    // The texture comes from the shared cache or is drawn and cached now. A registered name the
    // bundle cannot draw gives null, and no set is stored.
    std::shared_ptr<VLRenderTexture> texture = getTexture(assetName);
    if (!texture) {
        return nullptr;
    }
    auto set = std::make_shared<Scale9TextureSet>(Scale9TextureSet{
        texture, std::make_shared<pf::display::Scale9Textures>(texture->texture(), data->grid)});
    // The set leaves its cache when the texture under it is disposed, even if that starts from
    // another cache. The comparison spares a newer set under the same name.
    Scale9TextureSet* key = set.get();
    connections_ += texture->disposedSignal.addOnce([this, assetName, key](VLRenderTexture&) {
        if (scale9Textures_.get(assetName).get() == key) {
            scale9Textures_.remove(assetName);
        }
    });
    scale9Textures_.put(assetName, set);
    return set;
}

std::shared_ptr<Scale3TextureSet> TextureCreator::getScale3Textures(const std::string& assetName) {
    if (std::shared_ptr<Scale3TextureSet> cached = scale3Textures_.get(assetName)) {
        return cached;
    }
    const Scale3Data* data = scale3Data(assetName);
    if (!data) {
        return nullptr;
    }
    std::shared_ptr<VLRenderTexture> texture = getTexture(assetName);
    if (!texture) {
        return nullptr;
    }
    // The loader cannot be null here: getTexture yields a texture only when a loader has drawn it.
    // The regions were registered unscaled, unlike the nine-slice grid, so a region of 20 at scale
    // 0.5 becomes 10.
    const double s = bundleLoader_->getTextureScale();
    auto set = std::make_shared<Scale3TextureSet>(
        Scale3TextureSet{texture, std::make_shared<pf::display::Scale3Textures>(
                                      texture->texture(), data->region1 * s, data->region2 * s,
                                      data->horizontal ? pf::display::Scale3Direction::Horizontal
                                                       : pf::display::Scale3Direction::Vertical)});
    Scale3TextureSet* key = set.get();
    connections_ += texture->disposedSignal.addOnce([this, assetName, key](VLRenderTexture&) {
        if (scale3Textures_.get(assetName).get() == key) {
            scale3Textures_.remove(assetName);
        }
    });
    scale3Textures_.put(assetName, set);
    return set;
}

// Destroying a slice cache disposes the shared textures, whose handlers take them out of the
// caches not yet destroyed. textures_ goes last and disposes those that remain there, mainly
// textures without a slice set.
void TextureCreator::clean() {
    DebugConsole::getInstance().debug("clean - " + bundleName_);
    scale9Textures_.destroy();
    scale3Textures_.destroy();
    textures_.destroy();
    scale9Textures_ = {};
    scale3Textures_ = {};
    textures_ = {};
    // Dispatched only once the caches are empty, so a listener asking for its name gets a fresh
    // drawing, not a disposed texture. The first to ask draws it and the others share it.
    recreateTexture.dispatch();
}

// The creator's own images reload during clean(), before the wider signal goes out.
void TextureCreator::onContextCreated() {
    clean();
    SlotSignals::uiFactoryRecreatedTextures.dispatch();
}

}  // namespace velloran
