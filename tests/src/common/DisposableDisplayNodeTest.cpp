/*
 * Checks recursive disposal of display trees made of real sprites, images and scroll containers.
 * DisposableDisplayNode wraps a display object and tells the recursive helpers in Util what kind
 * of container it is and which children it has. One helper walks the ordinary children, the other
 * the raw children of scroll containers. Both must dispose what lies below the starting object and
 * free its textures, yet leave that object undisposed and its children attached.
 */
#include "common/DisposableDisplayNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Util.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ScrollContainer.h"
#include "tests/src/StageFixture.h"

namespace velloran::test {
namespace {

// Recursive disposal over a real display tree on the stage.
class DisposeTreeTest : public StageTest {
protected:
    // A picture loaded from PNG bytes: the loader owns its texture.
    std::shared_ptr<pf::ui::ImageLoader> loadedPicture() {
        // 4 x 4 pixels of 4 bytes each need 64 bytes; with all of them 0xFF the picture is opaque
        // white.
        pf::gfx::Bitmap bitmap{.width = 4, .height = 4, .rgba = std::vector<uint8_t>(64, 0xFF)};
        auto png = bitmap.encodePng();
        EXPECT_TRUE(png.ok());
        auto loader = pf::ui::ImageLoader::create();
        loader->setSourceBytes(png.value());
        // Validation makes the loader take in the bytes now, so callers can use its image and
        // texture straight away. EXPECT is used in this helper because the ASSERT macros return
        // without a value and would not compile here.
        loader->validate();
        EXPECT_TRUE(loader->isLoaded());
        return loader;
    }

    // Every display object below `root`, root excluded.
    static void collect(const pf::display::DisplayObjectContainer& root,
                        std::vector<std::shared_ptr<pf::display::DisplayObject>>& out) {
        // Goes depth first, listing each object before its own children. The list shares
        // ownership, so the objects can still be examined after the tree has been disposed.
        for (const auto& child : root.children()) {
            out.push_back(child);
            if (const auto* sub = dynamic_cast<const pf::display::DisplayObjectContainer*>(child.get())) {
                collect(*sub, out);
            }
        }
    }
};

TEST_F(DisposeTreeTest, DisposesEveryDescendantAndReleasesTheirTextures) {
    auto root = pf::display::Sprite::create();
    stage->addChild(root);
    auto picture = loadedPicture();
    // The test keeps its own reference so the texture can be queried after disposal. The counter
    // shows that it was released exactly once, which a plain disposed() check could not.
    const std::shared_ptr<pf::display::Texture> texture = picture->image()->texture();
    int released = 0;
    texture->onDisposed.add([&] { ++released; });

    auto group = pf::display::Sprite::create();
    auto inner = pf::display::Sprite::create();
    inner->addChild(picture);
    group->addChild(pf::display::Quad::create(10, 10));
    group->addChild(inner);
    auto scroller = pf::ui::ScrollContainer::create();
    scroller->addChild(pf::display::Quad::create(10, 10));
    scroller->addRawChild(pf::display::Quad::create(10, 10));
    root->addChild(pf::display::Image::create(pf::display::Texture::fromColor(8, 8, 0xFF0000)));
    root->addChild(group);
    root->addChild(scroller);
    frame();

    std::vector<std::shared_ptr<pf::display::DisplayObject>> everything;
    collect(*root, everything);
    // Eight objects are created here: the image, the group and its quad, the inner sprite, the
    // picture, the scroller and its two quads. At least one more must come from the parts these
    // objects build themselves, which proves that the walk reaches those too.
    ASSERT_GE(everything.size(), 9u);

    DisposableDisplayNode node(root);
    // Starts below the root: the node stands for the root itself, which must stay usable.
    Util::disposeChildrenRecursively(node);
    for (std::size_t i = 0; i < everything.size(); ++i) {
        EXPECT_TRUE(everything[i]->disposed()) << "object " << i << " of the tree";
    }
    EXPECT_TRUE(texture->disposed());
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(root->disposed()) << "only the children are disposed";
    EXPECT_EQ(root->numChildren(), 3) << "the children stay with their parent";
    frame();  // a disposed tree still on the stage draws nothing and does not fail
}

TEST_F(DisposeTreeTest, ScrollContainerShowsItsContentAsChildrenAndEverythingAsRawChildren) {
    auto scroller = pf::ui::ScrollContainer::create();
    auto content = pf::display::Quad::create(10, 10);
    auto part = pf::display::Quad::create(10, 10);
    scroller->addChild(content);
    scroller->addRawChild(part);
    auto plain = pf::display::Sprite::create();
    plain->addChild(pf::display::Quad::create(10, 10));

    struct Case {
        const char* what;
        std::shared_ptr<pf::display::DisplayObject> object;
        bool container;
        bool scrollContainer;
        std::size_t children;
        std::size_t rawChildren;
    };
    // The scroller got one child of each kind, yet its raw list has two entries, so that list
    // covers the content as well. The sprite's raw list is empty although it holds a quad, because
    // raw children exist for scroll containers only.
    const std::vector<Case> cases{
        {"scroll container", scroller, true, true, 1, 2},
        {"sprite", plain, true, false, 1, 0},
        {"quad", content, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisposableDisplayNode node(c.object);
        EXPECT_EQ(node.isContainer(), c.container);
        EXPECT_EQ(node.isScrollContainer(), c.scrollContainer);
        EXPECT_EQ(node.children().size(), c.children);
        EXPECT_EQ(node.rawChildren().size(), c.rawChildren);
    }
}

TEST_F(DisposeTreeTest, RawDisposalGoesDownOnlyIntoScrollContainers) {
    auto outer = pf::ui::ScrollContainer::create();
    auto nested = pf::ui::ScrollContainer::create();
    auto nestedSkin = pf::display::Quad::create(10, 10);
    // Two levels down and added as a raw child, so it is reached only if the walk enters the
    // nested scroll container.
    nested->addRawChild(nestedSkin);
    auto picture = loadedPicture();
    const std::shared_ptr<pf::display::Texture> texture = picture->image()->texture();
    outer->addChild(nested);
    outer->addChild(picture);
    auto background = pf::display::Quad::create(10, 10);
    outer->addRawChild(background);
    stage->addChild(outer);
    frame();

    DisposableDisplayNode node(outer);
    Util::disposeRawChildrenRecursively(node);
    // Covers both ways of adding: nested and picture came in as content, background as a raw
    // child. All of them must be disposed by the raw walk alone.
    for (const auto& object :
         std::vector<std::shared_ptr<pf::display::DisplayObject>>{nested, nestedSkin, picture, background}) {
        EXPECT_TRUE(object->disposed());
    }
    // The picture is no scroll container, so the walk does not enter it. Its texture goes because
    // the loader owns it and is itself disposed.
    EXPECT_TRUE(texture->disposed());
    EXPECT_FALSE(outer->disposed());
    // The two content children and the raw background are disposed but still attached, so the
    // count is unchanged.
    EXPECT_EQ(outer->numChildren(), 3);
}

}  // namespace
}  // namespace velloran::test
