#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/EventDispatcher.h"
#include "platform/core/PropertyTarget.h"
#include "platform/display/Geometry.h"
#include "platform/display/Matrix.h"
#include "platform/gfx/RenderTypes.h"

namespace pf::display {

class ColorMatrixFilter;
struct DisplayEvent;
class DisplayObjectContainer;
class Painter;
class Stage;

// How an object's pixels combine with what is under them; Auto takes the parent's.
enum class BlendMode { Auto, Normal, Add, Multiply, Screen, None };

// The base of everything in the display list: position, scale, rotation (radians) about a pivot,
// alpha, visibility, touchability, a name, one colour-matrix filter and an optional mask.
//
// Objects are held by std::shared_ptr; a container owns its children and a child knows its parent by
// a plain back pointer that removal clears. Coordinates are points; an object's space has its pivot
// at its position (x, y) in the parent's space.
//
// Properties are reachable by name for tweens: x, y, scaleX, scaleY, scale, rotation, alpha, width,
// height, pivotX, pivotY.
class DisplayObject : public pf::core::EventDispatcher,
                      public pf::core::PropertyTarget,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x() const { return x_; }
    void setX(double value);
    double y() const { return y_; }
    void setY(double value);
    void setPosition(double x, double y);
    double scaleX() const {
        syncComponents();
        return scaleX_;
    }
    void setScaleX(double value);
    double scaleY() const {
        syncComponents();
        return scaleY_;
    }
    void setScaleY(double value);
    // Reads scaleX; sets both.
    double scale() const { return scaleX(); }
    void setScale(double value);
    // Radians, kept within -pi..pi.
    double rotation() const {
        syncComponents();
        return rotation_;
    }
    void setRotation(double radians);
    double pivotX() const { return pivotX_; }
    void setPivotX(double value);
    double pivotY() const { return pivotY_; }
    void setPivotY(double value);
    // 0..1; an object of alpha 0 is not drawn but still takes touches.
    double alpha() const { return alpha_; }
    void setAlpha(double value);
    bool visible() const { return visible_; }
    void setVisible(bool value) { visible_ = value; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool value) { touchable_ = value; }
    const std::string& name() const { return name_; }
    void setName(std::string value) { name_ = std::move(value); }
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }

    // The size in the parent's space, own scale and rotation included. Setting it changes the scale
    // (objects with a size of their own, such as slice and tiled images, change that instead).
    virtual double width() const;
    virtual void setWidth(double value);
    virtual double height() const;
    virtual void setHeight(double value);

    // The bounding box in the space of `targetSpace` (null: the root's space, the stage's when on
    // stage). The object itself may be given, for its own bounds in its own space.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // getBounds(parent), or the own-space bounds when it has no parent.
    Rectangle bounds() const;

    // From this object's space to its parent's.
    const Matrix& transformationMatrix() const;
    // Places the object by a matrix (its space to the parent's) instead of by position, scale and
    // rotation, as a skeleton hands over its bones: (tx, ty) becomes the position, where the pivot
    // lands, and the rest the scale and rotation, read back from it only when asked. Skew, which
    // scale and rotation cannot express, is dropped. Setting any of them afterwards starts from
    // the values the matrix gave.
    void setTransformationMatrix(const Matrix& matrix);
    // From this object's space to that of `targetSpace` (null: the root's).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The object hit at a point of this object's space: null when it is invisible, untouchable or
    // the point misses it (or its mask). Containers return the topmost hit child.
    virtual std::shared_ptr<DisplayObject> hitTest(Point local);

    DisplayObjectContainer* parent() const { return parent_; }
    // The topmost ancestor (itself when it has no parent).
    DisplayObject* root();
    const DisplayObject* root() const;
    // The stage it is on, or null.
    Stage* stage() const;
    void removeFromParent(bool dispose = false);
    // Releases what it holds: event listeners, filter and mask (also disposed); containers dispose
    // their children too. It is not drawn afterwards.
    virtual void dispose();
    bool disposed() const { return disposed_; }

    const std::shared_ptr<ColorMatrixFilter>& filter() const { return filter_; }
    void setFilter(std::shared_ptr<ColorMatrixFilter> filter);
    // The mask: only where it is drawn is this object drawn and touched. An object without a parent
    // is placed in this object's space; one in the display list keeps its own place there and is not
    // drawn itself while it masks.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    // Sets as mask a filled circle of the given centre and radius in this object's space.
    void setCircleMask(double centerX, double centerY, double radius);
    bool isMask() const { return maskUsers_ > 0; }

    // Dispatches at this object and, when the event bubbles, at each ancestor until stopped.
    void dispatchDisplayEvent(DisplayEvent& event);

    std::optional<double> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

    // Draws with the painter's state already set to this object's (transform, alpha, blend, filter).
    virtual void render(Painter& painter);
    // Own-space bounds; the default is an empty box at the origin.
    virtual Rectangle localBounds() const;
    // True when a point of its own space lies on what it draws, whatever its visibility (masks use it).
    virtual bool covers(Point local) const;
    // The rectangle of its own space it covers as a mask, when that shape is exactly one filled
    // rectangle; such a mask clips with a scissor where it stands axis-aligned, instead of the stencil.
    virtual std::optional<Rectangle> maskRectangle() const { return std::nullopt; }

    virtual Stage* asStage() { return nullptr; }

protected:
    // Called when the stage the object is on changes (attached or detached), before events go out.
    virtual void stageChanged() {}
    // True when a point of this object's space lies inside its mask (true without a mask).
    bool hitTestMask(Point local) const;

private:
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* parent) { parent_ = parent; }
    void invalidateMatrix() { matrixDirty_ = true; }
    // Scale and rotation are stale after setTransformationMatrix until asked for.
    void syncComponents() const {
        if (componentsStale_) decomposeMatrix();
    }
    void decomposeMatrix() const;
    // Every setter of a component that the matrix is built from: keeps the others, then rebuilds.
    void beginComponentChange() {
        syncComponents();
        matrixDirty_ = true;
    }

    double x_ = 0;
    double y_ = 0;
    mutable double scaleX_ = 1;
    mutable double scaleY_ = 1;
    mutable double rotation_ = 0;
    double pivotX_ = 0;
    double pivotY_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    BlendMode blendMode_ = BlendMode::Auto;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    std::size_t slotInParent_ = 0;  // kept by the parent: where it holds this object
    std::shared_ptr<ColorMatrixFilter> filter_;
    std::shared_ptr<DisplayObject> mask_;
    int maskUsers_ = 0;
    mutable Matrix matrix_;
    mutable bool matrixDirty_ = true;
    mutable bool componentsStale_ = false;
};

}  // namespace pf::display
