/*
 * Adds a header and a footer around a scroll container's content. ensureChrome() builds both once
 * from their factories, and the chrome methods then measure and place them for the base class.
 * chromeWidth() triggers the building; chromeTop() and chromeBottom() count only what already
 * exists.
 */
#include "platform/ui/Panel.h"

#include <algorithm>

namespace pf::ui {

Panel::Panel() {
    headerFactory = [] { return Header::create(); };
    setLayout(std::make_shared<VerticalLayout>());
}

void Panel::setTitle(std::string title) {
    title_ = std::move(title);
    if (header_) header_->setTitle(title_);
    invalidate(Invalidation::Data);
}

const std::string& Panel::headerStyleName() const {
    // Both choices are stored strings, so the returned reference never points to a temporary.
    return customHeaderStyleName.empty() ? kDefaultChildStyleNameHeader : customHeaderStyleName;
}

void Panel::ensureChrome() {
    if (chromeMade_) return;
    // Set before the factories run, so a factory that returns null is not asked again.
    chromeMade_ = true;
    if (headerFactory) header_ = headerFactory();
    if (header_) {
        header_->styleNameList().add(headerStyleName());
        // An empty title is not passed on, which keeps a title the factory may have given the
        // header.
        if (!title_.empty()) header_->setTitle(title_);
        addRawChild(header_);
    }
    if (footerFactory) footer_ = footerFactory();
    if (footer_) addRawChild(footer_);
}

double Panel::chromeWidth() {
    ensureChrome();
    double w = 0;
    if (header_) {
        // Clears the width chromeTop() assigned in an earlier pass, so the header reports its
        // natural width.
        header_->setWidth(kUnset);
        header_->validate();
        w = header_->actualWidth();
    }
    if (footer_) {
        validateItem(*footer_);
        w = std::max(w, footer_->width());
    }
    return w;
}

double Panel::chromeTop(double width) {
    if (!header_) return 0;
    header_->setWidth(width);
    header_->validate();
    header_->setPosition(0, 0);
    return header_->actualHeight();
}

double Panel::chromeBottom(double width) {
    if (!footer_) return 0;
    setItemWidth(*footer_, width);
    validateItem(*footer_);
    return footer_->height();
}

}  // namespace pf::ui

namespace pf::ui {

void Panel::placeChrome() {
    // Needs the panel's final height and the footer height from chromeBottom(): 400 and 50 give y
    // = 350.
    if (footer_) placeItem(*footer_, 0, actualHeight() - footer_->height());
}

}  // namespace pf::ui
