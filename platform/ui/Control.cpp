/*
 * Gathers changes as flags and settles them later in one pass. A setter stores its value and calls
 * invalidate(), which marks the control and tells the nearest control above; validate() then
 * initialises the control if needed and runs draw(), where saveMeasurements() fixes the actual
 * size. Styling runs once at initialisation and again on request or when the style names change,
 * guarded by applyingStyles_. The free functions at the end let layouts treat controls and plain
 * display objects alike.
 */
#include "platform/ui/Control.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/StyleNameTheme.h"
#include "platform/ui/StyleProvider.h"

namespace pf::ui {

namespace {
// A minimum above the maximum wins: 40 with limits 50 and 30 becomes 50. std::clamp needs its
// limits in order.
double clampSize(double value, double lo, double hi) {
    if (hi < lo) hi = lo;
    return std::clamp(value, lo, hi);
}
}  // namespace

Control::Control() {
    styleNames_.onChange.add([this] { styleNamesChanged(); });
}

Control::~Control() {
    connections_.disconnectAll();
}

void Control::setStyleName(const std::string& name) {
    // Restored afterwards, so that a call made from inside a style function does not lift the
    // guard of the pass still running.
    const bool wasApplying = applyingStyles_;
    applyingStyles_ = true;  // one restyle for the whole replacement, below
    styleNames_.clear();
    styleNames_.add(name);
    applyingStyles_ = wasApplying;
    styleNamesChanged();
}

const StyleProvider* Control::styleProvider() const {
    if (ownProvider_) return ownProvider_.get();
    StyleNameTheme* theme = StyleNameTheme::current();
    return theme != nullptr ? theme->findStyleProvider(styleKind()) : nullptr;
}

void Control::applyStyles() {
    if (!initialized_) {
        initializeNow();
        return;
    }
    // Stops a style function that changes the style names from starting the styling again.
    if (applyingStyles_) return;
    applyingStyles_ = true;
    if (const StyleProvider* provider = styleProvider()) provider->applyStyles(*this);
    applyingStyles_ = false;
    invalidate(Invalidation::All);
}

void Control::styleNamesChanged() {
    if (!initialized_ || applyingStyles_) return;
    applyStyles();
}

void Control::initializeNow() {
    if (initialized_ || disposed()) return;
    // Set before initialize(), so that a validate() made while the parts are built does not
    // initialise a second time.
    initialized_ = true;
    initialize();
    applyingStyles_ = true;
    if (const StyleProvider* provider = styleProvider()) provider->applyStyles(*this);
    applyingStyles_ = false;
    invalidate(Invalidation::All);
}

void Control::setIsEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    invalidate(Invalidation::State);
}

void Control::setIncludeInLayout(bool value) {
    if (includeInLayout_ == value) return;
    includeInLayout_ = value;
    // Only the layout above is affected; the control's own flags stay as they are.
    notifyAncestor();
}

void Control::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void Control::setMinWidth(double value) {
    if (minWidth_ == value) return;
    minWidth_ = value;
    invalidate(Invalidation::Size);
}
void Control::setMinHeight(double value) {
    if (minHeight_ == value) return;
    minHeight_ = value;
    invalidate(Invalidation::Size);
}
void Control::setMaxWidth(double value) {
    if (maxWidth_ == value) return;
    maxWidth_ = value;
    invalidate(Invalidation::Size);
}
void Control::setMaxHeight(double value) {
    if (maxHeight_ == value) return;
    maxHeight_ = value;
    invalidate(Invalidation::Size);
}

double Control::width() const {
    return actualWidth_ * std::abs(scaleX());
}
double Control::height() const {
    return actualHeight_ * std::abs(scaleY());
}

void Control::setWidth(double value) {
    // The explicit size is kept before scale: 100 at a scaleX of -2 is stored as 50. A zero scale
    // cannot be divided by, so the value is then kept as given.
    const double own = isSet(value) && scaleX() != 0 ? value / std::abs(scaleX()) : value;
    // NaN never equals itself, so unsetting a width that is already unset needs its own test.
    if (explicitWidth_ == own || (!isSet(explicitWidth_) && !isSet(own))) return;
    explicitWidth_ = own;
    invalidate(Invalidation::Size);
}

void Control::setHeight(double value) {
    const double own = isSet(value) && scaleY() != 0 ? value / std::abs(scaleY()) : value;
    if (explicitHeight_ == own || (!isSet(explicitHeight_) && !isSet(own))) return;
    explicitHeight_ = own;
    invalidate(Invalidation::Size);
}

void Control::validate() {
    if (disposed() || validating_) return;
    if (!initialized_) initializeNow();
    // A draw that invalidates the control again (a property set while committing) gets one more
    // pass; anything beyond that waits for the next validation.
    for (int pass = 0; pass < 2 && flags_ != Invalidation::None; ++pass) {
        // The flags move to drawing_, so isInvalid() still reports them during draw() while new
        // ones gather in flags_.
        drawing_ = flags_;
        flags_ = Invalidation::None;
        validating_ = true;
        draw();
        validating_ = false;
        drawing_ = Invalidation::None;
        ++validationCount_;
    }
}

