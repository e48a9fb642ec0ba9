#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/display/Image.h"
#include "platform/net/RequestHandle.h"
#include "platform/ui/Control.h"

namespace pf::ui {

// A picture from a URL (fetched through the app's HTTP client when the loader validates) or from
// bytes (kind "ImageLoader"). The picture is shown at its pixel size times textureScale unless the
// loader is given a size. onComplete follows a shown picture; a failed transfer or HTTP status gives
// onIoError, a refused secure connection onSecurityError, and bytes that are no picture onIoError,
// each with a readable text. A new source cancels the transfer under way; no callback reaches a
// loader that is gone.
class ImageLoader : public Control {
public:
    ImageLoader() = default;
    ~ImageLoader() override;
    static std::shared_ptr<ImageLoader> create() { return std::make_shared<ImageLoader>(); }
    std::string_view styleKind() const override { return "ImageLoader"; }

    const std::string& source() const { return url_; }
    void setSource(std::string url);
    void setSourceBytes(std::vector<uint8_t> bytes);
    double textureScale = 1;

    bool isLoaded() const { return image_ != nullptr; }
    const std::shared_ptr<display::Image>& image() const { return image_; }

    pf::core::Signal<> onComplete;
    pf::core::Signal<const std::string&> onIoError;
    pf::core::Signal<const std::string&> onSecurityError;

    void dispose() override;

protected:
    void draw() override;

private:
    void show(const std::string& bytes);
    void clearImage();

    std::string url_;
    std::vector<uint8_t> bytes_;
    bool fromBytes_ = false;
    bool pending_ = false;
    pf::net::RequestHandle request_;
    std::shared_ptr<display::Image> image_;
};

// Makes the loaders that controls show pictures by URL with (item icons and accessories, header and
// footer content); the theme sets one so that they share its texture scale.
using ImageLoaderFactory = std::function<std::shared_ptr<ImageLoader>()>;

}  // namespace pf::ui
