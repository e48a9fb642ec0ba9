#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace velloran::content {

// Placeholder looks drawn from a few parameters, so that the app's many UI pictures can be
// described in one line each. A picture with a "kind" gets its "shapes" made here (any shapes it
// lists itself are drawn on top):
//
//   frame   a rounded frame: "fill" (inside), "border" (edge colour), "edge" (edge width, 4),
//           "radius" (6); corner studs show where the fixed corners end
//   button  a rounded button: "color" (its face, as a vertical gradient), "label" (white text),
//           "radius" (10)
//   bar     a rounded bar filled with a gradient of "color", a darker outline
//   row     a long row with distinct end caps: "color", "cap" (cap colour), "capWidth" (left cap)
//   coin    a gold (or "color") coin with a "label" on it
//   star    a star of "color"; diamond: a cut gem of "color"; arrow: a triangle pointing right
//   text    a text label: "label", "color", "size" (fills the height by default)
//   line    a horizontal line of "color" across the middle
//   portrait a head and shoulders on a rounded square of "fill"
//   badge   a round badge of "color" with a down arrow (download)
//   cup     a trophy cup of "color"
//
// Every kind also takes "label" (drawn in the middle when the kind has no text of its own).
// Throws std::runtime_error naming `where` for an unknown kind.
nlohmann::json expandPictureKind(const nlohmann::json& picture, const std::string& where);

}  // namespace velloran::content
