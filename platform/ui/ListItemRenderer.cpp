/*
 * Turns one JSON item into a list row with a label, an icon and an accessory. setData() fixes the
 * label at once, while pictures named by the item are resolved later in draw(), which compares
 * each source with the one last used. layoutContent() then reserves room for the accessory and
 * leaves the rest to Button.
 */
#include "platform/ui/ListItemRenderer.h"

#include <algorithm>
#include <cmath>

namespace pf::ui {

// A text is returned without the quotes that dump() would add. With labelField "label", the record
// {"label": 7} gives "7" and a record lacking that member gives an empty label. A null item is
// empty too, but a null member goes through dump() and reads "null".
std::string itemToLabel(const ListCollection::Item& item, const std::string& labelField) {
    if (item.is_string()) return item.get<std::string>();
    if (item.is_object()) {
        const auto it = item.find(labelField);
        if (it == item.end()) return {};
        return it->is_string() ? it->get<std::string>() : it->dump();
    }
    if (item.is_null()) return {};
    return item.dump();
}

ListItemRenderer::ListItemRenderer() {
    isToggle = false;
    horizontalAlign = HorizontalAlign::Left;
}

void ListItemRenderer::setData(ListCollection::Item data, int index, const std::string& labelField) {
    index_ = index;
    // The label must be read before the next line moves data away.
    setLabel(itemToLabel(data, labelField));
    data_ = std::move(data);
    invalidate(Invalidation::Data);
}

void ListItemRenderer::setAccessory(std::shared_ptr<display::DisplayObject> accessory) {
    if (accessory_ == accessory) return;
    // An accessory that has since been given another parent is left where it is.
    if (accessory_ && accessory_->parent() == this) removeRawChild(accessory_.get(), true);
    accessory_ = std::move(accessory);
    if (accessory_) {
        accessory_->setTouchable(false);
        addRawChild(accessory_);
    }
    invalidate(Invalidation::Layout);
}

namespace {
// The text member of a record named by field; empty when there is none.
std::string sourceOf(const ListCollection::Item& item, const std::string& field) {
    if (field.empty() || !item.is_object()) return {};
    const auto it = item.find(field);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

std::shared_ptr<ImageLoader> makeLoader(const ImageLoaderFactory& factory, const std::string& source) {
    auto loader = factory ? factory() : ImageLoader::create();
    // A factory may return null; the icon or accessory is then set to null as well.
    if (loader) loader->setSource(source);
    return loader;
}
}  // namespace

void ListItemRenderer::draw() {
    if (isInvalid(Invalidation::Data | Invalidation::Styles)) {
        // Only a source of its own is replaced: an icon given by code stays when no field applies.
        if (const std::string icon = sourceOf(data_, iconSourceField); icon != iconSource_) {
            const bool hadOwn = !iconSource_.empty();
            iconSource_ = icon;
            if (!icon.empty()) {
                setDefaultIcon(makeLoader(iconLoaderFactory, icon));
            } else if (hadOwn) {
                setDefaultIcon(nullptr);
            }
        }
        if (const std::string accessory = sourceOf(data_, accessorySourceField);
            accessory != accessorySource_) {
            const bool hadOwn = !accessorySource_.empty();
            accessorySource_ = accessory;
            if (!accessory.empty()) {
                setAccessory(makeLoader(accessoryLoaderFactory, accessory));
            } else if (hadOwn) {
                setAccessory(nullptr);
            }
        }
    }
    ToggleButton::draw();
}

void ListItemRenderer::layoutContent() {
    if (!accessory_) {
        Button::layoutContent();
        return;
    }
    validateItem(*accessory_);
    const double room = accessory_->width() + (std::isfinite(accessoryGap) ? accessoryGap : minAccessoryGap);
    // The accessory takes its place inside the right padding while the rest is laid out.
    const double saved = paddingRight;
    // Button lays out its content against the enlarged padding. With width 300, padding 10, a 20
    // wide accessory, an infinite gap and a minimum of 5, the padding becomes 35 and the content
    // ends at 265; the accessory then goes to x = 300 - 10 - 20 = 270. The padding must be
    // restored before that x is computed.
    paddingRight += room;
    Button::layoutContent();
    paddingRight = saved;
    const double x = std::isfinite(accessoryGap)
                         ? labelRenderer_->x() + labelRenderer_->actualWidth() + accessoryGap
                         : actualWidth() - paddingRight - accessory_->width();
    placeItem(*accessory_, x, (actualHeight() - accessory_->height()) / 2);
}

}  // namespace pf::ui
