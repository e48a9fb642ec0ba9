/*
 * Turns a source, either a URL or raw bytes, into an image child fitted to the control. The
 * setters only record the source and mark it pending; draw() takes it up once, decoding bytes on
 * the spot or starting a request whose completion calls show(). Both routes decode in show(),
 * which swaps the image and invalidates the layout so that a later draw() measures it. request_
 * holds the transfer under way, which a new source, dispose() and the destructor cancel.
 */
#include "platform/ui/ImageLoader.h"

#include <span>

#include "platform/display/Texture.h"
#include "platform/net/HttpClient.h"

namespace pf::ui {

ImageLoader::~ImageLoader() {
    request_.cancel();
}

void ImageLoader::setSource(std::string url) {
    request_.cancel();
    url_ = std::move(url);
    fromBytes_ = false;
    // An empty URL starts no fetch, and the image already shown stays.
    pending_ = !url_.empty();
    invalidate(Invalidation::Data);
}

void ImageLoader::setSourceBytes(std::vector<uint8_t> bytes) {
    request_.cancel();
    url_.clear();
    bytes_ = std::move(bytes);
    fromBytes_ = true;
    pending_ = true;
    invalidate(Invalidation::Data);
}

void ImageLoader::clearImage() {
    if (!image_) return;
    if (auto texture = image_->texture()) texture->dispose();
    removeRawChild(image_.get(), true);
    image_.reset();
}

void ImageLoader::show(const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    auto texture = display::Texture::fromImageBytes(std::span<const uint8_t>(data, bytes.size()));
    if (!texture.ok()) {
        onIoError.dispatch("not a picture: " + texture.error());
        return;
    }
    // Runs only once decoding has succeeded, so bytes that are no picture leave the previous image
    // in place.
    clearImage();
    image_ = display::Image::create(texture.value());
    image_->setTouchable(false);
    addRawChild(image_);
    invalidate(Invalidation::Layout);
    onComplete.dispatch();
}

void ImageLoader::draw() {
    if (pending_) {
        // Cleared before the work, so that a draw() for layout alone does not load again and a
        // source set by an onComplete handler stays pending.
        pending_ = false;
        if (fromBytes_) {
            const std::string bytes(bytes_.begin(), bytes_.end());
            bytes_.clear();
            show(bytes);
        } else {
            // The callbacks hold a weak pointer so that a slow transfer neither keeps the loader
            // alive nor calls one that is gone.
            std::weak_ptr<display::DisplayObject> weak = weak_from_this();
            pf::net::HttpRequest request;
            request.url = url_;
            pf::net::HttpCallbacks callbacks;
            callbacks.onComplete = [weak](const pf::net::HttpResponse& response) {
                if (auto self = std::dynamic_pointer_cast<ImageLoader>(weak.lock()))
                    self->show(response.body);
            };
            callbacks.onError = [weak](const pf::net::HttpError& error) {
                auto self = std::dynamic_pointer_cast<ImageLoader>(weak.lock());
                if (!self) return;
                if (error.kind == pf::net::HttpErrorKind::SecurityError) {
                    self->onSecurityError.dispatch(error.text);
                } else {
                    self->onIoError.dispatch(error.text);
                }
            };
            request_ = pf::net::HttpClient::instance().send(std::move(request), std::move(callbacks));
        }
    }
    double w = 0;
    double h = 0;
    if (image_ && image_->texture()) {
        // A texture 200 wide with textureScale 0.5 measures 100; without an image the loader
        // measures 0 x 0.
        w = image_->texture()->nativeWidth() * textureScale;
        h = image_->texture()->nativeHeight() * textureScale;
    }
    saveMeasurements(w, h);
    if (image_) {
        image_->setPosition(0, 0);
        image_->setSize(actualWidth(), actualHeight());
    }
}

void ImageLoader::dispose() {
    request_.cancel();
    clearImage();
    Control::dispose();
}

}  // namespace pf::ui
