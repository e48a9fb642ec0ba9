/*
 * Shows the debug log on the display list. attach puts the sprite into the container, build fills
 * the sprite with the text view and its button, and append adds text and scrolls to the end. The
 * scrolling is a tween on the main frame clock that works through ScrollPosition, an adapter made
 * in build along with the text view. Text appended before build is dropped.
 */
#include "common/DebugConsoleView.h"

#include <optional>
#include <string_view>

#include "common/SizeConfig.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/PropertyTarget.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollText.h"

namespace velloran {

namespace {

constexpr double kButtonAlpha = 0.5;
constexpr double kBackgroundAlpha = 0.8;
constexpr double kTop = 30;
constexpr double kScrollSeconds = 0.2;
constexpr std::string_view kScrollProperty = "verticalScrollPosition";

}  // namespace

// The text view's scroll position as a tweenable property.
class DebugConsoleView::ScrollPosition : public pf::core::PropertyTarget {
public:
    explicit ScrollPosition(std::weak_ptr<pf::ui::ScrollText> view) : view_(std::move(view)) {}

    std::optional<double> getProperty(std::string_view name) const override {
        // The view is held weakly, so a tween step that comes after the view has gone reads no
        // value, and a write returns false, instead of touching a destroyed object.
        const auto view = view_.lock();
        if (!view || name != kScrollProperty) {
            return std::nullopt;
        }
        return view->verticalScrollPosition();
    }

    bool setProperty(std::string_view name, double value) override {
        const auto view = view_.lock();
        if (!view || name != kScrollProperty) {
            return false;
        }
        view->setVerticalScrollPosition(value);
        return true;
    }

private:
    std::weak_ptr<pf::ui::ScrollText> view_;
};

DebugConsoleView::DebugConsoleView(const std::shared_ptr<pf::display::DisplayObjectContainer>& container)
    : container_(container), sprite_(pf::display::Sprite::create()) {
    sprite_->setName("DebugConsole");
}

DebugConsoleView::~DebugConsoleView() {
    // Null when build() never ran; otherwise a scroll still under way is taken off the clock,
    // which outlives this object.
    if (scrollPosition_) {
        pf::anim::FrameClock::main().removeTweens(scrollPosition_.get());
    }
}

void DebugConsoleView::attach() {
    // When the container has gone the sprite simply stays off the display list; build() and
    // append() work on it all the same.
    if (const auto container = container_.lock()) {
        container->addChild(sprite_);
    }
}

void DebugConsoleView::build(const std::string& text) {
    // A second call keeps the existing view and button and ignores its text.
    if (textView_) {
        return;
    }
    textView_ = pf::ui::ScrollText::create();
    textView_->setName(kTextName);
    textView_->setSize(SizeConfig::getLongSide() * 2.0 / 3.0, SizeConfig::getShortSide() * 4.0 / 5.0);
    textView_->setY(kTop);
    auto background = pf::display::Quad::create(1, 1, 0x000000);
    background->setAlpha(kBackgroundAlpha);
    textView_->setBackgroundSkin(background);
    textView_->setText(text);
    textView_->setVisible(false);
    scrollPosition_ = std::make_shared<ScrollPosition>(textView_);

    button_ = pf::ui::Button::create();
    button_->setName(kButtonName);
    button_->setLabel("SHOW DEBUG");
    button_->setAlpha(kButtonAlpha);
    // The handler holds the view weakly, so that the button's signal does not keep the text view
    // alive.
    std::weak_ptr<pf::ui::ScrollText> view = textView_;
    connections_ += button_->onTriggered.add([view] {
        if (const auto shown = view.lock()) {
            shown->setVisible(!shown->visible());
        }
    });

    // The button stays on top, so that it can hide the view again.
    sprite_->addChild(textView_);
    sprite_->addChild(button_);
}

void DebugConsoleView::append(const std::string& text) {
    if (!textView_) {
        return;
    }
    textView_->setText(textView_->text() + text);
    // Validated before maxVerticalScrollPosition() is read below, so that the end of the scroll is
    // worked out with the new text in place.
    textView_->validate();
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    // Lines can arrive faster than the 0.2 seconds a scroll takes. Without this, an older tween
    // towards the former end would drive the same position as the new one.
    clock.removeTweens(scrollPosition_.get());
    clock.tween(scrollPosition_, kScrollSeconds,
                {.properties = {{std::string(kScrollProperty), textView_->maxVerticalScrollPosition()}}});
}

}  // namespace velloran
