#pragma once

#include <memory>
#include <variant>

#include "platform/display/DisplayObject.h"
#include "platform/display/Scale3Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Texture.h"
#include "platform/ui/StateValues.h"

namespace pf::ui {

// A texture repeated over the skin's size.
struct TiledTexture {
    std::shared_ptr<display::Texture> texture;
    bool operator==(const TiledTexture&) const = default;
};

// What a skin shows: a plain texture (an image), a nine-slice set, a three-slice set or a tiled
// texture. The selector turns each into the matching image.
using SkinValue = std::variant<std::shared_ptr<display::Texture>, std::shared_ptr<display::Scale9Textures>,
                               std::shared_ptr<display::Scale3Textures>, TiledTexture>;

// The state-to-skin selector of buttons and toggles: a default skin, a default selected skin and a
// skin per state on both sides (see StateValues for the lookup), and skin properties given to every
// skin object it makes. A skin is made anew only when the value for the state changes; otherwise
// the previous object is kept. Subclasses may show further value kinds by overriding createSkin.
class StateSkinSelector {
public:
    virtual ~StateSkinSelector() = default;

    StateValues<SkinValue>& values() { return values_; }
    const StateValues<SkinValue>& values() const { return values_; }
    void setDefaultValue(SkinValue value) { values_.setDefaultValue(std::move(value)); }
    void setDefaultSelectedValue(SkinValue value) { values_.setDefaultSelectedValue(std::move(value)); }
    // `state` is one of "up", "down", "hover", "disabled"; an unknown name is ignored.
    void setValueForState(SkinValue value, std::string_view state, bool selected = false);
    void setValueForState(SkinValue value, ButtonState state, bool selected = false) {
        values_.setValueForState(std::move(value), state, selected);
    }

    // Skin properties: NaN leaves the skin's own size; the texture scale multiplies texture sizes.
    double width = kUnset;
    double height = kUnset;
    double textureScale = 1.0;

    // The skin for the state: `old` when it already shows that value, else a new object (null when no
    // value applies).
    std::shared_ptr<display::DisplayObject> updateValue(ButtonState state, bool selected,
                                                        const std::shared_ptr<display::DisplayObject>& old);
    // The value the selector picks for a state, if any.
    const std::optional<SkinValue>& valueFor(ButtonState state, bool selected) const {
        return values_.resolve(state, selected);
    }

protected:
    virtual std::shared_ptr<display::DisplayObject> createSkin(const SkinValue& value) const;

private:
    StateValues<SkinValue> values_;
    std::optional<SkinValue> shown_;
};

}  // namespace pf::ui
