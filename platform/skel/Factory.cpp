#include "platform/skel/Factory.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/FrameClock.h"
#include "platform/skel/Armature.h"
#include "platform/skel/BundleReader.h"

namespace pf::skel {

Factory::Factory(pf::anim::FrameClock& clock) : clock_(clock) {}

Factory::~Factory() = default;

std::shared_ptr<Factory> Factory::create() {
    return std::make_shared<Factory>(pf::anim::FrameClock::main());
}

std::shared_ptr<Factory> Factory::create(pf::anim::FrameClock& clock) {
    return std::make_shared<Factory>(clock);
}

void Factory::setTextureScale(double scale) {
    if (scale > 0 && scale <= BundleReader::kMaxTextureScale && std::isfinite(scale)) textureScale_ = scale;
}

pf::core::Status Factory::parse(std::span<const uint8_t> bytes) {
    pf::core::Status status;
    if (disposed_) {
        status = pf::core::Status::failure("the factory is disposed");
    } else {
        auto bundle = BundleReader::read(bytes, textureScale_);
        if (bundle.ok()) {
            for (auto& s : bundle->skeletons) skeletons_.push_back(std::move(s));
            for (auto& a : bundle->atlases) atlases_.push_back(std::move(a));
            parsed_ = true;
        } else {
            status = pf::core::Status::failure(bundle.error());
        }
    }
    pending_ += clock_.delayCall([this, status] { onComplete.dispatch(status); }, 0);
    return status;
}

std::shared_ptr<SkeletonData> Factory::getSkeletonData(std::string_view name) const {
    for (const auto& s : skeletons_) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

std::vector<std::string> Factory::armatureNames() const {
    std::vector<std::string> names;
    for (const auto& s : skeletons_) {
        for (const auto& a : s->armatures()) names.push_back(a->name());
    }
    return names;
}

std::shared_ptr<ArmatureData> Factory::getArmatureData(std::string_view name) const {
    for (const auto& s : skeletons_) {
        if (auto a = s->getArmatureData(name)) return a;
    }
    return nullptr;
}

std::shared_ptr<TextureAtlas> Factory::getTextureAtlas(std::string_view name) const {
    for (const auto& a : atlases_) {
        if (a->name() == name) return a;
    }
    return nullptr;
}

std::shared_ptr<Armature> Factory::buildArmature(std::string_view name) const {
    if (disposed_) return nullptr;
    return Armature::build(getArmatureData(name));
}

void Factory::dispose() {
    if (disposed_) return;
    disposed_ = true;
    pending_.disconnectAll();
    for (auto& a : atlases_) a->dispose();
    atlases_.clear();
    skeletons_.clear();
    onComplete.removeAll();
}

}  // namespace pf::skel
