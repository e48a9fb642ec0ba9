/*
 * Picks the value for a button state and turns it into a display object. updateValue() remembers
 * the value last shown, so the caller must pass back the object it got to have it reused.
 */
#include "platform/ui/SkinSelector.h"

#include "platform/display/Image.h"
#include "platform/display/TiledImage.h"

namespace pf::ui {

void StateSkinSelector::setValueForState(SkinValue value, std::string_view state, bool selected) {
    if (const auto parsed = parseButtonState(state))
        values_.setValueForState(std::move(value), *parsed, selected);
}

std::shared_ptr<display::DisplayObject> StateSkinSelector::updateValue(
    ButtonState state, bool selected, const std::shared_ptr<display::DisplayObject>& old) {
    const std::optional<SkinValue>& value = values_.resolve(state, selected);
    if (!value) {
        shown_.reset();
        return nullptr;
    }
    // Textures are held by shared pointer and so compare by identity, not by picture. Width,
    // height and textureScale are not compared; they apply when a skin is next made.
    if (old && shown_ && *shown_ == *value) return old;
    shown_ = value;
    auto skin = createSkin(*value);
    // createSkin() gives null for an empty pointer. Set sizes override the texture size one by
    // one: a 40 by 20 texture at scale 0.5 starts as 20 by 10, and width 100 makes it 100 by 10.
    if (skin) {
        if (isSet(width)) skin->setWidth(width);
        if (isSet(height)) skin->setHeight(height);
    }
    return skin;
}

std::shared_ptr<display::DisplayObject> StateSkinSelector::createSkin(const SkinValue& value) const {
    const double scale = textureScale;
    return std::visit(
        [scale](const auto& v) -> std::shared_ptr<display::DisplayObject> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::shared_ptr<display::Texture>>) {
                if (!v) return nullptr;
                auto image = display::Image::create(v);
                image->setSize(v->width() * scale, v->height() * scale);
                return image;
            } else if constexpr (std::is_same_v<V, std::shared_ptr<display::Scale9Textures>>) {
                if (!v) return nullptr;
                auto image = display::Scale9Image::create(v, scale);
                image->setSize(v->texture()->width() * scale, v->texture()->height() * scale);
                return image;
            } else if constexpr (std::is_same_v<V, std::shared_ptr<display::Scale3Textures>>) {
                if (!v) return nullptr;
                auto image = display::Scale3Image::create(v, scale);
                image->setSize(v->texture()->width() * scale, v->texture()->height() * scale);
                return image;
            } else {
                // This branch takes each alternative not named above, now just TiledTexture; a new
                // kind in SkinValue needs its own branch.
                if (!v.texture) return nullptr;
                auto image = display::TiledImage::create(v.texture, scale);
                image->setSize(v.texture->width() * scale, v.texture->height() * scale);
                return image;
            }
        },
        value);
}

}  // namespace pf::ui
