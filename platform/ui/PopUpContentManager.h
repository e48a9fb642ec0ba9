#pragma once

#include <memory>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObject.h"
#include "platform/ui/Callout.h"

namespace pf::ui {

// How a picker list shows its list: opens content as a pop-up for a source control and closes it.
// onClose follows every closing, by code or by the user (a tap outside).
class PopUpContentManager {
public:
    virtual ~PopUpContentManager() = default;
    virtual void open(const std::shared_ptr<display::DisplayObject>& content,
                      const std::shared_ptr<display::DisplayObject>& source) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    pf::core::Signal<> onClose;
};

// A modal pop-up centred vertically on the stage, within margins on every side: the content is
// given the width and height that the margins leave as its maximum, centred horizontally. A tap
// on the overlay closes it. The source need not be on the stage.
class VerticalCenteredPopUpContentManager : public PopUpContentManager {
public:
    void open(const std::shared_ptr<display::DisplayObject>& content,
              const std::shared_ptr<display::DisplayObject>& source) override;
    void close() override;
    bool isOpen() const override { return content_ != nullptr; }

    void setMargin(double value) { marginTop = marginRight = marginBottom = marginLeft = value; }
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    double marginLeft = 0;

private:
    void place();
    std::shared_ptr<display::DisplayObject> content_;
    pf::core::ConnectionSet connections_;
};

// A callout anchored to the source (its button), opening on the given side.
class CalloutPopUpContentManager : public PopUpContentManager {
public:
    void open(const std::shared_ptr<display::DisplayObject>& content,
              const std::shared_ptr<display::DisplayObject>& source) override;
    void close() override;
    bool isOpen() const override { return callout_ != nullptr; }
    CalloutDirection direction = CalloutDirection::Any;
    bool isModal = true;
    const std::shared_ptr<Callout>& callout() const { return callout_; }

private:
    std::shared_ptr<Callout> callout_;
    pf::core::ScopedConnection closeConnection_;
};

}  // namespace pf::ui
