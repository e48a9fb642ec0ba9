#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TextRenderer.h"

namespace pf::ui {

// The header or footer of one group of a grouped list (kind "GroupedListHeaderOrFooterRenderer").
// Its content comes from the group's header (or footer) value: a text shows itself; a record shows
// its contentSourceField member as a picture by URL (an image loader made by contentLoaderFactory)
// when it has one, else its contentLabelField member as text; anything else shows nothing. The
// content is aligned within the paddings over a stretched background skin; without an explicit
// size the renderer is as large as its content plus paddings, within its minimum and maximum.
//
// Made and owned by its list, which gives it its data and group index.
class GroupedListHeaderOrFooterRenderer : public Control {
public:
    GroupedListHeaderOrFooterRenderer();
    static std::shared_ptr<GroupedListHeaderOrFooterRenderer> create() {
        return std::make_shared<GroupedListHeaderOrFooterRenderer>();
    }
    std::string_view styleKind() const override { return "GroupedListHeaderOrFooterRenderer"; }

    const pf::json::Value& data() const { return data_; }
    void setData(pf::json::Value data);
    int groupIndex() const { return groupIndex_; }
    void setGroupIndex(int index) { groupIndex_ = index; }

    std::string contentLabelField = "label";
    std::string contentSourceField = "source";
    // Null: ImageLoader::create.
    ImageLoaderFactory contentLoaderFactory;

    // The text shown (empty when the content is a picture or nothing).
    const std::string& label() const { return contentLabel_->text(); }
    // The picture shown, or null.
    const std::shared_ptr<ImageLoader>& contentImage() const { return contentImage_; }
    TextRenderer& contentLabelRenderer() { return *contentLabel_; }
    void setContentLabelFormat(std::optional<text::ElementFormat> format);
    void setDisabledContentLabelFormat(std::optional<text::ElementFormat> format);

    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    void setPadding(double value);
    double paddingTop = 0;
    double paddingRight = 0;
    double paddingBottom = 0;
    double paddingLeft = 0;
    // Re-reads the layout fields above at the next validation.
    void invalidateLayout() { invalidate(Invalidation::Layout); }

    const std::shared_ptr<display::DisplayObject>& backgroundSkin() const { return background_; }
    void setBackgroundSkin(std::shared_ptr<display::DisplayObject> skin);

    void setIsEnabled(bool value) override;

protected:
    void draw() override;

private:
    void refreshContent();

    pf::json::Value data_;
    int groupIndex_ = -1;
    std::shared_ptr<TextRenderer> contentLabel_;
    std::shared_ptr<ImageLoader> contentImage_;
    std::string shownSource_;
    std::shared_ptr<display::DisplayObject> background_;
};

}  // namespace pf::ui
