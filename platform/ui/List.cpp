/*
 * Shows a collection through item renderers and keeps one selected index in step with it. Edits of
 * the collection reach followSelection(), which adjusts selectedIndex_ at once and invalidates the
 * data; the next draw() remakes the renderers, passes them the selected and enabled state and
 * leaves placing to layoutScroller(). Taps travel back from the renderers to setSelectedIndex().
 * There are two connection sets because one lasts as long as the collection is installed and the
 * other only until the renderers are remade.
 */
#include "platform/ui/List.h"

#include <stdexcept>
#include <string>

namespace pf::ui {

List::List() {
    auto layout = std::make_shared<VerticalLayout>();
    layout->horizontalAlign = HorizontalAlign::Justify;
    setLayout(layout);
    itemRendererFactory = [] { return ListItemRenderer::create(); };
}

List::~List() {
    // The listeners hold plain pointers into this list and the collection is shared and may
    // outlive it, so they must be cut here.
    dataConnections_.disconnectAll();
    rendererConnections_.disconnectAll();
}

void List::setDataProvider(std::shared_ptr<ListCollection> data) {
    dataConnections_.disconnectAll();
    data_ = std::move(data);
    watch();
    // The old index meant an item of the old collection, so it is dropped. The event waits until
    // the end, when a handler sees the new data with nothing selected.
    const bool hadSelection = selectedIndex_ != -1;
    selectedIndex_ = -1;
    invalidate(Invalidation::Data);
    if (hadSelection) onChange.dispatch();
}

void List::watch() {
    if (!data_) return;
    detail::followSelection(*data_, selectedIndex_, *this, onChange, dataConnections_);
}

void List::setSelectedIndex(int index) {
    // Without a collection the length is 0 and only -1, no selection, is accepted.
    const int length = data_ ? data_->length() : 0;
    if (index < -1 || index >= length) {
        throw std::out_of_range("List::setSelectedIndex: " + std::to_string(index) + " of " +
                                std::to_string(length));
    }
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    invalidate(Invalidation::Selected);
    onChange.dispatch();
}

ListCollection::Item List::selectedItem() const {
    if (!data_ || selectedIndex_ < 0 || selectedIndex_ >= data_->length()) return nullptr;
    return data_->getItemAt(selectedIndex_);
}

void List::syncRenderers() {
    const int length = data_ ? data_->length() : 0;
    // Renderers are remade for the items (a list of this kit holds few items; none are recycled).
    rendererConnections_.disconnectAll();
    for (auto& r : renderers_) removeChild(r.get(), true);
    renderers_.clear();
    for (int i = 0; i < length; ++i) {
        auto renderer = itemRendererFactory ? itemRendererFactory() : ListItemRenderer::create();
        if (!renderer) continue;
        if (!customItemRendererStyleName.empty()) renderer->styleNameList().add(customItemRendererStyleName);
        const auto& item = data_->getItemAt(i);
        renderer->setData(item, i, labelField);
        if (iconFunction) renderer->setDefaultIcon(iconFunction(item));
        if (accessoryFunction) renderer->setAccessory(accessoryFunction(item));
        // Has to follow setData(), which supplies the item and field behind the label.
        renderer->setName("item:" + renderer->label());
        // The index is captured, not the item, so it can be out of date between an edit and the
        // next draw(); the length check covers an index now past the end. Selection comes first,
        // so onTriggered handlers already see the new selectedIndex().
        rendererConnections_ += renderer->onTriggered.add([this, i] {
            if (isSelectable && data_ && i < data_->length()) setSelectedIndex(i);
            onTriggered.dispatch(i);
        });
        addChild(renderer);
        renderers_.push_back(std::move(renderer));
    }
}

void List::draw() {
    // A change of selection alone keeps the renderers and only refreshes their state below.
    if (isInvalid(Invalidation::Data) ||
        static_cast<int>(renderers_.size()) != (data_ ? data_->length() : 0)) {
        syncRenderers();
    }
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        renderers_[i]->setIsSelected(static_cast<int>(i) == selectedIndex_);
        renderers_[i]->setIsEnabled(isEnabled());
    }
    layoutScroller();
}

void List::dispose() {
    dataConnections_.disconnectAll();
    rendererConnections_.disconnectAll();
    renderers_.clear();
    ScrollContainer::dispose();
}

namespace detail {

void followSelection(ListCollection& data, int& selectedIndex, Control& owner, pf::core::Signal<>& onChange,
                     pf::core::ConnectionSet& connections) {
    int* selected = &selectedIndex;
    Control* control = &owner;
    pf::core::Signal<>* changed = &onChange;
    connections += data.onAddItem.add([selected, control](int index) {
        // With item 2 selected, an addition at 0 or 2 moves the selection to 3 and one at 3 leaves
        // it. No event follows, as the same item stays selected.
        if (*selected >= 0 && index <= *selected) ++*selected;
        control->invalidate(Invalidation::Data);
    });
    connections += data.onRemoveItem.add([selected, control, changed](int index) {
        control->invalidate(Invalidation::Data);
        // With item 3 selected, removing 1 silently gives 2, removing 3 gives -1 with an event,
        // and removing 5 changes nothing.
        if (index < *selected) {
            --*selected;
        } else if (index == *selected) {
            *selected = -1;
            changed->dispatch();
        }
    });
    // The index stays on the replaced position, so selectedItem() returns the new item without an
    // onChange.
    connections += data.onReplaceItem.add([control](int) { control->invalidate(Invalidation::Data); });
    connections += data.onReset.add([selected, control, changed] {
        control->invalidate(Invalidation::Data);
        if (*selected != -1) {
            *selected = -1;
            changed->dispatch();
        }
    });
}

}  // namespace detail

}  // namespace pf::ui
