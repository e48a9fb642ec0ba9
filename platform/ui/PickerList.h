#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/PopUpContentManager.h"

namespace pf::ui {

// A button that opens a list of items to choose one (kind "PickerList"). The button shows the
// selected item's label (labelField of a record) or the prompt; a tap on it opens the list through
// the pop-up content manager (a vertically centred pop-up unless replaced; a callout above the
// button is the other), and picking an item selects it and closes the list. openList and closeList
// work also while the picker itself is not on the stage.
//
// Selection: onChange follows every change of the selected index, by the user or by code, and never
// an assignment of the same index. Edits of the items around the selection re-map the index so that
// the same item stays selected, without an event; removing the selected item clears the selection
// (an event), and so does replacing all items when something was selected.
//
// The button and the list exist from construction, so that style functions can reach them; they
// carry the kit's own style names unless customButtonStyleName / customListStyleName replace them.
class PickerList : public Control {
public:
    static inline const std::string kDefaultChildStyleNameButton = "pf-picker-list-button";
    static inline const std::string kDefaultChildStyleNameList = "pf-picker-list-list";

    PickerList();
    ~PickerList() override;
    static std::shared_ptr<PickerList> create() { return std::make_shared<PickerList>(); }
    std::string_view styleKind() const override { return "PickerList"; }

    const std::shared_ptr<ListCollection>& dataProvider() const { return data_; }
    void setDataProvider(std::shared_ptr<ListCollection> data);
    const std::string& labelField() const { return labelField_; }
    void setLabelField(std::string field);
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt);

    int selectedIndex() const { return selectedIndex_; }
    // Out of range raises std::out_of_range.
    void setSelectedIndex(int index);
    ListCollection::Item selectedItem() const;
    void setSelectedItem(const ListCollection::Item& item);

    const std::shared_ptr<Button>& button() const { return button_; }
    const std::shared_ptr<List>& list() const { return list_; }
    void setCustomButtonStyleName(const std::string& name);
    void setCustomListStyleName(const std::string& name);

    const std::shared_ptr<PopUpContentManager>& popUpContentManager() const { return popUps_; }
    void setPopUpContentManager(std::shared_ptr<PopUpContentManager> manager);

    void openList();
    void closeList();
    bool isOpen() const { return popUps_ && popUps_->isOpen(); }

    pf::core::Signal<> onChange;
    pf::core::Signal<> onOpen;
    pf::core::Signal<> onClose;

    void setIsEnabled(bool value) override;
    void dispose() override;

protected:
    void draw() override;

private:
    void watch();
    void refreshButton();
    static void swapStyleName(Control& control, const std::string& from, const std::string& to);

    std::shared_ptr<ListCollection> data_;
    std::string labelField_ = "label";
    std::string prompt_;
    int selectedIndex_ = -1;
    std::shared_ptr<Button> button_;
    std::shared_ptr<List> list_;
    std::string buttonStyleName_ = kDefaultChildStyleNameButton;
    std::string listStyleName_ = kDefaultChildStyleNameList;
    std::shared_ptr<PopUpContentManager> popUps_;
    pf::core::ConnectionSet dataConnections_;
    pf::core::ScopedConnection popUpConnection_;
};

}  // namespace pf::ui
