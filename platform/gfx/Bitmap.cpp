/*
 * Converts pictures between PNG or JPEG bytes and a tightly packed RGBA array, four bytes a pixel
 * with no padding between rows. Decoding and encoding go through SDL surfaces, which are released
 * on the failure paths too, and errors come back as results with SDL's text. savePng() writes what
 * encodePng() produced. The premultiply functions convert colours to and from the form already
 * multiplied by alpha, with some rounding loss on the way back.
 */
#include "platform/gfx/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace pf::gfx {

namespace {

// SDL_image keeps module-wide state; it is brought up once for PNG and JPEG.
void ensureImageCodecs() {
    // The initialiser of a local static runs once, even if several threads arrive together.
    static const bool ready = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)ready;
}

}  // namespace

pf::core::Result<Bitmap> Bitmap::decode(std::span<const uint8_t> bytes) {
    using R = pf::core::Result<Bitmap>;
    if (bytes.empty()) return R::failure("image data is empty");
    ensureImageCodecs();
    // The stream reads the caller's bytes in place without copying them, so they must stay valid
    // until the load below is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return R::failure(std::string("image data: ") + SDL_GetError());
    // Both probes put the stream back where it was, so the second probe and the load start from
    // the first byte.
    const bool png = IMG_isPNG(rw) != 0;
    const bool jpg = IMG_isJPG(rw) != 0;
    if (!png && !jpg) {
        SDL_RWclose(rw);
        return R::failure("image data is neither PNG nor JPEG");
    }
    // The 1 hands the stream over to SDL_image, which closes it on failure as well; closing it
    // here again would free it twice.
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (decoded == nullptr) return R::failure(std::string("cannot decode image: ") + IMG_GetError());
    Bitmap bitmap;
    bitmap.width = decoded->w;
    bitmap.height = decoded->h;
    // The casts come before the multiplication: 30000 x 30000 x 4 is 3.6 billion, more than an int
    // holds.
    bitmap.rgba.resize(static_cast<std::size_t>(decoded->w) * static_cast<std::size_t>(decoded->h) * 4);
    // Straight from the decoded surface into the bitmap, so that a large picture is held at most
    // twice while it is converted. Palette surfaces need SDL's surface conversion.
    if (!SDL_ISPIXELFORMAT_INDEXED(decoded->format->format)) {
        // Some surfaces allow access to their pixels only while locked.
        SDL_LockSurface(decoded);
        const int converted =
            SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels,
                              decoded->pitch, SDL_PIXELFORMAT_RGBA32, bitmap.rgba.data(), decoded->w * 4);
        SDL_UnlockSurface(decoded);
        // Freed before the result is tested, so that both outcomes release it.
        SDL_FreeSurface(decoded);
        if (converted != 0) return R::failure(std::string("cannot convert image: ") + SDL_GetError());
    } else {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (rgba == nullptr) return R::failure(std::string("cannot convert image: ") + SDL_GetError());
        SDL_LockSurface(rgba);
        const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        // Copied row by row because a surface's pitch may be larger than the width times 4, while
        // the bitmap has no gaps.
        for (int row = 0; row < rgba->h; ++row) {
            std::memcpy(
                bitmap.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                rowBytes);
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    if (bitmap.width <= 0 || bitmap.height <= 0) return R::failure("image has no pixels");
    return bitmap;
}

// Reads the size from the header without decoding. Nothing after the height is checked, so a size
// returned here does not mean that decode() will succeed.
std::optional<std::pair<int, int>> Bitmap::pngSize(std::span<const uint8_t> bytes) {
    // The signature, then the IHDR chunk: its length (13), its type, width and height (big-endian).
    static constexpr uint8_t kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // 16 bytes of fixed start and 8 of dimensions: anything shorter than 24 bytes is refused
    // before it is read.
    if (bytes.size() < sizeof kStart + 8 || std::memcmp(bytes.data(), kStart, sizeof kStart) != 0) {
        return std::nullopt;
    }
    auto bigEndian = [&](std::size_t at) {
        // Each byte is widened to unsigned first, as shifting a high byte by 24 could overflow a
        // signed int. The bytes 0, 0, 1, 0 give 256.
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    const uint32_t width = bigEndian(sizeof kStart);
    const uint32_t height = bigEndian(sizeof kStart + 4);
    // The format allows up to 2^31 - 1 a side.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
    return std::pair<int, int>(static_cast<int>(width), static_cast<int>(height));
}

pf::core::Result<std::vector<uint8_t>> Bitmap::encodePng() const {
    using R = pf::core::Result<std::vector<uint8_t>>;
    if (width <= 0 || height <= 0) return R::failure("empty picture");
    ensureImageCodecs();
    // SDL wants writable pixels and the surface only borrows them, so the copy must outlive it.
    // The surface covers width * height * 4 bytes, which rgba has to hold.
    std::vector<uint8_t> copy = rgba;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return R::failure(std::string("picture surface: ") + SDL_GetError());
    // Grows a memory buffer as SDL_image writes the PNG into it.
    std::vector<uint8_t> out;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        SDL_FreeSurface(surface);
        return R::failure("out of memory");
    }
    // SDL's callbacks are plain function pointers and cannot capture, so the stream itself carries
    // the address of the output buffer.
    rw->hidden.unknown.data1 = &out;
    rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
        auto* buffer = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(ptr);
        buffer->insert(buffer->end(), p, p + size * num);
        // SDL expects the number of objects written, not bytes.
        return num;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // The stream only appends: the requested position is ignored and the current end is reported,
    // which also answers a question for the position.
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // The 1 closes the stream through the callback above, which frees the stream but leaves the
    // buffer intact.
    const int rc = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (rc != 0) return R::failure(std::string("cannot encode PNG: ") + IMG_GetError());
    return out;
}

pf::core::Status Bitmap::savePng(const std::filesystem::path& file) const {
    // Encoded before the file is opened, because "wb" empties an existing file; a picture that
    // cannot be encoded leaves the old file alone.
    auto bytes = encodePng();
    if (!bytes) return pf::core::Status::failure(bytes.error());
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "wb");
    if (rw == nullptr)
        return pf::core::Status::failure("cannot write " + file.string() + ": " + SDL_GetError());
    // With an object size of 1 the count returned is in bytes, so a short write shows up in the
    // comparison below.
    const size_t written = SDL_RWwrite(rw, bytes->data(), 1, bytes->size());
    // Closing can fail too, when buffered data is written out at last, so its result counts as
    // part of the write.
    const int closed = SDL_RWclose(rw);
    if (written != bytes->size() || closed != 0) {
        return pf::core::Status::failure("cannot write " + file.string());
    }
    return pf::core::Status::success();
}