void Control::invalidate(Invalidation flags) {
    const bool wasValid = flags_ == Invalidation::None;
    flags_ = flags_ | flags;
    // Only the step from valid to invalid goes up; later flags just join those waiting. During
    // validation nothing is sent, as the loop in validate() looks at the flags again.
    if (wasValid && !validating_) notifyAncestor();
}

bool Control::isInvalid(Invalidation flags) const {
    return any(flags_ | drawing_, flags);
}

void Control::notifyAncestor() {
    // The nearest control above, across plain containers. One that is validating now validates its
    // children anyway.
    for (display::DisplayObjectContainer* p = parent(); p != nullptr; p = p->parent()) {
        if (auto* control = dynamic_cast<Control*>(p)) {
            // That control's own invalidate() carries the notice further up, until it meets one
            // that is already invalid or validating.
            if (!control->validating_) control->invalidate(Invalidation::Children);
            return;
        }
    }
}

bool Control::saveMeasurements(double measuredWidth, double measuredHeight) {
    // Explicit sizes skip the limits: with a minimum of 40, a measured 30 gives 40 but an explicit
    // 30 stays 30.
    const double w = isSet(explicitWidth_) ? explicitWidth_ : clampSize(measuredWidth, minWidth_, maxWidth_);
    const double h =
        isSet(explicitHeight_) ? explicitHeight_ : clampSize(measuredHeight, minHeight_, maxHeight_);
    if (w == actualWidth_ && h == actualHeight_) return false;
    actualWidth_ = w;
    actualHeight_ = h;
    // Dispatched after both sizes are stored, so listeners read the new ones.
    onResize.dispatch();
    return true;
}

void Control::addRawChild(std::shared_ptr<display::DisplayObject> child) {
    addRawChildAt(std::move(child), numChildren());
}

void Control::addRawChildAt(std::shared_ptr<display::DisplayObject> child, int index) {
    if (!child) return;
    if (!isRawChild(child.get())) rawChildren_.push_back(child);
    if (child->parent() == this) {
        // A child already here is moved, not added, so its highest index is one lower: among 3
        // children it can go to 2, a new one to 3.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
    } else {
        addChildAt(std::move(child), std::min(index, numChildren()));
    }
}

void Control::removeRawChild(const display::DisplayObject* child, bool dispose) {
    std::erase_if(rawChildren_, [child](const auto& w) { return w.expired() || w.lock().get() == child; });
    removeChild(child, dispose);
}

bool Control::isRawChild(const display::DisplayObject* child) const {
    for (const auto& w : rawChildren_) {
        // A child that has since moved to another parent no longer counts, even while its entry is
        // still listed.
        if (auto held = w.lock(); held && held.get() == child) return child->parent() == this;
    }
    return false;
}

std::vector<display::DisplayObject*> Control::layoutChildren() const {
    std::vector<display::DisplayObject*> items;
    items.reserve(children().size());
    for (const auto& child : children()) {
        if (isRawChild(child.get())) continue;
        if (auto* control = dynamic_cast<Control*>(child.get()); control && !control->includeInLayout())
            continue;
        items.push_back(child.get());
    }
    return items;
}

display::Rectangle Control::localBounds() const {
    return {0, 0, actualWidth_, actualHeight_};
}

void Control::render(display::Painter& painter) {
    validate();
    DisplayObjectContainer::render(painter);
}

void Control::dispose() {
    connections_.disconnectAll();
    rawChildren_.clear();
    DisplayObjectContainer::dispose();
}

void Control::stageChanged() {
    DisplayObjectContainer::stageChanged();
    if (stage() != nullptr && !initialized_) initializeNow();
}

double itemWidth(const display::DisplayObject& item) {
    return item.width();
}
double itemHeight(const display::DisplayObject& item) {
    return item.height();
}

void validateItem(display::DisplayObject& item) {
    if (auto* control = dynamic_cast<Control*>(&item)) control->validate();
}

void setItemWidth(display::DisplayObject& item, double width) {
    item.setWidth(width);
}
void setItemHeight(display::DisplayObject& item, double height) {
    item.setHeight(height);
}

void placeItem(display::DisplayObject& item, double x, double y) {
    if (dynamic_cast<Control*>(&item) != nullptr) {
        // The position is where the pivot lands: for x 5, a pivotX of 10 at a scaleX of 2 gives
        // 25.
        item.setPosition(x + item.pivotX() * item.scaleX(), y + item.pivotY() * item.scaleY());
        return;
    }
    // Bounds may start away from the position: with the item at x 50 and its bounds from 40,
    // placing it at 0 sets x to 10.
    const display::Rectangle b = item.bounds();
    item.setPosition(x + (item.x() - b.x), y + (item.y() - b.y));
}

}  // namespace pf::ui
