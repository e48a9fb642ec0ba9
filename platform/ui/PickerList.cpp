/*
 * Joins a button, a list and a replaceable pop-up manager into one chooser. The picker's own
 * selectedIndex_ is the reference: a pick in the list goes through setSelectedIndex(), and
 * openList() and draw() copy the index back to the list. The collection is shared with the list,
 * and its edits reach the selection through the connections made by watch(). Only the button is a
 * child of the picker; the list is handed to the pop-up manager when opened.
 */
#include "platform/ui/PickerList.h"

#include <stdexcept>
#include <string>

namespace pf::ui {

PickerList::PickerList()
    : data_(std::make_shared<ListCollection>()), button_(Button::create()), list_(List::create()) {
    button_->styleNameList().add(buttonStyleName_);
    button_->setName("pf-picker-list-button");
    list_->styleNameList().add(listStyleName_);
    list_->setDataProvider(data_);
    addRawChild(button_);
    watch();
    connections_ += button_->onTriggered.add([this] {
        if (isOpen()) {
            closeList();
        } else {
            openList();
        }
    });
    // The selection changes before the list closes, so onChange listeners run ahead of onClose
    // listeners.
    connections_ += list_->onTriggered.add([this](int index) {
        setSelectedIndex(index);
        closeList();
    });
    setPopUpContentManager(std::make_shared<VerticalCenteredPopUpContentManager>());
}

PickerList::~PickerList() {
    // Disconnected first, so that closing here dispatches no onClose from a picker being
    // destroyed.
    popUpConnection_.disconnect();
    if (popUps_ && popUps_->isOpen()) popUps_->close();
}

void PickerList::setDataProvider(std::shared_ptr<ListCollection> data) {
    // The old collection is let go first, so its later edits cannot move this selection.
    dataConnections_.disconnectAll();
    // Null becomes an empty collection, so data_ can be used without a null check.
    data_ = data ? std::move(data) : std::make_shared<ListCollection>();
    list_->setDataProvider(data_);
    watch();
    const bool had = selectedIndex_ != -1;
    selectedIndex_ = -1;
    invalidate(Invalidation::Data);
    if (had) onChange.dispatch();
}

void PickerList::watch() {
    detail::followSelection(*data_, selectedIndex_, *this, onChange, dataConnections_);
}

void PickerList::setLabelField(std::string field) {
    labelField_ = std::move(field);
    list_->labelField = labelField_;
    // labelField is a plain field of the list, so assigning it does not trigger a redraw by
    // itself.
    list_->invalidate(Invalidation::Data);
    invalidate(Invalidation::Data);
}

void PickerList::setPrompt(std::string prompt) {
    prompt_ = std::move(prompt);
    invalidate(Invalidation::Data);
}

void PickerList::setSelectedIndex(int index) {
    // With four items, -1 to 3 are accepted; -1 clears the selection and is the only valid index
    // for an empty collection.
    if (index < -1 || index >= data_->length()) {
        throw std::out_of_range("PickerList::setSelectedIndex: " + std::to_string(index) + " of " +
                                std::to_string(data_->length()));
    }
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    invalidate(Invalidation::Selected);
    onChange.dispatch();
}

// No selection yields JSON null, which callers cannot tell from a selected item that is itself
// null; refreshButton() shows the prompt for both.
ListCollection::Item PickerList::selectedItem() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= data_->length()) return nullptr;
    return data_->getItemAt(selectedIndex_);
}

void PickerList::setSelectedItem(const ListCollection::Item& item) {
    // An item that is not found gives -1 and so clears the selection; among equal items the first
    // is selected.
    setSelectedIndex(data_->getItemIndex(item));
}

void PickerList::swapStyleName(Control& control, const std::string& from, const std::string& to) {
    if (from == to) return;
    control.styleNameList().remove(from);
    control.styleNameList().add(to);
}

void PickerList::setCustomButtonStyleName(const std::string& name) {
    const std::string next = name.empty() ? kDefaultChildStyleNameButton : name;
    swapStyleName(*button_, buttonStyleName_, next);
    // Remembered so that the next swap removes exactly the name now on the button.
    buttonStyleName_ = next;
}

void PickerList::setCustomListStyleName(const std::string& name) {
    const std::string next = name.empty() ? kDefaultChildStyleNameList : name;
    swapStyleName(*list_, listStyleName_, next);
    listStyleName_ = next;
}

void PickerList::setPopUpContentManager(std::shared_ptr<PopUpContentManager> manager) {
    // The old manager is closed while still connected, so that its closing is announced through
    // onClose. A null manager is allowed: openList() then does nothing.
    if (popUps_ && popUps_->isOpen()) popUps_->close();
    popUpConnection_.disconnect();
    popUps_ = std::move(manager);
    if (popUps_) popUpConnection_ = popUps_->onClose.add([this] { onClose.dispatch(); });
}

void PickerList::openList() {
    if (!popUps_ || popUps_->isOpen() || !isEnabled()) return;
    list_->setSelectedIndex(selectedIndex_);
    popUps_->open(list_, button_);
    onOpen.dispatch();
}

void PickerList::closeList() {
    if (popUps_ && popUps_->isOpen()) popUps_->close();
}

void PickerList::setIsEnabled(bool value) {
    Control::setIsEnabled(value);
    button_->setIsEnabled(value);
    if (!value) closeList();
}

void PickerList::refreshButton() {
    const auto item = selectedItem();
    button_->setLabel(item.is_null() ? prompt_ : itemToLabel(item, labelField_));
}

void PickerList::draw() {
    // The label must be set before the button is validated, because the picker takes its own size
    // from the button.
    refreshButton();
    if (isSet(explicitWidth()) || isSet(explicitHeight())) {
        button_->setSize(explicitWidth(), explicitHeight());
    }
    button_->validate();
    saveMeasurements(button_->actualWidth(), button_->actualHeight());
    // The length check keeps an index beyond the list's collection from being passed on.
    if (list_->selectedIndex() != selectedIndex_ && selectedIndex_ < list_->dataProvider()->length()) {
        list_->setSelectedIndex(selectedIndex_);
    }
}

void PickerList::dispose() {
    // Closing comes before the disconnect, so listeners still receive onClose, unlike in the
    // destructor.
    closeList();
    popUpConnection_.disconnect();
    dataConnections_.disconnectAll();
    // The list is not a child of the picker, so it is disposed explicitly.
    list_->dispose();
    Control::dispose();
}

}  // namespace pf::ui
