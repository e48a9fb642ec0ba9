/*
 * Presents a display object as a node for recursive disposal, finding out by run-time type whether
 * it is a plain object, a container or a scroll container. Child lists are built anew on each
 * call, with a fresh node around every child that qualifies.
 */
#include "common/DisposableDisplayNode.h"

#include <utility>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/ScrollContainer.h"

namespace velloran {

namespace {

// The result owns its nodes and they own their objects, so a caller can go on walking the list
// while disposal changes the container's children. Null children are skipped.
template <class Keep>
IDisposableNode::Children nodesOf(const pf::display::DisplayObjectContainer& container, Keep keep) {
    IDisposableNode::Children nodes;
    for (const std::shared_ptr<pf::display::DisplayObject>& child : container.children()) {
        if (child && keep(*child)) {
            nodes.push_back(std::make_shared<DisposableDisplayNode>(child));
        }
    }
    return nodes;
}

}  // namespace

DisposableDisplayNode::DisposableDisplayNode(std::shared_ptr<pf::display::DisplayObject> object)
    : object_(std::move(object)) {}

void DisposableDisplayNode::dispose() {
    // A node around null is allowed: disposing it does nothing, and the queries answer false or an
    // empty list.
    if (object_) {
        object_->dispose();
    }
}

bool DisposableDisplayNode::isContainer() const {
    return dynamic_cast<const pf::display::DisplayObjectContainer*>(object_.get()) != nullptr;
}

IDisposableNode::Children DisposableDisplayNode::children() const {
    // Tested first because a scroll container is also a DisplayObjectContainer; the general case
    // below would return its own parts as content.
    if (const auto* scroller = dynamic_cast<const pf::ui::ScrollContainer*>(object_.get())) {
        return nodesOf(*scroller, [scroller](const pf::display::DisplayObject& child) {
            return !scroller->isRawChild(&child);
        });
    }
    if (const auto* container = dynamic_cast<const pf::display::DisplayObjectContainer*>(object_.get())) {
        return nodesOf(*container, [](const pf::display::DisplayObject&) { return true; });
    }
    return {};
}

bool DisposableDisplayNode::isScrollContainer() const {
    return dynamic_cast<const pf::ui::ScrollContainer*>(object_.get()) != nullptr;
}

// Empty for anything but a scroll container, plain containers included.
IDisposableNode::Children DisposableDisplayNode::rawChildren() const {
    if (const auto* scroller = dynamic_cast<const pf::ui::ScrollContainer*>(object_.get())) {
        return nodesOf(*scroller, [](const pf::display::DisplayObject&) { return true; });
    }
    return {};
}

}  // namespace velloran
