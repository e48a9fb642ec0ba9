/*
 * Keeps the open pop-ups in the order they were added, each in an entry with its optional overlay
 * and its listeners. addPopUp() puts overlay and pop-up on the root and registers them; removal by
 * code or by leaving the stage ends in left(), which undoes it and notifies. While there are
 * entries, one shared frame listener calls refit() to follow the stage size. One installed
 * instance serves callers and is created on demand.
 */
#include "platform/ui/PopUpManager.h"

#include <algorithm>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/ui/Control.h"

namespace pf::ui {

namespace {
std::shared_ptr<PopUpManager>& installed() {
    static std::shared_ptr<PopUpManager> manager;
    return manager;
}
PopUpManager::OverlayFactory& defaultFactory() {
    static PopUpManager::OverlayFactory factory;
    return factory;
}
display::Stage* stageOf(display::DisplayObjectContainer* root) {
    if (root == nullptr) return nullptr;
    if (auto* stage = root->asStage()) return stage;
    return root->stage();
}
}  // namespace

PopUpManager::PopUpManager() = default;

PopUpManager::~PopUpManager() {
    // Only the listeners are dropped, since they capture this manager; the pop-ups are not taken
    // off their parent.
    for (auto& entry : entries_) entry->connections.disconnectAll();
}

PopUpManager& PopUpManager::getInstance() {
    // After setInstance(nullptr) the next call makes a fresh manager. The reference returned lasts
    // only as long as that instance, so it should not be kept across setInstance().
    if (!installed()) installed() = std::make_shared<PopUpManager>();
    return *installed();
}

void PopUpManager::setInstance(std::shared_ptr<PopUpManager> manager) {
    installed() = std::move(manager);
}

void PopUpManager::resetForTests() {
    if (installed()) installed()->removeAllPopUps();
    installed() = std::make_shared<PopUpManager>();
    // The default overlay factory lives outside the manager, so a new instance alone would not
    // clear it.
    defaultFactory() = nullptr;
}

void PopUpManager::setDefaultOverlayFactory(OverlayFactory factory) {
    defaultFactory() = std::move(factory);
}

std::shared_ptr<display::DisplayObject> PopUpManager::makeDefaultOverlay() {
    auto quad = display::Quad::create(100, 100, 0x000000);
    quad->setAlpha(0.4);
    return quad;
}

display::DisplayObjectContainer* PopUpManager::root() const {
    if (root_ != nullptr) return root_;
    return display::Stage::current();
}

std::shared_ptr<display::DisplayObject> PopUpManager::addPopUp(std::shared_ptr<display::DisplayObject> popUp,
                                                               bool isModal, bool isCentered,
                                                               OverlayFactory customOverlayFactory) {
    display::DisplayObjectContainer* parent = root();
    // A null pop-up, a lack of any root, or a pop-up already open leaves everything as it is; the
    // argument is returned in these cases too, so the result does not tell whether it was added.
    if (!popUp || parent == nullptr || isPopUp(popUp.get())) return popUp;
    auto entry = std::make_unique<Entry>();
    entry->popUp = popUp;
    entry->centered = isCentered;
    if (isModal) {
        // The most specific factory wins: the one for this call, then this manager's, then the
        // shared default, then the built-in dark quad.
        OverlayFactory factory = customOverlayFactory ? customOverlayFactory
                                 : overlayFactory_    ? overlayFactory_
                                 : defaultFactory()   ? defaultFactory()
                                                      : OverlayFactory(&PopUpManager::makeDefaultOverlay);
        entry->overlay = factory();
        if (entry->overlay) {
            entry->overlay->setName("pf-popup-overlay");
            // Added before the pop-up, so it lies beneath it but above pop-ups opened earlier.
            parent->addChild(entry->overlay);
        }
    }
    parent->addChild(popUp);
    // Entries are held by unique_ptr, so this pointer stays valid when the vector grows.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));

    const display::DisplayObject* key = popUp.get();
    // Listening starts after addChild(), so events from the move to the new parent are not taken
    // for leaving. Code that removes the pop-up itself keeps it undisposed, hence the false.
    raw->connections += popUp->addEventListener(display::events::kRemovedFromStage,
                                                [this, key](pf::core::Event&) { left(key, false); });
    if (auto* control = dynamic_cast<Control*>(popUp.get())) {
        raw->connections += control->onResize.add([this, key] {
            if (const Entry* e = find(key); e != nullptr && e->centered) centerPopUp(*e->popUp);
        });
    }
    // The first pop-up with a stage makes the connection and later ones share it; left() drops it
    // with the last entry.
    if (auto* stage = stageOf(parent); stage != nullptr && !frameConnection_.connected()) {
        frameConnection_ = pf::core::ScopedConnection(stage->onEnterFrame.add([this](double) { refit(); }));
    }
    // Sizes the overlay and centres the pop-up at once instead of on the next frame.
    refit();
    onPopUpAdded.dispatch(popUp);
    return popUp;
}

void PopUpManager::removePopUp(const display::DisplayObject* popUp, bool dispose) {
    if (find(popUp) == nullptr) return;
    left(popUp, dispose);
}

// Goes from the topmost down and runs until no entry is left, so a pop-up added by a removal
// listener is removed as well.
void PopUpManager::removeAllPopUps(bool dispose) {
    while (!entries_.empty()) left(entries_.back()->popUp.get(), dispose);
}

void PopUpManager::left(const display::DisplayObject* popUp, bool dispose) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [popUp](const auto& e) { return e->popUp.get() == popUp; });
    if (it == entries_.end()) return;
    // The entry leaves the list and its listeners are dropped before anything is taken off the
    // stage. The removal event this causes therefore cannot start a second pass, and the local
    // entry keeps the pop-up alive until the last signal has run.
    std::unique_ptr<Entry> entry = std::move(*it);
    entries_.erase(it);
    entry->connections.disconnectAll();
    if (entry->overlay) entry->overlay->removeFromParent(true);
    entry->popUp->removeFromParent(dispose);
    // Dropped before the signals, so a listener that opens a new pop-up gets a new frame
    // connection.
    if (entries_.empty()) frameConnection_.disconnect();
    // Listeners from whenRemoved() run before the general onPopUpRemoved ones, and both find the
    // pop-up already unregistered.
    entry->removed->dispatch();
    onPopUpRemoved.dispatch(entry->popUp);
}

