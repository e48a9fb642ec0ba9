#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace pf::display {
namespace {

std::shared_ptr<Quad> named(const std::string& name) {
    auto q = Quad::create(1, 1);
    q->setName(name);
    return q;
}

std::string order(const DisplayObjectContainer& c) {
    std::string out;
    for (const auto& child : c.children()) out += child->name();
    return out;
}

TEST(Container, ChildOrderOperations) {
    auto box = Sprite::create();
    auto a = named("a");
    auto b = named("b");
    auto c = named("c");
    box->addChild(a);
    box->addChild(b);
    box->addChildAt(c, 0);  // behind all
    EXPECT_EQ(order(*box), "cab");
    box->setChildIndex(c.get(), 2);
    EXPECT_EQ(order(*box), "abc");
    box->addChild(a);  // re-adding moves it on top
    EXPECT_EQ(order(*box), "bca");
    box->swapChildren(b.get(), a.get());
    EXPECT_EQ(order(*box), "acb");
    EXPECT_EQ(box->getChildAt(-1), b);
    EXPECT_EQ(box->getChildIndex(c.get()), 1);
    EXPECT_EQ(box->getChildByName("c"), c);
    EXPECT_EQ(box->getChildByName("zz"), nullptr);
    EXPECT_EQ(box->numChildren(), 3);
}

TEST(Container, AddingToAnotherParentMovesTheChild) {
    auto first = Sprite::create();
    auto second = Sprite::create();
    auto a = named("a");
    first->addChild(a);
    second->addChild(a);
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(a->parent(), second.get());
    a->removeFromParent();
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(second->numChildren(), 0);
}

TEST(Container, BadIndicesAndCyclesRaise) {
    auto box = Sprite::create();
    box->addChild(named("a"));
    EXPECT_THROW(box->addChildAt(named("x"), 2), std::out_of_range);
    EXPECT_THROW(box->addChildAt(named("x"), -1), std::out_of_range);
    EXPECT_THROW(box->removeChildAt(1), std::out_of_range);
    EXPECT_THROW((void)box->getChildAt(1), std::out_of_range);
    EXPECT_THROW((void)box->getChildAt(-2), std::out_of_range);
    EXPECT_THROW(box->addChild(box), std::invalid_argument);
    auto inner = Sprite::create();
    box->addChild(inner);
    EXPECT_THROW(inner->addChild(box), std::invalid_argument);
    EXPECT_EQ(box->removeChild(named("stranger").get()), nullptr);
}

TEST(Container, RemoveChildrenRange) {
    auto box = Sprite::create();
    for (const char* n : {"a", "b", "c", "d", "e"}) box->addChild(named(n));
    box->removeChildren(1, 3);
    EXPECT_EQ(order(*box), "ae");
    box->removeChildren();
    EXPECT_EQ(box->numChildren(), 0);
}

TEST(Container, ContainsIsDeep) {
    auto box = Sprite::create();
    auto inner = Sprite::create();
    auto leaf = named("leaf");
    box->addChild(inner);
    inner->addChild(leaf);
    EXPECT_TRUE(box->contains(leaf.get()));
    EXPECT_TRUE(box->contains(box.get()));
    EXPECT_FALSE(inner->contains(box.get()));
}

TEST(Container, StageEventsReachTheWholeSubtree) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto branch = Sprite::create();
    auto leaf = named("leaf");
    branch->addChild(leaf);
    std::vector<std::string> log;
    branch->addEventListener(events::kAdded, [&](pf::core::Event&) { log.push_back("branch added"); });
    branch->addEventListener(events::kAddedToStage, [&](pf::core::Event&) { log.push_back("branch on stage"); });
    leaf->addEventListener(events::kAddedToStage, [&](pf::core::Event&) {
        log.push_back(std::string("leaf on stage, stage known: ") + (leaf->stage() != nullptr ? "yes" : "no"));
    });
    leaf->addEventListener(events::kRemovedFromStage, [&](pf::core::Event&) {
        log.push_back(std::string("leaf off stage, stage known: ") + (leaf->stage() != nullptr ? "yes" : "no"));
    });
    stage->addChild(branch);
    branch->removeFromParent();
    const std::vector<std::string> want = {"branch added", "branch on stage", "leaf on stage, stage known: yes",
                                           "leaf off stage, stage known: yes"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST(Container, DisposeReachesChildrenAndCutsListeners) {
    auto box = Sprite::create();
    auto leaf = named("leaf");
    box->addChild(leaf);
    int heard = 0;
    leaf->addEventListener("ping", [&](pf::core::Event&) { ++heard; });
    box->dispose();
    EXPECT_TRUE(leaf->disposed());
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(leaf->parent(), nullptr);
    leaf->dispatchEventWith("ping");
    EXPECT_EQ(heard, 0);
}

TEST(Container, RemoveWithDispose) {
    auto box = Sprite::create();
    auto leaf = named("leaf");
    box->addChild(leaf);
    box->removeChild(leaf.get(), true);
    EXPECT_TRUE(leaf->disposed());
}

}  // namespace
}  // namespace pf::display
