/*
 * Reads one symbol entry from JSON into a plain struct and releases part of it again on destroy().
 */
#include "games/dynamicgame/SymbolData.h"

#include "platform/json/Fields.h"

namespace velloran {

SymbolData SymbolData::fromEntry(const pf::json::Value& entry) {
    namespace js = pf::json;
    SymbolData d;
    d.id = js::getInt32(entry, "id");
    d.index = js::getInt32(entry, "index");
    d.width = js::getInt32(entry, "width");
    d.height = js::getInt32(entry, "height");
    d.location = js::getString(entry, "location");
    d.bundle = js::getString(entry, "bundle");
    d.hit = js::getBool(entry, "hit");
    d.type = js::getString(entry, "type");
    // An explicit JSON null counts as absent, so a non-null pointer means there is a value. The
    // value is copied, which lets the symbol outlive the parsed definition.
    if (const js::Value* masks = js::find(entry, "masks"); masks && !masks->is_null()) {
        d.masks = std::make_shared<const js::Value>(*masks);
    }
    if (const js::Value* data = js::find(entry, "customData"); data && !data->is_null()) {
        d.customData = std::make_shared<const js::Value>(*data);
    }
    return d;
}

void SymbolData::destroy() {
    location.clear();
    bundle.clear();
    masks.reset();
}

}  // namespace velloran
