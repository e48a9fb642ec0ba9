#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Painter.h"

namespace pf::display {

namespace {

[[noreturn]] void outOfRange(const char* what, int index, int count) {
    throw std::out_of_range(std::string(what) + ": index " + std::to_string(index) + " out of range 0.." +
                            std::to_string(count));
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : children_) child->setParent(nullptr);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    const int top = numChildren() - (child && child->parent() == this ? 1 : 0);
    return addChildAt(std::move(child), top);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("addChildAt: null child");
    if (child.get() == this) throw std::invalid_argument("addChildAt: a container cannot hold itself");
    if (const auto* asContainer = dynamic_cast<const DisplayObjectContainer*>(child.get());
        asContainer != nullptr && asContainer->contains(this)) {
        throw std::invalid_argument("addChildAt: a container cannot hold one of its ancestors");
    }
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    if (index < 0 || index > numChildren()) outOfRange("addChildAt", index, numChildren());
    child->removeFromParent();
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    if (child->hasEventListener(events::kAdded)) {
        DisplayEvent added(events::kAdded, false);
        child->dispatchDisplayEvent(added);
    }
    if (stage() != nullptr) broadcastStage(*child, true);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    const int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) outOfRange("removeChildAt", index, numChildren() - 1);
    std::shared_ptr<DisplayObject> child = children_[static_cast<std::size_t>(index)];
    if (stage() != nullptr) broadcastStage(*child, false);
    if (child->hasEventListener(events::kRemoved)) {
        DisplayEvent removed(events::kRemoved, false);
        child->dispatchDisplayEvent(removed);
    }
    // A listener may have moved it meanwhile; take it out from wherever it is now in this container.
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->setParent(nullptr);
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i) {
        removeChildAt(beginIndex, dispose);
    }
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    const int count = numChildren();
    const int i = index < 0 ? count + index : index;
    if (i < 0 || i >= count) outOfRange("getChildAt", index, count - 1);
    return children_[static_cast<std::size_t>(i)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren()) outOfRange("setChildIndex", index, numChildren() - 1);
    if (old == index) return;
    std::shared_ptr<DisplayObject> held = children_[static_cast<std::size_t>(old)];
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, std::move(held));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* first, const DisplayObject* second) {
    const int a = getChildIndex(first);
    const int b = getChildIndex(second);
    if (a < 0 || b < 0) throw std::invalid_argument("swapChildren: not a child");
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    const Matrix toTarget = getTransformationMatrix(targetSpace);
    Rectangle result;
    if (children_.empty()) {
        const Point origin = toTarget.transform(0, 0);
        result = {origin.x, origin.y, 0, 0};
    } else {
        bool first = true;
        for (const auto& child : children_) {
            const Rectangle b = child->getBounds(targetSpace);
            result = first ? b : result.unite(b);
            first = false;
        }
    }
    if (clipRect_) result = result.intersection(toTarget.transformBounds(*clipRect_));
    return result;
}

bool DisplayObjectContainer::covers(Point local) const {
    if (clipRect_ && !clipRect_->contains(local)) return false;
    for (const auto& child : children_) {
        if (child->covers(child->transformationMatrix().inverted().transform(local))) return true;
    }
    return false;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (!hitTestMask(local)) return nullptr;
    if (clipRect_ && !clipRect_->contains(local)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject& child = **it;
        if (child.isMask()) continue;
        const Point inChild = child.transformationMatrix().inverted().transform(local);
        if (auto hit = child.hitTest(inChild)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::dispose() {
    // Children are disposed and let go; the container itself follows.
    std::vector<std::shared_ptr<DisplayObject>> children = std::move(children_);
    children_.clear();
    for (auto& child : children) {
        child->setParent(nullptr);
        child->dispose();
    }
    DisplayObject::dispose();
}

void DisplayObjectContainer::render(Painter& painter) {
    if (clipRect_) painter.pushClip(*clipRect_);
    const bool maskPass = painter.inMaskPass();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        DisplayObject& child = *children_[i];
        if (!child.visible() || child.disposed() || child.isMask()) continue;
        if (!maskPass && child.alpha() <= 0) continue;
        painter.drawChild(child);
    }
    if (clipRect_) painter.popClip();
}

void DisplayObjectContainer::stageChanged() {}

void DisplayObjectContainer::broadcastStage(DisplayObject& object, bool added) {
    // Collected first: listeners may change the tree while the events go out.
    std::vector<std::shared_ptr<DisplayObject>> subtree;
    std::vector<DisplayObject*> pending{&object};
    while (!pending.empty()) {
        DisplayObject* o = pending.back();
        pending.pop_back();
        if (auto held = o->weak_from_this().lock()) subtree.push_back(std::move(held));
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(o)) {
            for (auto it = container->children_.rbegin(); it != container->children_.rend(); ++it) {
                pending.push_back(it->get());
            }
        }
    }
    const std::string& type = added ? events::kAddedToStage : events::kRemovedFromStage;
    for (auto& o : subtree) {
        o->stageChanged();
        if (o->hasEventListener(type)) {
            DisplayEvent event(type, false);
            o->dispatchDisplayEvent(event);
        }
    }
}

}  // namespace pf::display
