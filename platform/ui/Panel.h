#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Header.h"
#include "platform/ui/ScrollContainer.h"

namespace pf::ui {

// A scroll container framed by a header above its content and an optional footer below it (kind
// "Panel"): the frame of every dialog. The header comes from headerFactory when the panel
// first validates and carries the panel's header style name (the kit's own name unless
// customHeaderStyleName is set); the footer likewise from footerFactory. Both span the panel's
// width; the content's view port lies between them.
class Panel : public ScrollContainer {
public:
    static inline const std::string kDefaultChildStyleNameHeader = "pf-panel-header";

    Panel();
    static std::shared_ptr<Panel> create() { return std::make_shared<Panel>(); }
    std::string_view styleKind() const override { return "Panel"; }

    std::function<std::shared_ptr<Header>()> headerFactory;
    std::function<std::shared_ptr<display::DisplayObject>()> footerFactory;
    // Set before the panel initialises (a style function may set it).
    std::string customHeaderStyleName;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    // Null until the panel first validates (made after its styling, so that its style can name them).
    const std::shared_ptr<Header>& header() const { return header_; }
    const std::shared_ptr<display::DisplayObject>& footer() const { return footer_; }

protected:
    double chromeTop(double width) override;
    double chromeBottom(double width) override;
    double chromeWidth() override;
    void placeChrome() override;
    // Makes the header and footer on the first validation.
    void ensureChrome();
    // The style name given to the header (subclasses such as alerts use their own).
    virtual const std::string& headerStyleName() const;

private:
    std::string title_;
    std::shared_ptr<Header> header_;
    std::shared_ptr<display::DisplayObject> footer_;
    bool chromeMade_ = false;
};

}  // namespace pf::ui
