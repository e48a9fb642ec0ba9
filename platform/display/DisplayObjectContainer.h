#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace pf::display {

// A display object that holds children, drawn in order (index 0 behind all) and hit from the front.
// A container may clip its children to a rectangle of its own space; the clip can change at any time
// and also limits hit testing and bounds.
//
// Index arguments out of range raise std::out_of_range.
//
// Children are kept in one array with room before the first, so that adding at the bottom or the
// top costs a constant amount. A child removed from the middle leaves a hole that the next
// access by index (or children()) closes in one pass, and every child knows its place in the
// array, so that removing children one by one in any order, or all of them, costs a constant
// amount per child.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // Adds on top; a child of another container (or of this one) is moved. Returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // index 0 puts it behind all, numChildren() on top.
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Does nothing when it is not a child.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Removes children beginIndex..endIndex inclusive (endIndex -1: to the last).
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
    // A negative index counts from the top (-1 is the topmost).
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    // The first child of that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    // -1 when it is not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* first, const DisplayObject* second);
    // True for the container itself and for any descendant.
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(store_.size() - head_ - holes_); }
    // Valid until the children change.
    std::span<const std::shared_ptr<DisplayObject>> children() const;

    const std::optional<Rectangle>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rectangle> rect) { clipRect_ = rect; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    std::shared_ptr<DisplayObject> hitTest(Point local) override;
    bool covers(Point local) const override;
    void dispose() override;
    void render(Painter& painter) override;

protected:
    void stageChanged() override;

private:
    void broadcastStage(DisplayObject& object, bool added);
    // The one child of a plain container that adds nothing to how it is drawn, else null.
    static DisplayObject* passThrough(DisplayObject& child);
    // The child's place in store_, or npos when it is not a child.
    std::size_t locate(const DisplayObject* child) const;
    // Closes the holes (one pass over the array); a no-op without holes.
    void compact() const;
    void insertAt(std::shared_ptr<DisplayObject> child, std::size_t index);
    // Sends the removal events, then takes the child out wherever it is by then. True when this
    // call took it out (a listener may have done so already).
    bool takeOut(const std::shared_ptr<DisplayObject>& child, bool dispose);
    void eraseSlot(std::size_t pos);

    // The children in order from store_[head_] on; null entries are holes.
    mutable std::vector<std::shared_ptr<DisplayObject>> store_;
    mutable std::size_t head_ = 0;
    mutable std::size_t holes_ = 0;
    // Counts changes to the order or places of the children, so that a walk by place notices
    // when a listener changed them.
    mutable uint64_t edits_ = 0;
    std::optional<Rectangle> clipRect_;
};

}  // namespace pf::display
