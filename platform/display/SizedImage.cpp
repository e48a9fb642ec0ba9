/*
 * Keeps the size before scale that localBounds reports; setWidth and setHeight take the scale out
 * of the value first.
 */
#include "platform/display/SizedImage.h"

#include <cmath>

namespace pf::display {

double SizedImage::width() const {
    return bounds().width;
}

double SizedImage::height() const {
    return bounds().height;
}

void SizedImage::setWidth(double value) {
    // At scaleX -2 a width of 100 stores 50. A scale near zero would make the quotient explode, so
    // the value is then stored undivided.
    const double s = std::abs(scaleX());
    width_ = s > 1e-8 ? value / s : value;
}

void SizedImage::setHeight(double value) {
    const double s = std::abs(scaleY());
    height_ = s > 1e-8 ? value / s : value;
}

void SizedImage::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

Rectangle SizedImage::localBounds() const {
    return {0, 0, width_, height_};
}

}  // namespace pf::display
