#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asset/TextureSets.h"

namespace velloran {

// A cache of the texture creator: asset name to a texture or slice set. destroy() disposes the
// render texture under every entry; the disposal handlers of the creator then take that texture
// out of its other caches, so each shared texture is disposed once.
template <class Value>
class TextureCacheMap {
public:
    TextureCacheMap() = default;
    TextureCacheMap(const std::vector<std::string>& keys, const std::vector<std::shared_ptr<Value>>& values) {
        for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            put(keys[i], values[i]);
        }
    }

    void put(const std::string& key, std::shared_ptr<Value> value) {
        table_.insert_or_assign(key, std::move(value));
    }
    // Null when absent.
    std::shared_ptr<Value> get(const std::string& key) const {
        const auto found = table_.find(key);
        return found == table_.end() ? nullptr : found->second;
    }
    bool hasKey(const std::string& key) const { return table_.count(key) != 0; }
    bool remove(const std::string& key) { return table_.erase(key) != 0; }
    std::size_t size() const { return table_.size(); }

    void destroy() {
        // Taken out first: disposal handlers remove entries from the caches while this runs.
        auto entries = std::move(table_);
        table_.clear();
        for (auto& [key, value] : entries) {
            if (value) {
                if (VLRenderTexture* texture = textureUnder(*value)) {
                    texture->dispose();
                }
            }
        }
    }

private:
    std::map<std::string, std::shared_ptr<Value>> table_;
};

using TexturesMap = TextureCacheMap<VLRenderTexture>;
using Scale9TexturesMap = TextureCacheMap<Scale9TextureSet>;
using Scale3TexturesMap = TextureCacheMap<Scale3TextureSet>;

}  // namespace velloran
