/*
 * Moves the name and data source into place; isByteArray is stored as passed, independently of the
 * variant's alternative.
 */
#include "games/common/asset/GraphicAsset.h"

#include <utility>

namespace velloran {

GraphicAsset::GraphicAsset(std::string name, BundleClass bundleClass, bool isByteArray)
    : name_(std::move(name)), bundleClass_(std::move(bundleClass)), isByteArray_(isByteArray) {}

}  // namespace velloran
