/*
 * Implements placement, measuring, masking, hit testing and event dispatch for display objects.
 * Placement exists as components and as a matrix, and one is derived from the other only on
 * demand: component setters mark the matrix dirty, while setTransformationMatrix marks scale and
 * rotation stale. Bounds and coordinate conversions go through transformationMatrix() and follow
 * the parent pointers when they need another space. Use of a mask is counted on the mask object,
 * so code that changes mask_ has to keep maskUsers_ in step.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "platform/display/Canvas.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayEvent.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace pf::display {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The mask may outlive this object; without the decrement isMask() would stay true and
    // containers would go on leaving it undrawn.
    if (mask_) --mask_->maskUsers_;
}

void DisplayObject::setX(double value) {
    beginComponentChange();
    x_ = value;
}

void DisplayObject::setY(double value) {
    beginComponentChange();
    y_ = value;
}

void DisplayObject::setPosition(double x, double y) {
    beginComponentChange();
    x_ = x;
    y_ = y;
}

void DisplayObject::setScaleX(double value) {
    // Must come before the assignment: if the components are stale, it reads them back from the
    // matrix and would overwrite the new scale.
    beginComponentChange();
    scaleX_ = value;
}

void DisplayObject::setScaleY(double value) {
    beginComponentChange();
    scaleY_ = value;
}

void DisplayObject::setScale(double value) {
    beginComponentChange();
    scaleX_ = value;
    scaleY_ = value;
}

void DisplayObject::setRotation(double radians) {
    beginComponentChange();
    constexpr double pi = std::numbers::pi;
    // fmod leaves a value between -2 pi and 2 pi with the sign of the input, so one turn added or
    // taken off is enough: 3 pi / 2 becomes -pi / 2.
    double r = std::fmod(radians, 2 * pi);
    if (r > pi) r -= 2 * pi;
    if (r < -pi) r += 2 * pi;
    rotation_ = r;
}

void DisplayObject::setPivotX(double value) {
    beginComponentChange();
    pivotX_ = value;
}

void DisplayObject::setPivotY(double value) {
    beginComponentChange();
    pivotY_ = value;
}

void DisplayObject::setTransformationMatrix(const Matrix& m) {
    // Without skew the second column is the first turned a quarter and scaled by det / |first|.
    const double lengthSquared = m.a * m.a + m.b * m.b;
    double c = 0;
    double d = 0;
    if (lengthSquared > 0) {
        // k is the determinant over the squared length of the first column. With a = 2, b = 0, c =
        // 1, d = 3 it is 6 / 4 = 1.5, which gives c = 0 and d = 3: the skew is gone and the area
        // scale of 6 stays.
        const double k = (m.a * m.d - m.b * m.c) / lengthSquared;
        c = -m.b * k;
        d = m.a * k;
    } else {
        // A first column of zero length has no direction to turn, so the second is laid along y
        // with its length kept.
        d = std::hypot(m.c, m.d);
    }
    x_ = m.tx;
    y_ = m.ty;
    // Stored with the pivot already subtracted, so that it equals what transformationMatrix()
    // would build from the same components.
    matrix_ = {m.a, m.b, c, d, m.tx - pivotX_ * m.a - pivotY_ * c, m.ty - pivotX_ * m.b - pivotY_ * d};
    matrixDirty_ = false;
    componentsStale_ = true;
}

void DisplayObject::decomposeMatrix() const {
    componentsStale_ = false;
    const Matrix& m = matrix_;
    // A length is never negative, so mirroring ends up in scaleY through the sign of the
    // determinant. An object scaled by (-1, 1) reads back as scaleX 1, rotation pi and scaleY -1,
    // which is the same matrix.
    scaleX_ = std::hypot(m.a, m.b);
    if (scaleX_ > 0) {
        rotation_ = std::atan2(m.b, m.a);
        scaleY_ = (m.a * m.d - m.b * m.c) / scaleX_;
    } else {
        rotation_ = 0;
        scaleY_ = m.d;
    }
}

void DisplayObject::setAlpha(double value) {
    alpha_ = value < 0 ? 0 : (value > 1 ? 1 : value);
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (matrixDirty_) {
        // Stale components have to be read from the old matrix before it is overwritten below.
        syncComponents();
        matrixDirty_ = false;
        double a = scaleX_;
        double b = 0;
        double c = 0;
        double d = scaleY_;
        // Without rotation the sine and cosine are skipped and b and c stay exactly 0.
        if (rotation_ != 0) {
            const double cs = std::cos(rotation_);
            const double sn = std::sin(rotation_);
            a = cs * scaleX_;
            b = sn * scaleX_;
            c = -sn * scaleY_;
            d = cs * scaleY_;
        }
        // The pivot lands on (x, y) of the parent's space.
        matrix_ = {a, b, c, d, x_ - pivotX_ * a - pivotY_ * c, y_ - pivotX_ * b - pivotY_ * d};
    }
    return matrix_;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix::identity();
    // The common case of the parent's space needs neither the walk to the root nor an inversion.
    if (targetSpace != nullptr && targetSpace == parent_) return transformationMatrix();
    Matrix toGlobal = transformationMatrix();
    for (const DisplayObject* o = parent_; o != nullptr; o = o->parent_) {
        // then() applies the right-hand matrix second, so the product grows outward from this
        // object to the root.
        toGlobal = toGlobal.then(o->transformationMatrix());
    }
    if (targetSpace == nullptr) return toGlobal;
    // Goes through the root's space and back down into the target's, which is meaningful only when
    // both objects share a root.
    return toGlobal.then(targetSpace->getTransformationMatrix(nullptr).inverted());
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

Rectangle DisplayObject::localBounds() const {
    return {};
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds(localBounds());
}

Rectangle DisplayObject::bounds() const {
    // Without a parent this asks for the root's space, which still includes the object's own
    // matrix, so width() and height() follow the scale off the display list too.
    return getBounds(parent_);
}

double DisplayObject::width() const {
    return bounds().width;
}

double DisplayObject::height() const {
    return bounds().height;
}

void DisplayObject::setWidth(double value) {
    double actual = 0;
    const double scaleX = this->scaleX();
    // Dividing by a scale this close to 0 would not recover the unscaled width, so it is measured
    // at scale 1 instead.
    const bool scaleUnusable = std::isnan(scaleX) || std::abs(scaleX) < 1e-8;
    if (scaleUnusable) {
        setScaleX(1.0);
        actual = width();
    } else {
        // The width at scale 1, for an unrotated object: 50 wide at scaleX 0.5 gives 100, so
        // setWidth(200) sets scaleX to 2. The absolute value means that a mirrored object comes
        // out with a positive scale.
        actual = std::abs(width() / scaleX);
    }
    // An object without any width cannot be stretched to one, so its scale is left alone.
    if (actual != 0) setScaleX(value / actual);
}

void DisplayObject::setHeight(double value) {
    double actual = 0;
    const double scaleY = this->scaleY();
    const bool scaleUnusable = std::isnan(scaleY) || std::abs(scaleY) < 1e-8;
    if (scaleUnusable) {
        setScaleY(1.0);
        actual = height();
    } else {
        actual = std::abs(height() / scaleY);
    }
    if (actual != 0) setScaleY(value / actual);
}

bool DisplayObject::hitTestMask(Point local) const {
    if (!mask_) return true;
    Point inMask;
    if (mask_->parent_ != nullptr) {
        // A mask inside the tree has its own place there, so the point travels through the common
        // root.
        inMask = getTransformationMatrix(mask_.get()).transform(local);
    } else {
        // A mask without a parent treats this object's space as its parent space, so undoing its
        // own matrix is enough.
        inMask = mask_->transformationMatrix().inverted().transform(local);
    }
    return mask_->covers(inMask);
}

bool DisplayObject::covers(Point local) const {
    return localBounds().contains(local);
}

std::shared_ptr<DisplayObject> DisplayObject::hitTest(Point local) {
    if (!visible_ || !touchable_) return nullptr;
    if (!hitTestMask(local)) return nullptr;
    if (!covers(local)) return nullptr;
    // Gives null also for an object that no shared_ptr owns.
    return weak_from_this().lock();
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() const {
    return const_cast<DisplayObject*>(root())->asStage();
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_ != nullptr) {
        // If the parent held the last reference, this object is destroyed by the end of this
        // statement, so nothing after it may touch a member.
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    removeEventListeners();
    // The filter itself is disposed, so other objects sharing it lose its effect as well. The same
    // goes for the mask below.
    if (filter_) filter_->dispose();
    filter_.reset();
    if (mask_) {
        --mask_->maskUsers_;
        // Moved out first, so that this object no longer refers to the mask while the mask's
        // dispose() runs.
        std::shared_ptr<DisplayObject> mask = std::move(mask_);
        mask_.reset();
        mask->dispose();
    }
    disposed_ = true;
}

void DisplayObject::setFilter(std::shared_ptr<ColorMatrixFilter> filter) {
    filter_ = std::move(filter);
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask == mask_) return;
    // A count rather than a flag, because several objects may share one mask; it counts as a mask
    // until the last of them lets go.
    if (mask_) --mask_->maskUsers_;
    mask_ = std::move(mask);
    if (mask_) ++mask_->maskUsers_;
}

void DisplayObject::setCircleMask(double centerX, double centerY, double radius) {
    auto circle = std::make_shared<Canvas>();
    circle->drawCircle(centerX, centerY, radius);
    setMask(std::move(circle));
}

void DisplayObject::dispatchDisplayEvent(DisplayEvent& event) {
    event.source = this;
    if (!event.bubbles) {
        event.current = this;
        dispatchEvent(event);
        return;
    }
    // The path is fixed before any listener runs, and each object on it is kept alive while the event
    // travels, so listeners may take objects out of the tree.
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<DisplayObject>> keepAlive;
    for (DisplayObject* o = this; o != nullptr; o = o->parent_) {
        path.push_back(o);
        // Objects not owned by a shared_ptr are on the path but cannot be held here; they have to
        // outlive the dispatch by other means.
        if (auto held = o->weak_from_this().lock()) keepAlive.push_back(std::move(held));
    }
    for (DisplayObject* o : path) {
        // Tested between objects, so an event stopped at one of them does not reach its parent.
        if (event.propagationStopped()) break;
        event.current = o;
        if (o->hasEventListener(event.type)) o->dispatchEvent(event);
    }
}

std::optional<double> DisplayObject::getProperty(std::string_view name) const {
    if (name == "x") return x_;
    if (name == "y") return y_;
    if (name == "scaleX") return scaleX();
    if (name == "scaleY") return scaleY();
    if (name == "scale") return scaleX();
    if (name == "rotation") return rotation();
    if (name == "alpha") return alpha_;
    // Width and height go through the virtual accessors here and in setProperty, so subclasses
    // that size themselves differently are honoured.
    if (name == "width") return width();
    if (name == "height") return height();
    if (name == "pivotX") return pivotX_;
    if (name == "pivotY") return pivotY_;
    return std::nullopt;
}

bool DisplayObject::setProperty(std::string_view name, double value) {
    if (name == "x") {
        setX(value);
    } else if (name == "y") {
        setY(value);
    } else if (name == "scaleX") {
        setScaleX(value);
    } else if (name == "scaleY") {
        setScaleY(value);
    } else if (name == "scale") {
        setScale(value);
    } else if (name == "rotation") {
        setRotation(value);
    } else if (name == "alpha") {
        setAlpha(value);
    } else if (name == "width") {
        setWidth(value);
    } else if (name == "height") {
        setHeight(value);
    } else if (name == "pivotX") {
        setPivotX(value);
    } else if (name == "pivotY") {
        setPivotY(value);
    } else {
        // An unknown name changes nothing and is reported to the caller.
        return false;
    }
    return true;
}

void DisplayObject::render(Painter&) {}

}  // namespace pf::display
