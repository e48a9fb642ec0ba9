#pragma once

#include <memory>

#include "common/IDisposableNode.h"

namespace pf::display {
class DisplayObject;
}

namespace velloran {

// A display object as the recursive disposal of display trees sees it
// (Util::disposeChildrenRecursively, Util::disposeRawChildrenRecursively). A container's children
// are its display children in index order; a scroll container's children are its content (what
// was added with addChild), and its raw children are all of its display children, its own parts
// (skins, header, footer) included. Holds the object for as long as the node lives.
class DisposableDisplayNode : public IDisposableNode {
public:
    explicit DisposableDisplayNode(std::shared_ptr<pf::display::DisplayObject> object);

    void dispose() override;
    bool isContainer() const override;
    Children children() const override;
    bool isScrollContainer() const override;
    Children rawChildren() const override;

private:
    std::shared_ptr<pf::display::DisplayObject> object_;
};

}  // namespace velloran
