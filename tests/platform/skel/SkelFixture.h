/*
 * Reads one skeleton bundle on first use, shares the bytes between tests by reference, and parses
 * them into a fresh factory and clock for each test before it builds armatures by name.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Factory.h"

namespace pf::skel::test {

// The generated test bundle (content/tests/skeltest.json), read once.
inline const std::vector<uint8_t>& testBundle() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream f(VELLORAN_SKEL_TEST_BUNDLE, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// A factory over the test bundle on a frame clock of its own.
class SkelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // An unopened file gives an empty vector, not an error, so the check comes before the
        // parse.
        ASSERT_FALSE(testBundle().empty()) << "missing " << VELLORAN_SKEL_TEST_BUNDLE;
        factory = Factory::create(clock);
        const auto status = factory->parse(testBundle());
        ASSERT_TRUE(status.ok()) << status.error();
    }

    std::shared_ptr<Armature> build(std::string_view name) {
        auto a = factory->buildArmature(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // Declared before the factory, so it is destroyed after the factory created on it.
    pf::anim::FrameClock clock;
    std::shared_ptr<Factory> factory;
};

}  // namespace pf::skel::test
