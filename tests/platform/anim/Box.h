/*
 * Stores named numbers in a map for the animation tests to tween and read back. Tweens go through
 * the PropertyTarget methods, where an unknown name gives nullopt or false and adds nothing.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/PropertyTarget.h"

namespace pf::anim::test {

// A tween target with a fixed set of numeric properties.
class Box : public pf::core::PropertyTarget {
public:
    Box() = default;
    Box(std::initializer_list<std::pair<const std::string, double>> values) : values_(values) {}

    static std::shared_ptr<Box> make(double x = 0.0) {
        return std::make_shared<Box>(std::initializer_list<std::pair<const std::string, double>>{
            {"x", x}, {"y", 0.0}, {"alpha", 1.0}, {"rotation", 0.0}, {"color", 0.0}});
    }

    std::optional<double> getProperty(std::string_view name) const override {
        auto it = values_.find(std::string(name));
        return it == values_.end() ? std::nullopt : std::optional<double>(it->second);
    }
    bool setProperty(std::string_view name, double value) override {
        auto it = values_.find(std::string(name));
        if (it == values_.end()) {
            return false;
        }
        it->second = value;
        // Counts accepted writes, even those that leave the value unchanged.
        ++writes;
        return true;
    }
    // Throws std::out_of_range for an unknown name, so a misspelt property fails the test.
    double operator[](const std::string& name) const { return values_.at(name); }
    // Unlike setProperty, this adds missing names and leaves the write count alone.
    void set(const std::string& name, double value) { values_[name] = value; }

    int writes = 0;

private:
    std::map<std::string, double> values_;
};

}  // namespace pf::anim::test
