#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velloran {

class Symbol;

// A game's symbols by id. It keeps the id list it was built from (the same object, shared with
// whoever handed it in) and appends ids that put() adds.
class SymbolMap {
public:
    using Ids = std::vector<int32_t>;

    // Pairs beyond the shorter of the two lists are ignored; a later duplicate id replaces the
    // earlier symbol.
    SymbolMap(std::shared_ptr<Ids> keys, const std::vector<std::shared_ptr<Symbol>>& values);

    void put(int32_t id, std::shared_ptr<Symbol> symbol);
    // Null when absent.
    const std::shared_ptr<Symbol>& get(int32_t id) const;
    const std::shared_ptr<Ids>& keys() const { return keys_; }
    void destroy();

private:
    std::shared_ptr<Ids> keys_;
    std::unordered_map<int32_t, std::shared_ptr<Symbol>> table_;
};

}  // namespace velloran
