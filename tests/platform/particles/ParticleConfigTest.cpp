/*
 * Checks how a particle configuration is read from XML and how its emission rate is derived. One
 * sample document feeds two tests: the first parses its text as it stands, the second loads it
 * with pugixml, edits some attributes and reads the result from the tree. Short documents then pin
 * down defaults, accepted spellings and refusals. Reading returns a result that holds either a
 * configuration or an error, so the tests assert ok() before they look inside.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <pugixml.hpp>

#include "platform/particles/ParticleConfig.h"

namespace pf::particles {
namespace {

// A configuration as the designer writes it, every parameter with a distinct value.
constexpr const char* kDesignerFile = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="coin.png"/>
  <sourcePosition x="160.00" y="240.00"/>
  <sourcePositionVariance x="12.5" y="7"/>
  <speed value="150.00"/>
  <speedVariance value="90.00"/>
  <particleLifeSpan value="2.5"/>
  <particleLifespanVariance value="0.25"/>
  <angle value="270.0"/>
  <angleVariance value="15"/>
  <gravity x="3" y="400.5"/>
  <radialAcceleration value="-20"/>
  <tangentialAcceleration value="30"/>
  <radialAccelVariance value="4"/>
  <tangentialAccelVariance value="6"/>
  <startColor red="1.00" green="0.50" blue="0.25" alpha="0.75"/>
  <startColorVariance red="0.1" green="0.2" blue="0.3" alpha="0.4"/>
  <finishColor red="0.2" green="0.4" blue="0.6" alpha="0"/>
  <finishColorVariance red="0.01" green="0.02" blue="0.03" alpha="0.04"/>
  <maxParticles value="500"/>
  <startParticleSize value="70.00"/>
  <startParticleSizeVariance value="49.5"/>
  <finishParticleSize value="10.00"/>
  <FinishParticleSizeVariance value="5"/>
  <duration value="-1.00"/>
  <emitterType value="1"/>
  <maxRadius value="100"/>
  <maxRadiusVariance value="11"/>
  <minRadius value="2"/>
  <minRadiusVariance value="1"/>
  <rotatePerSecond value="45"/>
  <rotatePerSecondVariance value="9"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
  <rotationStart value="10"/>
  <rotationStartVariance value="20"/>
  <rotationEnd value="360"/>
  <rotationEndVariance value="40"/>
</particleEmitterConfig>)";

// Pairs a getter with the number it should return, so that one loop can compare a long list of
// parameters. The name follows the XML element, not the member: finishColor in the document is
// endColor in the configuration.
struct Field {
    const char* name;
    // A function can reach into a nested colour, as in startColor.red, which a plain pointer to
    // member could not.
    std::function<double(const ParticleConfig&)> get;
    double expected;
};

TEST(ParticleConfigTest, ReadsEveryParameterOfADesignerFile) {
    const auto config = ParticleConfig::parse(kDesignerFile);
    // This has to be fatal, because the next statement dereferences the result and a failed one
    // holds no configuration.
    ASSERT_TRUE(config.ok()) << config.error();
    const ParticleConfig& c = *config;
    // The enum and the integer parameters are compared here by themselves, since the getters in
    // the table return double. The document's emitterType 1 selects the radial emitter.
    EXPECT_EQ(c.emitterType, EmitterType::Radial);
    EXPECT_EQ(c.maxParticles, 500);
    EXPECT_EQ(c.blendFuncSource, 770);
    EXPECT_EQ(c.blendFuncDestination, 1);

    // The spelling in the XML is uneven and must be matched as it is: particleLifeSpan has a
    // capital S but particleLifespanVariance does not, and FinishParticleSizeVariance begins with
    // a capital. Of the colours, some channels are sampled, chosen so that red, green, blue and
    // alpha are each read at least once.
    const Field fields[] = {
        {"sourcePosition x", [](auto& x) { return x.sourcePositionX; }, 160},
        {"sourcePosition y", [](auto& x) { return x.sourcePositionY; }, 240},
        {"sourcePositionVariance x", [](auto& x) { return x.sourcePositionVarianceX; }, 12.5},
        {"sourcePositionVariance y", [](auto& x) { return x.sourcePositionVarianceY; }, 7},
        {"speed", [](auto& x) { return x.speed; }, 150},
        {"speedVariance", [](auto& x) { return x.speedVariance; }, 90},
        {"particleLifeSpan", [](auto& x) { return x.lifespan; }, 2.5},
        {"particleLifespanVariance", [](auto& x) { return x.lifespanVariance; }, 0.25},
        {"angle", [](auto& x) { return x.emitAngle; }, 270},
        {"angleVariance", [](auto& x) { return x.emitAngleVariance; }, 15},
        {"gravity x", [](auto& x) { return x.gravityX; }, 3},
        {"gravity y", [](auto& x) { return x.gravityY; }, 400.5},
        {"radialAcceleration", [](auto& x) { return x.radialAcceleration; }, -20},
        {"tangentialAcceleration", [](auto& x) { return x.tangentialAcceleration; }, 30},
        {"radialAccelVariance", [](auto& x) { return x.radialAccelerationVariance; }, 4},
        {"tangentialAccelVariance", [](auto& x) { return x.tangentialAccelerationVariance; }, 6},
        {"startColor red", [](auto& x) { return x.startColor.red; }, 1},
        {"startColor blue", [](auto& x) { return x.startColor.blue; }, 0.25},
        {"startColor alpha", [](auto& x) { return x.startColor.alpha; }, 0.75},
        {"startColorVariance green", [](auto& x) { return x.startColorVariance.green; }, 0.2},
        {"finishColor green", [](auto& x) { return x.endColor.green; }, 0.4},
        {"finishColor alpha", [](auto& x) { return x.endColor.alpha; }, 0},
        {"finishColorVariance alpha", [](auto& x) { return x.endColorVariance.alpha; }, 0.04},
        {"startParticleSize", [](auto& x) { return x.startSize; }, 70},
        {"startParticleSizeVariance", [](auto& x) { return x.startSizeVariance; }, 49.5},
        {"finishParticleSize", [](auto& x) { return x.endSize; }, 10},
        {"FinishParticleSizeVariance", [](auto& x) { return x.endSizeVariance; }, 5},
        {"duration", [](auto& x) { return x.duration; }, -1},
        {"maxRadius", [](auto& x) { return x.maxRadius; }, 100},
        {"maxRadiusVariance", [](auto& x) { return x.maxRadiusVariance; }, 11},
        {"minRadius", [](auto& x) { return x.minRadius; }, 2},
        {"minRadiusVariance", [](auto& x) { return x.minRadiusVariance; }, 1},
        {"rotatePerSecond", [](auto& x) { return x.rotatePerSecond; }, 45},
        {"rotatePerSecondVariance", [](auto& x) { return x.rotatePerSecondVariance; }, 9},
        {"rotationStart", [](auto& x) { return x.startRotation; }, 10},
        {"rotationStartVariance", [](auto& x) { return x.startRotationVariance; }, 20},
        {"rotationEnd", [](auto& x) { return x.endRotation; }, 360},
        {"rotationEndVariance", [](auto& x) { return x.endRotationVariance; }, 40},
    };
    // A failing comparison does not stop the loop, so one run reports all the parameters that
    // differ.
    for (const auto& f : fields) EXPECT_DOUBLE_EQ(f.get(c), f.expected) << f.name;
    // The rate is capacity over lifespan: 500 particles / 2.5 s gives 200 a second.
    EXPECT_DOUBLE_EQ(c.emissionRate(), 200);
}

TEST(ParticleConfigTest, ReadsAnEditedDocument) {
    // The app scales sizes and gravity to the screen in the document before building from it.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kDesignerFile));
    auto root = doc.child("particleEmitterConfig");
    // pugixml stores the number as text in the attribute, so the reader has to parse what the
    // library wrote, not what the designer typed.
    root.child("startParticleSize").attribute("value").set_value(140.0);
    root.child("gravity").attribute("y").set_value(801.0);
    // The sample says 1, so the Gravity result below can come only from this edit.
    root.child("emitterType").attribute("value").set_value(0);

    // fromXml accepts the document, where the configuration element is a child, as well as that
    // element itself; both must lead to the same values.
    const auto fromDoc = ParticleConfig::fromXml(doc);
    const auto fromRoot = ParticleConfig::fromXml(root);
    // The loop goes over pointers to the two results, so the first * below reaches the result and
    // the arrow after it the configuration.
    for (const auto* config : {&fromDoc, &fromRoot}) {
        ASSERT_TRUE(config->ok()) << config->error();
        EXPECT_DOUBLE_EQ((*config)->startSize, 140);
        EXPECT_DOUBLE_EQ((*config)->gravityY, 801);
        // Only y was edited; its neighbour in the same element keeps the value from the sample.
        EXPECT_DOUBLE_EQ((*config)->gravityX, 3);
        EXPECT_EQ((*config)->emitterType, EmitterType::Gravity);
    }
}

TEST(ParticleConfigTest, MissingParametersKeepTheirDefaultsAndAlternateSpellingsAreRead) {
    // The lifespan and the final size variance are spelled here with a small s and a small f,
    // unlike in the sample above, and both forms must fill the same members.
    const auto config = ParticleConfig::parse(R"(<particleEmitterConfig>
        <maxParticles value="10"/>
        <particleLifespan value="2"/>
        <finishParticleSizeVariance value="3"/>
      </particleEmitterConfig>)");
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_EQ(config->emitterType, EmitterType::Gravity);
    EXPECT_DOUBLE_EQ(config->lifespan, 2);
    EXPECT_DOUBLE_EQ(config->endSizeVariance, 3);
    // From here on the values are absent from the document: speed falls back to 0, the duration to
    // -1, and the start colour is fully opaque.
    EXPECT_DOUBLE_EQ(config->speed, 0);
    EXPECT_DOUBLE_EQ(config->duration, -1);
    EXPECT_DOUBLE_EQ(config->startColor.alpha, 1);
    EXPECT_EQ(config->blendFuncDestination, 771);
    // 10 particles / 2 s, so the rate also works with the alternate spelling of the lifespan.
    EXPECT_DOUBLE_EQ(config->emissionRate(), 5);
}

TEST(ParticleConfigTest, RefusesWhatIsNotAConfiguration) {
    struct Case {
        const char* xml;
        const char* errorPart;
    };
    // A number must fill its whole attribute, so "12px" is refused instead of being read as 12,
    // and "nan" is refused although C's number parsing would take it. A bad value names its
    // element in the error, while text that is no configuration at all gets the general message.
    const Case cases[] = {
        {"<particleEmitterConfig><speed value=\"fast\"/></particleEmitterConfig>", "speed"},
        {"<particleEmitterConfig><gravity x=\"1\" y=\"\"/></particleEmitterConfig>", "gravity"},
        {"<particleEmitterConfig><startColor red=\"1\" green=\"nan\"/></particleEmitterConfig>",
         "startColor"},
        {"<particleEmitterConfig><speed value=\"12px\"/></particleEmitterConfig>", "speed"},
        {"<particleEmitterConfig><speed value=", "particle configuration"},
        {"", "particle configuration"},
    };
    for (const auto& c : cases) {
        const auto config = ParticleConfig::parse(c.xml);
        // An accepted row ends the test here, before error() is asked of a result that has none.
        ASSERT_FALSE(config.ok()) << c.xml;
        EXPECT_NE(config.error().find(c.errorPart), std::string::npos) << config.error();
    }
}

TEST(ParticleConfigTest, EmissionRateIsZeroWithoutParticlesOrLife) {
    ParticleConfig c;
    c.maxParticles = 100;
    // No lifespan has been set yet, and the rate must be a plain 0, not the infinity of a division
    // by zero.
    EXPECT_EQ(c.emissionRate(), 0);
    c.lifespan = 4;
    // 100 / 4 s is 25 a second; taking the particles away again then brings the rate back to 0.
    EXPECT_DOUBLE_EQ(c.emissionRate(), 25);
    c.maxParticles = 0;
    EXPECT_EQ(c.emissionRate(), 0);
}

}  // namespace
}  // namespace pf::particles
