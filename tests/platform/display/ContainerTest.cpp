/*
 * Checks the child list of display containers and the events and disposal tied to it. Several
 * tests add named quads to a sprite and read the names back in child order, index 0 being at the
 * back. A long random run applies the same edits to a container and to a plain vector and compares
 * the two as it goes. Others change the list from within a removal listener, follow events through
 * a subtree that joins and leaves a stage, and dispose of children.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// Joins the child names from back to front, so one-letter names make the order readable as a word
// such as "cab".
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
    // The index is the child's place after the move: taking c out of "cab" leaves "ab", and index
    // 2 is then the end.
    box->setChildIndex(c.get(), 2);
    EXPECT_EQ(order(*box), "abc");
    box->addChild(a);  // re-adding moves it on top
    EXPECT_EQ(order(*box), "bca");
    // Only the two named children trade places: in "bca" they are at 0 and 2, and c stays at 1.
    box->swapChildren(b.get(), a.get());
    EXPECT_EQ(order(*box), "acb");
    // A negative index counts from the end, so -1 is the topmost child.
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
    // A child has one parent at most, so this add also takes it out of the first container.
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
    // With one child, 0 and 1 are valid places to insert, 1 meaning the end, but only 0 is valid
    // for removing. Reading also accepts -1, so -2 is the first negative index that fails there.
    EXPECT_THROW(box->addChildAt(named("x"), 2), std::out_of_range);
    EXPECT_THROW(box->addChildAt(named("x"), -1), std::out_of_range);
    EXPECT_THROW(box->removeChildAt(1), std::out_of_range);
    EXPECT_THROW((void)box->getChildAt(1), std::out_of_range);
    EXPECT_THROW((void)box->getChildAt(-2), std::out_of_range);
    // A container can hold neither itself nor, as below, one of its ancestors; the tree would
    // otherwise contain a loop.
    EXPECT_THROW(box->addChild(box), std::invalid_argument);
    auto inner = Sprite::create();
    box->addChild(inner);
    EXPECT_THROW(inner->addChild(box), std::invalid_argument);
    // Removing an object that is not a child is no error and returns null, unlike a bad index.
    EXPECT_EQ(box->removeChild(named("stranger").get()), nullptr);
}

TEST(Container, RemoveChildrenRange) {
    auto box = Sprite::create();
    for (const char* n : {"a", "b", "c", "d", "e"}) box->addChild(named(n));
    // Both ends are included, so b, c and d go. Called without arguments it removes all children.
    box->removeChildren(1, 3);
    EXPECT_EQ(order(*box), "ae");
    box->removeChildren();
    EXPECT_EQ(box->numChildren(), 0);
}

// Random edits checked against a plain array after each step: order, indices and lookups stay
// right through holes left by removals and room made at the bottom.
TEST(Container, EditsInAnyOrderMatchAPlainList) {
    auto box = Sprite::create();
    std::vector<std::shared_ptr<DisplayObject>> model;
    // The fixed seed repeats the same sequence of edits on each run with a given standard library,
    // so a failing step number can be reproduced.
    std::mt19937 random(13);
    // Gives an index from 0 to n - 1. It must not be called with 0, as n - 1 would wrap around to
    // the largest value.
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    int made = 0;
    for (int step = 0; step < 3000; ++step) {
        // Below 20 children only the three inserting operations are drawn, so the branches that
        // remove or move never meet an empty list. From 20 on, inserting and removing are equally
        // likely, at three in eight each, and the list never falls below 19 again.
        const std::size_t op = pick(model.size() < 20 ? 3 : 8);
        const auto at = [&](std::size_t i) { return static_cast<int>(i); };
        if (op == 0 || op == 1 || op == 2) {
            auto child = named(std::to_string(made++));
            // Inserts at the back, on top or anywhere. The last choice has one more place than
            // there are children, because the end is a valid place too.
            const std::size_t index = op == 0 ? 0 : op == 1 ? model.size() : pick(model.size() + 1);
            box->addChildAt(child, at(index));
            model.insert(model.begin() + at(index), child);
        } else if (op == 3 || op == 4) {
            const std::size_t index = pick(model.size());
            // The model still holds the child during this call, so the pointer stays valid and the
            // returned handle can be compared before the entry is erased.
            EXPECT_EQ(box->removeChild(model[index].get()), model[index]);
            model.erase(model.begin() + at(index));
        } else if (op == 5) {
            const std::size_t index = pick(model.size());
            box->removeChildAt(at(index));
            model.erase(model.begin() + at(index));
        } else if (op == 6) {
            const std::size_t from = pick(model.size());
            const std::size_t to = pick(model.size());
            box->setChildIndex(model[from].get(), at(to));
            // Copied before the erase, which would drop the entry. Inserting at the target index
            // after the erase makes it the final position, the same meaning it has in the
            // container.
            auto moved = model[from];
            model.erase(model.begin() + at(from));
            model.insert(model.begin() + at(to), moved);
        } else {
            const std::size_t a = pick(model.size());
            const std::size_t b = pick(model.size());
            // The two indices may be equal; swapping a child with itself must leave the list as it
            // is.
            box->swapChildren(model[a].get(), model[b].get());
            std::swap(model[a], model[b]);
        }
        ASSERT_EQ(box->numChildren(), static_cast<int>(model.size())) << step;
        if (!model.empty()) {
            // Each step looks up one random child in both directions, from child to index and
            // back. The whole list is compared on every fiftieth step.
            const std::size_t probe = pick(model.size());
            ASSERT_EQ(box->getChildIndex(model[probe].get()), static_cast<int>(probe)) << step;
            ASSERT_EQ(box->getChildAt(at(probe)), model[probe]) << step;
        }
        if (step % 50 == 0) {
            ASSERT_TRUE(
                std::equal(model.begin(), model.end(), box->children().begin(), box->children().end()))
                << step;
        }
    }
    // Leaves the first and the last child. The model is not edited along with it, so it still
    // supplies the expected ends and one of the removed children.
    box->removeChildren(1, static_cast<int>(model.size()) - 2);
    ASSERT_EQ(box->numChildren(), 2);
    EXPECT_EQ(box->getChildAt(0), model.front());
    EXPECT_EQ(box->getChildAt(1), model.back());
    EXPECT_EQ(model[1]->parent(), nullptr);
}

// removeChildren takes out whatever is at the first index, round after round, even when a
// listener of a removal changes the children meanwhile.
TEST(Container, RemoveChildrenFollowsChangesMadeByListeners) {
    auto box = Sprite::create();
    std::vector<std::shared_ptr<Quad>> kids;
    for (const char* n : {"a", "b", "c", "d", "e", "f", "g", "h"}) kids.push_back(named(n));
    for (auto& kid : kids) box->addChild(kid);
    // Traced: c goes, then d, whose listener also removes a, leaving "befgh". The two remaining
    // rounds take index 2 again, which is now f and then g, so "beh" is left. The number of
    // rounds, four for 2 to 5, is not changed by the extra removal.
    kids[3]->addEventListener(events::kRemoved, [&](pf::core::Event&) { box->removeChild(kids[0].get()); });
    box->removeChildren(2, 5);
    EXPECT_EQ(order(*box), "beh");
    EXPECT_EQ(box->getChildIndex(kids[7].get()), 2);
    EXPECT_EQ(box->getChildIndex(kids[3].get()), -1);
}

TEST(Container, ContainsIsDeep) {
    auto box = Sprite::create();
    auto inner = Sprite::create();
    auto leaf = named("leaf");
    box->addChild(inner);
    inner->addChild(leaf);
    // The search goes down through all levels and counts the container itself, but it does not
    // look upwards.
    EXPECT_TRUE(box->contains(leaf.get()));
    EXPECT_TRUE(box->contains(box.get()));
    EXPECT_FALSE(inner->contains(box.get()));
}

TEST(Container, StageEventsReachTheWholeSubtree) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto branch = Sprite::create();
    auto leaf = named("leaf");
    // Done before any listener is registered, so this step leaves nothing in the log.
    branch->addChild(leaf);
    std::vector<std::string> log;
    branch->addEventListener(events::kAdded, [&](pf::core::Event&) { log.push_back("branch added"); });
    branch->addEventListener(events::kAddedToStage,
                             [&](pf::core::Event&) { log.push_back("branch on stage"); });
    leaf->addEventListener(events::kAddedToStage, [&](pf::core::Event&) {
        log.push_back(std::string("leaf on stage, stage known: ") +
                      (leaf->stage() != nullptr ? "yes" : "no"));
    });
    leaf->addEventListener(events::kRemovedFromStage, [&](pf::core::Event&) {
        log.push_back(std::string("leaf off stage, stage known: ") +
                      (leaf->stage() != nullptr ? "yes" : "no"));
    });
    stage->addChild(branch);
    // The leaf must hear of this while its stage can still be reached, so the event has to be sent
    // before the branch is cut off. Only after the call does the leaf report no stage.
    branch->removeFromParent();
    const std::vector<std::string> want = {"branch added", "branch on stage",
                                           "leaf on stage, stage known: yes",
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
    // The test's own handle keeps the leaf alive, so it can still be asked to dispatch after its
    // disposal; the listener is gone and the count stays 0.
    leaf->dispatchEventWith("ping");
    EXPECT_EQ(heard, 0);
}

TEST(Container, RemoveWithDispose) {
    auto box = Sprite::create();
    auto leaf = named("leaf");
    box->addChild(leaf);
    // The second argument asks for disposal along with the removal. The local handle keeps the
    // leaf alive so that its state can be read afterwards.
    box->removeChild(leaf.get(), true);
    EXPECT_TRUE(leaf->disposed());
}

}  // namespace
}  // namespace pf::display
