#pragma once

#include <memory>

#include "platform/core/Signal.h"
#include "platform/display/Touch.h"
#include "platform/ui/LayoutGroup.h"

namespace pf::ui {

// A container that scrolls its content vertically (kind "ScrollContainer"). Children added with
// addChild are its content, placed by its layout inside the view port (without a layout they keep
// their own positions and do not scroll) (the box within the
// paddings), shifted by the scroll position and clipped to the view port; raw children (skins,
// headers, pictures placed by the owner) are drawn and touched as they are.
//
// The user scrolls by dragging: once a press on the content has moved more than dragThreshold
// points vertically, the container takes the touch (the controls under it no longer treat its
// release as a tap), onScrollStart goes out, and onScrollEnd follows the release. No scroll bars are
// drawn; the display mode is kept for the styles that set it.
class ScrollContainer : public LayoutGroup {
public:
    ScrollContainer();
    static std::shared_ptr<ScrollContainer> create() { return std::make_shared<ScrollContainer>(); }
    std::string_view styleKind() const override { return "ScrollContainer"; }

    void setPadding(double value);
    double paddingTop() const { return padding_[0]; }
    double paddingRight() const { return padding_[1]; }
    double paddingBottom() const { return padding_[2]; }
    double paddingLeft() const { return padding_[3]; }
    void setPaddingTop(double v);
    void setPaddingRight(double v);
    void setPaddingBottom(double v);
    void setPaddingLeft(double v);

    ScrollPolicy verticalScrollPolicy = ScrollPolicy::Auto;
    ScrollBarDisplayMode scrollBarDisplayMode = ScrollBarDisplayMode::Float;
    double dragThreshold = 8;

    double verticalScrollPosition() const { return scrollY_; }
    // Clamped to 0..maxVerticalScrollPosition.
    void setVerticalScrollPosition(double value);
    double maxVerticalScrollPosition() const { return maxScrollY_; }
    // The box the content shows in, in the container's space.
    const display::Rectangle& viewPort() const { return viewPort_; }
    bool isScrolling() const { return dragging_; }

    pf::core::Signal<> onScrollStart;
    pf::core::Signal<> onScrollEnd;
    pf::core::Signal<> onScroll;

    bool claimsTouch(int touchId) const override { return dragging_ && touchId == touchId_; }
    std::shared_ptr<display::DisplayObject> hitTest(display::Point local) override;
    void render(display::Painter& painter) override;

protected:
    void draw() override;
    // Space the frame takes above and below the view port (a panel's header and footer), laid out
    // by the subclass; called during draw with the final width.
    virtual double chromeTop(double width) {
        (void)width;
        return 0;
    }
    virtual double chromeBottom(double width) {
        (void)width;
        return 0;
    }
    // The width the chrome needs (a header's measured width).
    virtual double chromeWidth() { return 0; }
    // Places the chrome once the final size is known.
    virtual void placeChrome() {}
    // Lays the content out and sizes the container; subclasses add their chrome around.
    void layoutScroller();

private:
    void onTouch(const display::TouchEvent& event);
    bool canScroll() const;

    double padding_[4] = {0, 0, 0, 0};
    double scrollY_ = 0;
    double maxScrollY_ = 0;
    display::Rectangle viewPort_;
    bool pressed_ = false;
    bool dragging_ = false;
    int touchId_ = -1;
    double startY_ = 0;
    double startScroll_ = 0;
};

}  // namespace pf::ui
