#include "asset/GameSymbol.h"

#include "platform/skel/Armature.h"
#include "platform/skel/WorldClock.h"

namespace velloran {

GameSymbol::GameSymbol(const std::shared_ptr<pf::skel::Factory>& factory, const std::string& symbolName,
                       std::shared_ptr<pf::display::DisplayObjectContainer> container)
    : Asset(factory, symbolName, std::move(container)) {}

void GameSymbol::add(double x, double y, const std::string& initialState) {
    Asset::add(x, y, initialState);
    if (armature_) {
        pf::skel::WorldClock::main().add(armature_);
        play(initialState);
    }
}

void GameSymbol::remove() {
    if (armature_) {
        pf::skel::WorldClock::main().remove(armature_.get());
        armature_->animation().stop();
    }
    Asset::remove();
}

void GameSymbol::destroy() {
    remove();
    Asset::destroy();
}

void GameSymbol::play(const std::string& state, int playTimes) {
    if (armature_ && armature_->animation().hasAnimation(state)) {
        armature_->animation().play(state, playTimes);
    }
}

}  // namespace velloran
