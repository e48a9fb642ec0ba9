/*
 * Holds a size and one packed colour and hands both to the painter as a single untextured
 * rectangle. The colour can also be tweened whole or by channel, and names that are no colour go
 * on to DisplayObject.
 */
#include "platform/display/Quad.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Painter.h"

namespace pf::display {

namespace {

uint32_t channelValue(double value) {
    return static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Quad::Quad(double width, double height, uint32_t color)
    : width_(width), height_(height), color_(color & 0xFFFFFF) {}

void Quad::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

Rectangle Quad::localBounds() const {
    return {0, 0, width_, height_};
}

void Quad::render(Painter& painter) {
    painter.drawQuad(localBounds(), color_, 1.0);
}

std::optional<double> Quad::getProperty(std::string_view name) const {
    if (name == "color") return static_cast<double>(color_);
    if (name == "red") return static_cast<double>((color_ >> 16) & 0xFF);
    if (name == "green") return static_cast<double>((color_ >> 8) & 0xFF);
    if (name == "blue") return static_cast<double>(color_ & 0xFF);
    return DisplayObject::getProperty(name);
}

bool Quad::setProperty(std::string_view name, double value) {
    if (name == "color") {
        setColor(static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 0xFFFFFFL)));
    } else if (name == "red") {
        // The mask empties just the red byte before the new one goes in: 0x123456 with red 255
        // becomes 0xFF3456.
        color_ = (color_ & 0x00FFFF) | (channelValue(value) << 16);
    } else if (name == "green") {
        color_ = (color_ & 0xFF00FF) | (channelValue(value) << 8);
    } else if (name == "blue") {
        color_ = (color_ & 0xFFFF00) | channelValue(value);
    } else {
        return DisplayObject::setProperty(name, value);
    }
    return true;
}

}  // namespace pf::display
