/*
 * Converts the texture cache's values to the kit's and stores them in the inherited state table.
 * The three setters go through hold, which also keeps the original value alive.
 */
#include "theme/VLStateSkinSelector.h"

#include "platform/display/RenderTexture.h"

namespace velloran {

std::optional<pf::ui::SkinValue> VLStateSkinSelector::toSkinValue(const Skin& skin) {
    return std::visit(
        [](const auto& value) -> std::optional<pf::ui::SkinValue> {
            using V = std::decay_t<decltype(value)>;
            // The null test comes before the accesses below, which read through the pointer.
            if (!value) return std::nullopt;
            if constexpr (std::is_same_v<V, std::shared_ptr<VLRenderTexture>>) {
                // A wrapper whose texture is absent counts as null too.
                if (!value->texture()) return std::nullopt;
                return pf::ui::SkinValue{std::static_pointer_cast<pf::display::Texture>(value->texture())};
            } else {
                if (!value->textures) return std::nullopt;
                return pf::ui::SkinValue{value->textures};
            }
        },
        skin);
}

std::optional<pf::ui::SkinValue> VLStateSkinSelector::hold(const Skin& skin) {
    std::optional<pf::ui::SkinValue> value = toSkinValue(skin);
    // Held for the selector's whole life, even after another skin has taken the slot. Null values
    // are not kept, but the empty result is still passed on and clears the slot.
    if (value) held_.push_back(skin);
    return value;
}

void VLStateSkinSelector::setDefaultSkin(const Skin& skin) {
    values().setDefaultValue(hold(skin));
}

void VLStateSkinSelector::setDefaultSelectedSkin(const Skin& skin) {
    values().setDefaultSelectedValue(hold(skin));
}

void VLStateSkinSelector::setSkinForState(const Skin& skin, pf::ui::ButtonState state, bool selected) {
    values().setValueForState(hold(skin), state, selected);
}

}  // namespace velloran