std::vector<uint8_t> Bitmap::premultiplied() const {
    return premultiply(rgba);
}

std::vector<uint8_t> Bitmap::premultiply(std::vector<uint8_t> pixels) {
    // Bytes after the last whole pixel are left as they are.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha
        // 255 keeps the colour and alpha 0 turns it to 0.
        pixels[i] = static_cast<uint8_t>((pixels[i] * a + 127) / 255);
        pixels[i + 1] = static_cast<uint8_t>((pixels[i + 1] * a + 127) / 255);
        pixels[i + 2] = static_cast<uint8_t>((pixels[i + 2] * a + 127) / 255);
    }
    return pixels;
}

Bitmap Bitmap::fromPremultiplied(int width, int height, std::vector<uint8_t> pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        // Alpha 0 would divide by zero and has no colour to recover; at 255 the values are already
        // right.
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Adding half of alpha rounds to the nearest value: 100 at alpha 128 gives 25564 / 128
            // = 199, one less than the 200 it may have come from.
            const unsigned v = (pixels[i + static_cast<std::size_t>(c)] * 255 + a / 2) / a;
            // A colour larger than its alpha would leave the byte range: 200 at alpha 100 gives
            // 510, which is held at 255.
            pixels[i + static_cast<std::size_t>(c)] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
    return Bitmap{width, height, std::move(pixels)};
}

}  // namespace pf::gfx
