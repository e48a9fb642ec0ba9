/*
 * Keeps the ordered children of a container and carries adding, removing, measuring, hit testing
 * and drawing through the tree. Children sit in store_ from head_ onward; slots before head_ are
 * spare room for adding at the bottom, and null slots after it are holes left by removals, counted
 * in holes_. Each child remembers its slot, so it is found without a search, and code that moves
 * children has to update slotInParent_. Work by index calls compact() first, because only then is
 * an index an offset from head_. Changes to the slots raise edits_, by which removeChildren
 * notices interference from listeners.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Painter.h"
#include "platform/display/Sprite.h"

namespace pf::display {

namespace {

// count is printed as the highest index allowed: addChildAt passes numChildren(), since appending
// there is valid, while the other callers pass one less.
[[noreturn]] void outOfRange(const char* what, int index, int count) {
    throw std::out_of_range(std::string(what) + ": index " + std::to_string(index) + " out of range 0.." +
                            std::to_string(count));
}

}  // namespace

// What locate() returns when the object is not a child here.
constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : store_) {
        // Others may still hold the child, and its back pointer would dangle. No events go out and
        // the child is not disposed.
        if (child) child->setParent(nullptr);
    }
}

std::size_t DisplayObjectContainer::locate(const DisplayObject* child) const {
    if (child == nullptr || child->parent() != this) return kNowhere;
    const std::size_t pos = child->slotInParent_;
    // The remembered slot counts only if it still holds this very child.
    return pos < store_.size() && store_[pos].get() == child ? pos : kNowhere;
}

// Closes the holes while keeping the order and the spare room before head_. With head_ at 1, the
// slots (free, A, hole, B, C) become (free, A, B, C). It is const because the sequence of children
// stays the same and only their slots change.
void DisplayObjectContainer::compact() const {
    if (holes_ == 0) return;
    std::size_t to = head_;
    for (std::size_t from = head_; from < store_.size(); ++from) {
        if (!store_[from]) continue;
        // Written before the move, which leaves store_[from] null.
        store_[from]->slotInParent_ = to;
        if (from != to) store_[to] = std::move(store_[from]);
        ++to;
    }
    store_.resize(to);
    holes_ = 0;
    // The order is unchanged but positions are not, so a slot remembered by removeChildren must
    // count as outdated.
    ++edits_;
}

std::span<const std::shared_ptr<DisplayObject>> DisplayObjectContainer::children() const {
    compact();
    // The span has no null entries, but it refers to store_ directly and must not be used after
    // the children change.
    return {store_.data() + head_, store_.size() - head_};
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    // A child already here is moved rather than added, so the top index is one lower: among three
    // children it is 2 for one of them and 3 for a newcomer.
    const int top = numChildren() - (child && child->parent() == this ? 1 : 0);
    return addChildAt(std::move(child), top);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child,
                                                                  int index) {
    if (!child) throw std::invalid_argument("addChildAt: null child");
    if (child.get() == this) throw std::invalid_argument("addChildAt: a container cannot hold itself");
    // A cycle would make the walks along parent pointers, such as root() and contains(), run
    // forever.
    if (const auto* asContainer = dynamic_cast<const DisplayObjectContainer*>(child.get());
        asContainer != nullptr && asContainer->contains(this)) {
        throw std::invalid_argument("addChildAt: a container cannot hold one of its ancestors");
    }
    if (child->parent() == this) {
        // Reordering within the same container sends no added or removed events.
        setChildIndex(child.get(), index);
        return child;
    }
    // Checked before the child leaves its old parent, so a bad index throws with the tree
    // unchanged.
    if (index < 0 || index > numChildren()) outOfRange("addChildAt", index, numChildren());
    child->removeFromParent();
    // Listeners of that removal may have changed this container meanwhile.
    insertAt(child, std::min(static_cast<std::size_t>(index), static_cast<std::size_t>(numChildren())));
    // Set before the events go out, so listeners see the new parent.
    child->setParent(this);
    if (child->hasEventListener(events::kAdded)) {
        DisplayEvent added(events::kAdded, false);
        child->dispatchDisplayEvent(added);
    }
    if (stage() != nullptr) broadcastStage(*child, true);
    return child;
}

void DisplayObjectContainer::insertAt(std::shared_ptr<DisplayObject> child, std::size_t index) {
    ++edits_;
    const auto count = static_cast<std::size_t>(numChildren());
    // Tested before index 0, so the first child of an empty container is simply appended.
    if (index == count) {
        child->slotInParent_ = store_.size();
        store_.push_back(std::move(child));
        return;
    }
    if (index == 0) {
        if (head_ == 0) {
            // Room before the first child as large as the children, so that adding at the bottom
            // again and again moves each child a constant number of times.
            compact();
            // With 10 children and no spare room, 10 free slots are opened in front; this
            // insertion takes one and the next nine at the bottom move nothing.
            const std::size_t room = std::max<std::size_t>(4, count);
            store_.insert(store_.begin(), room, nullptr);
            head_ = room;
            for (std::size_t i = head_; i < store_.size(); ++i) store_[i]->slotInParent_ = i;
        }
        --head_;
        child->slotInParent_ = head_;
        store_[head_] = std::move(child);
        return;
    }
    // Needed both to turn the index into a slot and because the loop below dereferences each slot
    // it passes.
    compact();
    const std::size_t pos = head_ + index;
    store_.insert(store_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(child));
    for (std::size_t i = pos; i < store_.size(); ++i) store_[i]->slotInParent_ = i;
}

// Leaves a hole, except at either end, where the array just gets shorter.
void DisplayObjectContainer::eraseSlot(std::size_t pos) {
    ++edits_;
    // Keeps the child alive until the bookkeeping is finished and its parent pointer has been
    // cleared.
    std::shared_ptr<DisplayObject> gone = std::move(store_[pos]);
    if (pos == head_) {
        ++head_;
        // Holes next to the removed child join the free room, so the slot at head_ holds a child
        // whenever there is one. The branch below does the same at the other end.
        while (head_ < store_.size() && !store_[head_]) {
            ++head_;
            --holes_;
        }
    } else if (pos + 1 == store_.size()) {
        store_.pop_back();
        while (store_.size() > head_ && !store_.back()) {
            store_.pop_back();
            --holes_;
        }
    } else {
        ++holes_;
        // Compacting waits until more than half of the slots are holes, so its cost is spread over
        // many removals: of 100 slots, 50 holes are tolerated and the 51st triggers it.
        if (holes_ >= 32 && holes_ * 2 > store_.size() - head_) compact();
    }
    if (head_ == store_.size()) {
        store_.clear();
        head_ = 0;
        holes_ = 0;
    }
    gone->setParent(nullptr);
}

bool DisplayObjectContainer::takeOut(const std::shared_ptr<DisplayObject>& child, bool dispose) {
    // The events go out before the child is taken out, so listeners still find its parent and
    // stage. The child argument must be the caller's own pointer, not a slot of store_, because
    // eraseSlot empties the slot and child is used again afterwards.
    if (stage() != nullptr) broadcastStage(*child, false);
    if (child->hasEventListener(events::kRemoved)) {
        DisplayEvent removed(events::kRemoved, false);
        child->dispatchDisplayEvent(removed);
    }
    // A listener may have moved it meanwhile; take it out from wherever it is now in this container.
    const std::size_t pos = locate(child.get());
    if (pos != kNowhere) eraseSlot(pos);
    // Runs even when a listener has already removed the child; only the return value tells the
    // difference.
    if (dispose) child->dispose();
    return pos != kNowhere;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    const std::size_t pos = locate(child);
    if (pos == kNowhere) return nullptr;
    // A copy that keeps the child alive through the listeners and is then handed to the caller.
    std::shared_ptr<DisplayObject> held = store_[pos];
    takeOut(held, dispose);
    return held;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) outOfRange("removeChildAt", index, numChildren() - 1);
    compact();
    std::shared_ptr<DisplayObject> child = store_[head_ + static_cast<std::size_t>(index)];
    takeOut(child, dispose);
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    // A negative or too large end means the last child, so an end of -1 clears everything from
    // beginIndex up.
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    if (beginIndex > endIndex || beginIndex >= numChildren()) return;
    if (beginIndex < 0) outOfRange("removeChildAt", beginIndex, numChildren() - 1);
    // Each round takes out the child at beginIndex. While only these removals change the
    // children, that child is the next one after the last removed, and no pass over the array is
    // needed to find it.
    std::size_t pos = kNowhere;
    uint64_t expected = 0;
    // i only counts rounds. Removing 1 to 3 from A B C D E takes out B, C and D, each of them at
    // index 1 when its turn comes.
    for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i) {
        if (pos == kNowhere || edits_ != expected) {
            compact();
            pos = head_ + static_cast<std::size_t>(beginIndex);
        } else {
            // Taking out the first child moves head_ past pos. The loop condition guarantees a
            // child at or after this point, so the search for it ends inside the array.
            pos = std::max(pos, head_);
            while (!store_[pos]) ++pos;
        }
        std::shared_ptr<DisplayObject> child = store_[pos];
        const uint64_t before = edits_;
        const bool tookOut = takeOut(child, dispose);
        // An undisturbed removal raises edits_ by exactly one. A compaction or a listener's change
        // raises it further, and before - 1 can never match, so in those cases the next round
        // looks the slot up again.
        expected = tookOut ? before + 1 : before - 1;  // a removal by a listener forces a fresh look
    }
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    const int count = numChildren();
    // Negative indices count from the top: with five children, -1 is index 4 and -5 is index 0,
    // while -6 throws.
    const int i = index < 0 ? count + index : index;
    if (i < 0 || i >= count) outOfRange("getChildAt", index, count - 1);
    compact();
    // The reference is to the slot itself; copy the pointer before changing the children.
    return store_[head_ + static_cast<std::size_t>(i)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    // Looks at direct children only, from the bottom up, and returns the first match. Holes are
    // skipped here, so no compaction is needed.
    for (std::size_t i = head_; i < store_.size(); ++i) {
        if (store_[i] && store_[i]->name() == name) return store_[i];
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    if (locate(child) == kNowhere) return -1;
    compact();
    return static_cast<int>(child->slotInParent_ - head_);
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    // getChildIndex also compacts, which the plain offsets from head_ below rely on.
    const int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren()) outOfRange("setChildIndex", index, numChildren() - 1);
    if (old == index) return;
    ++edits_;
    const auto from = store_.begin() + static_cast<std::ptrdiff_t>(head_ + static_cast<std::size_t>(old));
    const auto to = store_.begin() + static_cast<std::ptrdiff_t>(head_ + static_cast<std::size_t>(index));
    if (old < index) {
        // Shifts the children between the two places down by one: moving index 1 to 3 turns A B C
        // D into A C D B. The other branch shifts them up.
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
    const std::size_t lo = head_ + static_cast<std::size_t>(std::min(old, index));
    const std::size_t hi = head_ + static_cast<std::size_t>(std::max(old, index));
    // Only the slots between the two places changed their child.
    for (std::size_t i = lo; i <= hi; ++i) store_[i]->slotInParent_ = i;
}

void DisplayObjectContainer::swapChildren(const DisplayObject* first, const DisplayObject* second) {
    const std::size_t a = locate(first);
    const std::size_t b = locate(second);
    if (a == kNowhere || b == kNowhere) throw std::invalid_argument("swapChildren: not a child");
    ++edits_;
    // Exchanges slots directly, so holes between the two do not matter and no compaction is
    // needed.
    std::swap(store_[a], store_[b]);
    store_[a]->slotInParent_ = a;
    store_[b]->slotInParent_ = b;
}

// An object counts as containing itself, and descendants are found at any depth by walking up from
// the object.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    const Matrix toTarget = getTransformationMatrix(targetSpace);
    Rectangle result;
    if (numChildren() == 0) {
        // An empty container still has a place: a box of no size where its origin lands in the
        // target space.
        const Point origin = toTarget.transform(0, 0);
        result = {origin.x, origin.y, 0, 0};
    } else {
        bool first = true;
        for (const auto& child : children()) {
            const Rectangle b = child->getBounds(targetSpace);
            result = first ? b : result.unite(b);
            first = false;
        }
    }
    // The clip is turned into a bounding box of the target space, so under rotation it can be
    // larger than the clip itself.
    if (clipRect_) result = result.intersection(toTarget.transformBounds(*clipRect_));
    return result;
}

bool DisplayObjectContainer::covers(Point local) const {
    if (clipRect_ && !clipRect_->contains(local)) return false;
    for (const auto& child : children()) {
        if (child->covers(child->transformationMatrix().inverted().transform(local))) return true;
    }
    return false;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (!hitTestMask(local)) return nullptr;
    if (clipRect_ && !clipRect_->contains(local)) return nullptr;
    const auto kids = children();
    // Later children are drawn over earlier ones, so the search runs from the top down. The
    // container never returns itself, only a hit from its children.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& child = **it;
        if (child.isMask()) continue;
        const Point inChild = child.transformationMatrix().inverted().transform(local);
        if (auto hit = child.hitTest(inChild)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::dispose() {
    // Children are disposed and let go; the container itself follows.
    std::vector<std::shared_ptr<DisplayObject>> children = std::exchange(store_, {});
    head_ = 0;
    holes_ = 0;
    ++edits_;
    for (auto& child : children) {
        if (!child) continue;
        child->setParent(nullptr);
        child->dispose();
    }
    DisplayObject::dispose();
}

namespace {

// Whether a child is drawn at all; an invisible or fully transparent one takes its subtree with it.
bool drawn(const DisplayObject& child, bool maskPass) {
    if (!child.visible() || child.disposed() || child.isMask()) return false;
    // In a mask pass the shape is what counts, so a child of alpha 0 still contributes.
    return maskPass || child.alpha() > 0;
}

}  // namespace

DisplayObject* DisplayObjectContainer::passThrough(DisplayObject& child) {
    // Only the plain container types: a subclass may draw more than its children.
    if (typeid(child) != typeid(DisplayObjectContainer) && typeid(child) != typeid(Sprite)) return nullptr;
    // The exact type was checked above, so no dynamic_cast is needed.
    auto& box = static_cast<DisplayObjectContainer&>(child);
    // Anything here that changes how the child looks or where it lands rules the shortcut out; a
    // blend mode of Auto is harmless because it takes the parent's.
    if (box.numChildren() != 1 || box.clipRect_ || box.filter() || box.mask() || box.alpha() != 1 ||
        box.blendMode() != BlendMode::Auto || !(box.transformationMatrix() == Matrix{})) {
        return nullptr;
    }
    // The one child may have holes or free room before it, so it is searched for.
    for (std::size_t i = box.head_; i < box.store_.size(); ++i) {
        if (box.store_[i]) return box.store_[i].get();
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) {
    if (clipRect_) painter.pushClip(*clipRect_);
    const bool maskPass = painter.inMaskPass();
    for (std::size_t i = head_; i < store_.size(); ++i) {
        if (!store_[i]) continue;
        DisplayObject* child = store_[i].get();
        if (!drawn(*child, maskPass)) continue;
        // A container that holds one child and changes nothing about it (no transform, alpha,
        // blend, filter, mask or clip) is drawn as that child: the same state, one level less.
        bool hidden = false;
        // Repeats for nested wrappers: a plain container holding a plain container holding an
        // image is drawn as the image alone.
        while (DisplayObject* only = passThrough(*child)) {
            if (!drawn(*only, maskPass)) {
                hidden = true;  // the container would draw nothing
                break;
            }
            child = only;
        }
        if (!hidden) painter.drawChild(*child);
    }
    if (clipRect_) painter.popClip();
}

// Containers need not pass this on, because broadcastStage calls it on the objects of the subtree
// one by one.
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
            // Pushed in reverse so that the stack yields the bottom child first. A container
            // holding A, itself with a child A1, and B is visited as container, A, A1, B.
            for (auto it = container->store_.rbegin(); it != container->store_.rend(); ++it) {
                if (*it) pending.push_back(it->get());
            }
        }
    }
    const std::string& type = added ? events::kAddedToStage : events::kRemovedFromStage;
    for (auto& o : subtree) {
        // Called whether or not the object has listeners, and right before its own event, so
        // objects later in the list have not been told yet.
        o->stageChanged();
        if (o->hasEventListener(type)) {
            DisplayEvent event(type, false);
            o->dispatchDisplayEvent(event);
        }
    }
}

}  // namespace pf::display
