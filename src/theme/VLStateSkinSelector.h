#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "asset/TextureSets.h"
#include "asset/VLRenderTexture.h"
#include "platform/ui/SkinSelector.h"

namespace velloran {

// The kit's state-to-skin selector that also takes the texture cache's values: a render texture
// shows as an image of its texture, a nine- or three-slice set as the matching sliced image. It keeps
// the cache's values it was given alive while it holds them. A null value (a picture the bundle
// lacks) leaves the slot empty.
class VLStateSkinSelector : public pf::ui::StateSkinSelector {
public:
    using Skin = std::variant<std::shared_ptr<VLRenderTexture>, std::shared_ptr<Scale9TextureSet>,
                              std::shared_ptr<Scale3TextureSet>>;

    void setDefaultSkin(const Skin& skin);
    void setDefaultSelectedSkin(const Skin& skin);
    void setSkinForState(const Skin& skin, pf::ui::ButtonState state, bool selected = false);

    // The kit's value for a cache value, or nullopt for a null one.
    static std::optional<pf::ui::SkinValue> toSkinValue(const Skin& skin);

private:
    std::optional<pf::ui::SkinValue> hold(const Skin& skin);
    std::vector<Skin> held_;
};

}  // namespace velloran
