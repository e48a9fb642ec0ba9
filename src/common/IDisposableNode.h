#pragma once

#include <memory>
#include <vector>

namespace velloran {

// What the recursive disposal of a display tree needs of a display object: its dispose and, for
// containers and scroll containers, their children. The display layer adapts its objects to it.
class IDisposableNode {
public:
    using Children = std::vector<std::shared_ptr<IDisposableNode>>;

    virtual ~IDisposableNode() = default;
    virtual void dispose() = 0;
    virtual bool isContainer() const = 0;
    // The children in index order; empty when not a container.
    virtual Children children() const = 0;
    virtual bool isScrollContainer() const = 0;
    // A scroll container's own children (not those of its viewport); empty otherwise.
    virtual Children rawChildren() const = 0;
};

}  // namespace velloran
