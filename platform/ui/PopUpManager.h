#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace pf::ui {

// Shows display objects above everything else: dialogs, alerts, opened picker lists, callouts.
//
// A modal pop-up gets an overlay under it, as large as the stage, which takes every touch that would
// reach what lies below (its own owner may listen to it). A centred pop-up is centred on the stage
// when added and again whenever it or the stage changes size (checked at each frame and on every
// resize of a control). A pop-up leaves the manager when it is removed through it, or when it
// leaves the stage in any other way; either way its overlay goes too and the removal is announced.
//
// One manager serves the app (getInstance(); the app may install a subclass with setInstance). It
// holds its pop-ups by shared pointer while they are open. The root is the stage pop-ups go on
// (Stage::current() unless set).
class PopUpManager {
public:
    using OverlayFactory = std::function<std::shared_ptr<display::DisplayObject>()>;

    PopUpManager();
    virtual ~PopUpManager();
    PopUpManager(const PopUpManager&) = delete;
    PopUpManager& operator=(const PopUpManager&) = delete;

    static PopUpManager& getInstance();
    static void setInstance(std::shared_ptr<PopUpManager> manager);
    // Tests: removes every pop-up of the current manager and installs a fresh one with the default
    // overlay factory.
    static void resetForTests();

    // The overlay every modal pop-up gets unless it brings its own (a translucent black quad by
    // default; stretched to the stage).
    static void setDefaultOverlayFactory(OverlayFactory factory);
    static std::shared_ptr<display::DisplayObject> makeDefaultOverlay();
    void setOverlayFactory(OverlayFactory factory) { overlayFactory_ = std::move(factory); }

    void setRoot(display::DisplayObjectContainer* root) { root_ = root; }
    display::DisplayObjectContainer* root() const;

    // Adding an object that is already a pop-up does nothing.
    virtual std::shared_ptr<display::DisplayObject> addPopUp(std::shared_ptr<display::DisplayObject> popUp,
                                                             bool isModal = true, bool isCentered = true,
                                                             OverlayFactory customOverlayFactory = {});
    // Does nothing when it is not a pop-up.
    virtual void removePopUp(const display::DisplayObject* popUp, bool dispose = false);
    void removeAllPopUps(bool dispose = false);
    bool isPopUp(const display::DisplayObject* popUp) const;
    bool isTopLevelPopUp(const display::DisplayObject* popUp) const;
    bool isModal(const display::DisplayObject* popUp) const;
    std::size_t popUpCount() const { return entries_.size(); }
    // The overlay under a modal pop-up, or null.
    std::shared_ptr<display::DisplayObject> overlayOf(const display::DisplayObject* popUp) const;
    // Centres it on the stage now (validating it first when it is a control).
    void centerPopUp(display::DisplayObject& popUp) const;

    // Calls fn once, after the pop-up has left (however it left); nothing when it is not a pop-up.
    pf::core::Connection whenRemoved(const display::DisplayObject* popUp, std::function<void()> fn);

    // After a pop-up was added, and after one has left (the count no longer includes it).
    pf::core::Signal<const std::shared_ptr<display::DisplayObject>&> onPopUpAdded;
    pf::core::Signal<const std::shared_ptr<display::DisplayObject>&> onPopUpRemoved;

private:
    struct Entry {
        std::shared_ptr<display::DisplayObject> popUp;
        std::shared_ptr<display::DisplayObject> overlay;
        bool centered = false;
        pf::core::ConnectionSet connections;
        std::unique_ptr<pf::core::Signal<>> removed = std::make_unique<pf::core::Signal<>>();
    };
    Entry* find(const display::DisplayObject* popUp);
    const Entry* find(const display::DisplayObject* popUp) const;
    void left(const display::DisplayObject* popUp, bool dispose);
    void refit();

    OverlayFactory overlayFactory_;
    display::DisplayObjectContainer* root_ = nullptr;
    std::vector<std::unique_ptr<Entry>> entries_;
    pf::core::ScopedConnection frameConnection_;
};

}  // namespace pf::ui
