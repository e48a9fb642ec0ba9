#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velloran::content {

// Turns a bundle description of the content data into the bytes of a .vlb bundle: it draws every
// picture of every atlas at the bundle's page scale, packs them onto PNG pages, writes the regions,
// and copies the skeletons with their image displays pointed at the regions. A display may name a
// "picture" of any atlas instead of "atlas" and "region"; "pivot": "center" puts the pivot at the
// picture's centre. Throws std::runtime_error naming `where` for a bad description. The runtime
// reader checks the rest when the bundle is parsed.
std::vector<uint8_t> buildBundle(const nlohmann::json& spec, const std::string& where);

}  // namespace velloran::content