bool PopUpManager::isPopUp(const display::DisplayObject* popUp) const {
    return find(popUp) != nullptr;
}

bool PopUpManager::isTopLevelPopUp(const display::DisplayObject* popUp) const {
    // The topmost modal pop-up and anything above it.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // Tested before the overlay, so a modal pop-up counts as top level itself. With A modal, B
        // plain, C modal and D plain, added in that order, D and C are top level while B and A are
        // not.
        if ((*it)->popUp.get() == popUp) return true;
        if ((*it)->overlay) return false;
    }
    return false;
}

bool PopUpManager::isModal(const display::DisplayObject* popUp) const {
    const Entry* e = find(popUp);
    // Judged by the overlay, so a pop-up added as modal whose factory returned null counts as not
    // modal.
    return e != nullptr && e->overlay != nullptr;
}

std::shared_ptr<display::DisplayObject> PopUpManager::overlayOf(const display::DisplayObject* popUp) const {
    const Entry* e = find(popUp);
    return e != nullptr ? e->overlay : nullptr;
}

pf::core::Connection PopUpManager::whenRemoved(const display::DisplayObject* popUp,
                                               std::function<void()> fn) {
    Entry* e = find(popUp);
    // For a pop-up that is not open, the connection is empty and fn will not be called.
    if (e == nullptr) return {};
    return e->removed->addOnce(std::move(fn));
}

void PopUpManager::centerPopUp(display::DisplayObject& popUp) const {
    display::Stage* stage = stageOf(root());
    if (stage == nullptr) return;
    validateItem(popUp);
    const double w = popUp.width();
    const double h = popUp.height();
    // Rounded to whole units: a 200 wide pop-up on a 481 wide stage goes to 141, not 140.5. One
    // wider than the stage gets a negative x and overhangs both sides alike.
    placeItem(popUp, std::round((stage->stageWidth() - w) / 2), std::round((stage->stageHeight() - h) / 2));
}

void PopUpManager::refit() {
    display::Stage* stage = stageOf(root());
    if (stage == nullptr) return;
    for (auto& entry : entries_) {
        if (entry->overlay) {
            entry->overlay->setPosition(0, 0);
            entry->overlay->setWidth(stage->stageWidth());
            entry->overlay->setHeight(stage->stageHeight());
        }
        if (entry->centered) centerPopUp(*entry->popUp);
    }
}

// Compares addresses only, so a pointer to something never added is harmless to ask about, and
// null finds nothing because addPopUp() refuses it. The entry returned is valid only until left()
// removes it.
PopUpManager::Entry* PopUpManager::find(const display::DisplayObject* popUp) {
    for (auto& e : entries_) {
        if (e->popUp.get() == popUp) return e.get();
    }
    return nullptr;
}

const PopUpManager::Entry* PopUpManager::find(const display::DisplayObject* popUp) const {
    for (const auto& e : entries_) {
        if (e->popUp.get() == popUp) return e.get();
    }
    return nullptr;
}

}  // namespace pf::ui
