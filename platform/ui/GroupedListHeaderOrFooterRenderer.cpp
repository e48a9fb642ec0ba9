/*
 * Shows one JSON value as either a line of text or a picture, aligned over a background. Setters
 * store their value and invalidate; the next draw turns new data into content through
 * refreshContent, measures that content, fixes the control's own size and then places everything.
 * The label exists for the whole life of the control and is hidden when empty, while the image
 * loader comes and goes with its source.
 */
#include "platform/ui/GroupedListHeaderOrFooterRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pf::ui {

namespace {
// The member as text: texts as they are, other values as JSON, nothing when absent or null.
std::string memberText(const pf::json::Value& record, const std::string& field) {
    const auto it = record.find(field);
    if (it == record.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

GroupedListHeaderOrFooterRenderer::GroupedListHeaderOrFooterRenderer()
    : contentLabel_(TextRenderer::create()) {
    addRawChild(contentLabel_);
}

// The label and picture change only at the next validation, so label() still returns the earlier
// text until then.
void GroupedListHeaderOrFooterRenderer::setData(pf::json::Value data) {
    data_ = std::move(data);
    invalidate(Invalidation::Data);
}

void GroupedListHeaderOrFooterRenderer::setContentLabelFormat(std::optional<text::ElementFormat> format) {
    contentLabel_->setElementFormat(std::move(format));
    invalidate(Invalidation::Styles);
}

void GroupedListHeaderOrFooterRenderer::setDisabledContentLabelFormat(
    std::optional<text::ElementFormat> format) {
    contentLabel_->setDisabledElementFormat(std::move(format));
    invalidate(Invalidation::Styles);
}

void GroupedListHeaderOrFooterRenderer::setPadding(double value) {
    paddingTop = paddingRight = paddingBottom = paddingLeft = value;
    invalidate(Invalidation::Layout);
}

void GroupedListHeaderOrFooterRenderer::setBackgroundSkin(std::shared_ptr<display::DisplayObject> skin) {
    // Setting the same skin again must stop here, or it would be removed from the control it is to
    // stay in.
    if (background_ == skin) return;
    if (background_) removeRawChild(background_.get(), true);
    background_ = std::move(skin);
    if (background_) {
        // Untouchable, so that taps are not caught by the skin, and at index 0 so that it lies
        // beneath the label and the picture.
        background_->setTouchable(false);
        addRawChildAt(background_, 0);
    }
    invalidate(Invalidation::Skin);
}

void GroupedListHeaderOrFooterRenderer::setIsEnabled(bool value) {
    Control::setIsEnabled(value);
    // The label keeps an enabled state of its own, which has to follow for its disabled format to
    // apply.
    contentLabel_->setIsEnabled(value);
}

void GroupedListHeaderOrFooterRenderer::refreshContent() {
    std::string text;
    std::string source;
    // At most one of text and source ends up filled. A source wins over the label member, and a
    // bare number such as 12 is shown as its JSON text.
    if (data_.is_string()) {
        text = data_.get<std::string>();
    } else if (data_.is_object()) {
        source = memberText(data_, contentSourceField);
        if (source.empty()) text = memberText(data_, contentLabelField);
    } else if (!data_.is_null()) {
        text = data_.dump();
    }
    contentLabel_->setText(text);
    contentLabel_->setVisible(!text.empty());
    // An unchanged source keeps its loader, so new data with the same picture does not start
    // another load.
    if (source == shownSource_) return;
    shownSource_ = source;
    if (contentImage_) {
        removeRawChild(contentImage_.get(), true);
        contentImage_.reset();
    }
    if (source.empty()) return;
    contentImage_ = contentLoaderFactory ? contentLoaderFactory() : ImageLoader::create();
    if (!contentImage_) return;
    contentImage_->setTouchable(false);
    contentImage_->setSource(source);
    addRawChild(contentImage_);
}

void GroupedListHeaderOrFooterRenderer::draw() {
    if (isInvalid(Invalidation::Data)) refreshContent();
    const double padH = paddingLeft + paddingRight;
    const double padV = paddingTop + paddingBottom;
    // A picture takes precedence over the label. With neither, content is null and the control
    // measures as its paddings alone.
    Control* content = contentImage_              ? static_cast<Control*>(contentImage_.get())
                       : contentLabel_->visible() ? static_cast<Control*>(contentLabel_.get())
                                                  : nullptr;
    // The width limit must be set before validate, as it affects the measured text. An explicit
    // width of 200 with paddings of 10 leaves 180; paddings wider than the control give 0, and an
    // unbounded maximum stays infinite.
    if (content == contentLabel_.get()) {
        const double room = isSet(explicitWidth()) ? explicitWidth() - padH : maxWidth() - padH;
        contentLabel_->setMaxWidth(std::isfinite(room) ? std::max(0.0, room)
                                                       : std::numeric_limits<double>::infinity());
    }
    double contentW = 0;
    double contentH = 0;
    if (content != nullptr) {
        content->validate();
        contentW = content->actualWidth();
        contentH = content->actualHeight();
    }
    // Settles the actual size, which the skin and the alignment below read, so it has to come
    // after measuring and before both.
    saveMeasurements(contentW + padH, contentH + padV);
    if (background_) {
        background_->setPosition(0, 0);
        background_->setWidth(actualWidth());
        background_->setHeight(actualHeight());
    }
    if (content == nullptr) return;
    // With a width of 200, paddings of 10 and content 60 wide, innerW is 180: centred content
    // starts at 10 + 60 = 70, right-aligned content at 10 + 120 = 130.
    const double innerW = std::max(0.0, actualWidth() - padH);
    const double innerH = std::max(0.0, actualHeight() - padV);
    double x = paddingLeft;
    if (horizontalAlign == HorizontalAlign::Center) x += (innerW - contentW) / 2;
    if (horizontalAlign == HorizontalAlign::Right) x += innerW - contentW;
    double y = paddingTop;
    if (verticalAlign == VerticalAlign::Middle) y += (innerH - contentH) / 2;
    if (verticalAlign == VerticalAlign::Bottom) y += innerH - contentH;
    placeItem(*content, x, y);
}

}  // namespace pf::ui
