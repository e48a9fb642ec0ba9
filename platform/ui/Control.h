#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/StyleNameList.h"
#include "platform/ui/UiTypes.h"

namespace pf::ui {

class StyleProvider;

// The base of every control of the kit: style names and styling, lazy validation, explicit, minimum
// and maximum sizes, the enabled flag and "raw" children (the control's own parts, which layouts,
// scrolling and clipping leave alone).
//
// Styling. A control is styled once, when it initialises: by its own provider when one is set,
// else by the provider the installed theme keeps for its kind (styleKind(); subclasses keep their
// base's kind unless they are a kind of their own). applyStyles() runs the provider again on request
// (the app re-skins after its textures were drawn anew), and so does a change of the style-name list
// of an initialised control. Styling never resets properties: it only runs the functions.
//
// Validation. Setters only record what changed (invalidate) and validation does the work (draw),
// once, lazily: a control validates itself when it is drawn, at the start of its render(), before
// its children are drawn; containers validate their child controls while they lay them out, so a
// whole dialog settles top-down within the frame that draws it. Invalidating a control also marks
// its nearest ancestor control (Invalidation::Children), so that a container whose child changed
// size lays out again in the same frame. Code that needs sizes before the next frame calls
// validate() itself. A control initialises when it reaches the stage or on its first validate(),
// whichever comes first.
//
// Held by std::shared_ptr like every display object; listeners and timers it makes are cut when it
// is disposed or destroyed.
class Control : public display::DisplayObjectContainer {
public:
    Control();
    ~Control() override;

    // The kind whose style provider styles it.
    virtual std::string_view styleKind() const { return "Control"; }

    StyleNameList& styleNameList() { return styleNames_; }
    const StyleNameList& styleNameList() const { return styleNames_; }
    // Replaces the whole list by one name (none when empty).
    void setStyleName(const std::string& name);

    // A provider of its own in place of the theme's for its kind (null: the theme's).
    void setStyleProvider(std::shared_ptr<StyleProvider> provider) { ownProvider_ = std::move(provider); }
    // The provider that styles it now, or null when there is none.
    const StyleProvider* styleProvider() const;
    // Runs the styling again now (and invalidates everything); initialises first when needed.
    void applyStyles();

    bool isInitialized() const { return initialized_; }
    void initializeNow();

    bool isEnabled() const { return enabled_; }
    virtual void setIsEnabled(bool value);

    // Laid out by its parent's layout when true (also while it is invisible).
    bool includeInLayout() const { return includeInLayout_; }
    void setIncludeInLayout(bool value);

    // Sizes in points before scale. An explicit size wins over measuring; NaN when unset.
    double explicitWidth() const { return explicitWidth_; }
    double explicitHeight() const { return explicitHeight_; }
    void setSize(double width, double height);
    double minWidth() const { return minWidth_; }
    void setMinWidth(double value);
    double minHeight() const { return minHeight_; }
    void setMinHeight(double value);
    double maxWidth() const { return maxWidth_; }
    void setMaxWidth(double value);
    double maxHeight() const { return maxHeight_; }
    void setMaxHeight(double value);
    // The size found by the last validation.
    double actualWidth() const { return actualWidth_; }
    double actualHeight() const { return actualHeight_; }

    // The validated size times the scale. Setting makes the size explicit.
    double width() const override;
    void setWidth(double value) override;
    double height() const override;
    void setHeight(double value) override;

    // Does the pending work now (initialising first when needed). Cheap when nothing changed.
    void validate();
    void invalidate(Invalidation flags = Invalidation::All);
    // True when any of the flags waits for validation (or is being validated now).
    bool isInvalid(Invalidation flags = Invalidation::All) const;
    // How many times the control has drawn (validations that had work to do).
    int validationCount() const { return validationCount_; }

    // Parts that belong to the control itself rather than to its content.
    void addRawChild(std::shared_ptr<display::DisplayObject> child);
    void addRawChildAt(std::shared_ptr<display::DisplayObject> child, int index);
    void removeRawChild(const display::DisplayObject* child, bool dispose = false);
    bool isRawChild(const display::DisplayObject* child) const;
    // The children a layout places: content children (not raw) that are included in layout.
    std::vector<display::DisplayObject*> layoutChildren() const;

    // True while the control has taken over a touch (a scroller dragging its content), so that the
    // controls inside it do not treat its release as a tap.
    virtual bool claimsTouch(int touchId) const {
        (void)touchId;
        return false;
    }

    // After a validation changed the actual size.
    pf::core::Signal<> onResize;

    display::Rectangle localBounds() const override;
    void render(display::Painter& painter) override;
    void dispose() override;

protected:
    // Makes the control's parts; runs once, before the first styling.
    virtual void initialize() {}
    // Commits what is invalid (see isInvalid) and sizes the control (saveMeasurements).
    virtual void draw() {}
    // Sets the actual size from explicit sizes or else the measured one within min and max; returns
    // true when it changed.
    bool saveMeasurements(double measuredWidth, double measuredHeight);
    void stageChanged() override;

    // Cut when the control is disposed or destroyed.
    pf::core::ConnectionSet connections_;

private:
    void notifyAncestor();
    void styleNamesChanged();

    StyleNameList styleNames_;
    std::shared_ptr<StyleProvider> ownProvider_;
    std::vector<std::weak_ptr<display::DisplayObject>> rawChildren_;
    bool initialized_ = false;
    bool enabled_ = true;
    bool includeInLayout_ = true;
    bool validating_ = false;
    bool applyingStyles_ = false;
    Invalidation flags_ = Invalidation::All;
    Invalidation drawing_ = Invalidation::None;
    int validationCount_ = 0;
    double explicitWidth_ = kUnset;
    double explicitHeight_ = kUnset;
    double minWidth_ = 0;
    double minHeight_ = 0;
    double maxWidth_ = std::numeric_limits<double>::infinity();
    double maxHeight_ = std::numeric_limits<double>::infinity();
    double actualWidth_ = 0;
    double actualHeight_ = 0;
};

// The size a layout should use for an item: a control's actual size times its scale, or any other
// object's width and height.
double itemWidth(const display::DisplayObject& item);
double itemHeight(const display::DisplayObject& item);
// Validates the item when it is a control.
void validateItem(display::DisplayObject& item);
// Sets an item's size for a layout that stretches it (a control's explicit size; others' width/height).
void setItemWidth(display::DisplayObject& item, double width);
void setItemHeight(display::DisplayObject& item, double height);
// Moves the item so that the top-left corner of its box lands on (x, y) of its parent's space: a
// control's box is its actual size (its pivot taken into account), another object's its bounds.
void placeItem(display::DisplayObject& item, double x, double y);

}  // namespace pf::ui
