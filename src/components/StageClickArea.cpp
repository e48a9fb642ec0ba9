/*
 * Sends one signal for a touch ended anywhere on the stage or for a press on the optional button.
 * The two routes are separate: the area's touch listener skips touches that end on the button,
 * whose own trigger dispatches instead. activate() and deactivate() switch both together, and the
 * listener's connection doubles as the active state.
 */
#include "components/StageClickArea.h"

#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "platform/display/Quad.h"
#include "platform/display/Touch.h"
#include "theme/StyleNames.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"

namespace velloran {

StageClickArea::StageClickArea(pf::core::Signal<>& signal, bool showGoBackButton)
    : signal_(signal), area_(pf::display::Quad::create(1, 1)) {
    setName("stageClickArea");
    area_->setAlpha(0);
    area_->setName("stageClickAreaQuad");
    addChild(area_);
    if (showGoBackButton) {
        button_ = ThemedButton::create();
        button_->setName("goBackButton");
        button_->styleNameList().add(StyleNames::GO_BACK_BUTTON_STYLE);
        label_ = AlignableLabel::create("BOLD_30_WHITE");
        label_->setName("goBackLabel");
        label_->text("  GO\nBACK");
        button_->addLabel(label_);
        // This connection outlasts deactivate(); disabling the button is what silences it there.
        connections_ += button_->onTriggered.add([this] { signal_.dispatch(); });
        addChild(button_);
    }
    // After the button and label are made, as it places them too.
    resize();
    connections_ += SlotSignals::orientationChanged.add([this] { resize(); });
    activate();
}

StageClickArea::~StageClickArea() {
    touchListener_.disconnect();
    connections_.disconnectAll();
}

void StageClickArea::resize() {
    area_->setSize(SizeConfig::STAGE_WIDTH, SizeConfig::STAGE_HEIGHT);
    if (button_) {
        const double scale = SizeConfig::UI_SCALE_FACTOR;
        const double height = BUTTON_HEIGHT * scale;
        button_->setSize(BUTTON_WIDTH * scale, height);
        button_->setPosition(0, SizeConfig::STAGE_HEIGHT - height);
        // The label's lower edge sits 24 units above the button's. At scale 2 the button is 242
        // high, so a label 60 high goes to y = 242 - 60 - 48 = 134.
        label_->setPosition(13 * scale, height - label_->height() - 24 * scale);
    }
}

void StageClickArea::activate() {
    if (button_) {
        button_->setIsEnabled(true);
    }
    // A second listener would send the signal twice for one touch.
    if (touchListener_.connected()) {
        return;
    }
    touchListener_ = addEventListener(pf::display::events::kTouch, [this](pf::core::Event& event) {
        const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
        const pf::display::Touch* ended = touches.getTouch(this, pf::display::TouchPhase::Ended);
        if (ended == nullptr || onButton(ended->target().get())) {
            return;
        }
        signal_.dispatch();
    });
}

void StageClickArea::deactivate() {
    if (button_) {
        button_->setIsEnabled(false);
    }
    touchListener_.disconnect();
}

bool StageClickArea::onButton(const pf::display::DisplayObject* target) const {
    // The target may be a child of the button, such as its label, so the parents are searched as
    // well. Without a button the loop doesn't start and the answer is false.
    for (const pf::display::DisplayObject* at = target; button_ && at != nullptr; at = at->parent()) {
        if (at == button_.get()) {
            return true;
        }
    }
    return false;
}

}  // namespace velloran
