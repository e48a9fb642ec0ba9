/*
 * Checks how a locale name is reduced to a language code and what a capabilities probe reports,
 * first without a stage and then through a Runtime that was given a stage size.
 */
#include "platform/runtime/Capabilities.h"

#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"

namespace pf::runtime {
namespace {

TEST(CapabilitiesTest, LanguageComesFromTheLocaleName) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The language ends at the underscore or dot, so pt_BR gives pt. C, POSIX and an empty name
    // hold no language and give en.
    for (const Case& c : {Case{"de_DE.UTF-8", "de"}, Case{"fr", "fr"}, Case{"pt_BR", "pt"}, Case{"C", "en"},
                          Case{"C.UTF-8", "en"}, Case{"POSIX", "en"}, Case{"", "en"}, Case{"EN_us", "en"}}) {
        EXPECT_EQ(languageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(CapabilitiesTest, ProbeDescribesThisMachineWithDefaultStage) {
    const Capabilities caps = Capabilities::probe();
    EXPECT_FALSE(caps.os.empty());
    EXPECT_FALSE(caps.manufacturer.empty());
    EXPECT_FALSE(caps.cpuArchitecture.empty());
    EXPECT_EQ(caps.screenResolutionX, 1024);
    EXPECT_EQ(caps.screenResolutionY, 768);
    EXPECT_GT(caps.screenDPI, 0);
    EXPECT_NE(caps.supports32BitProcesses, caps.supports64BitProcesses);
}

TEST(CapabilitiesTest, AttachedStageSetsTheScreenSize) {
    Runtime runtime;
    // The window may be null here, because the reported size comes from the two numbers.
    runtime.attachWindow(nullptr, 800, 600);
    EXPECT_EQ(runtime.capabilities().screenResolutionX, 800);
    EXPECT_EQ(runtime.capabilities().screenResolutionY, 600);
}

}  // namespace
}  // namespace pf::runtime
