#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace velloran {

struct SymbolData;

// Symbol name to its entry; the reader resolves every symbol name of a definition through it.
class StringSymbolDataMap {
public:
    void put(const std::string& name, std::shared_ptr<SymbolData> data);
    // Null when absent.
    std::shared_ptr<SymbolData> get(const std::string& name) const;
    std::size_t size() const { return table_.size(); }
    // Destroys every entry and empties the map.
    void destroy();

private:
    std::unordered_map<std::string, std::shared_ptr<SymbolData>> table_;
};

}  // namespace velloran
