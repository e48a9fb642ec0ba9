/*
 * Adds three routes to the server: two control routes that script and describe the tournaments,
 * and one that draws a placeholder PNG for a player id. The control routes only pass the request
 * and the server's clock to the tournaments object in the shared state, which does its own
 * checking and locking, and reply with its description. The picture route uses no shared state: it
 * checks the two sides, paints the pixels in memory, packs them with zlib and wraps them in PNG
 * chunks.
 */
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "devserver/GameServerState.h"
#include "devserver/Server.h"
#include "devserver/StateHandlers.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

namespace {

using Json = nlohmann::json;

// At this limit the unpacked rows take 512 * (1 + 3 * 512) = 786944 bytes, which bounds the work
// of one request.
constexpr int kMaxPictureSide = 512;
constexpr int kDefaultPictureSide = 70;

// PNG stores its integers with the most significant byte first, whatever the host's byte order: 70
// becomes 00 00 00 46.
void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The length field counts the data alone, while the checksum covers type and data; readers reject
// chunks that mix these up. Exactly four characters of the type are read.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                     static_cast<uInt>(typed.size()))));
}

// A placeholder profile picture: a head and shoulders in a lighter shade on a background whose
// colour comes from the id, so that a screenshot tells the players apart. An RGB PNG.
std::string placeholderPicture(const std::string& id, int width, int height) {
    // The hash value depends on the standard library, so a colour is not fixed across platforms.
    const uint32_t hash = static_cast<uint32_t>(std::hash<std::string>{}(id));
    // Each channel lands between 64 and 191, which leaves room for the lighter figure: a channel
    // of 100 becomes 100 + 155 / 2 = 177.
    const uint8_t background[3] = {static_cast<uint8_t>(64 + (hash & 0x7f)),
                                   static_cast<uint8_t>(64 + ((hash >> 8) & 0x7f)),
                                   static_cast<uint8_t>(64 + ((hash >> 16) & 0x7f))};
    std::string rows;
    // One filter byte and three colour bytes per pixel: a 70 by 70 picture needs 70 * 211 = 14770
    // bytes.
    rows.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            // Pixel centres are scaled by their own side, so a picture that is not square
            // stretches the figure instead of cropping it.
            const double u = (x + 0.5) / width - 0.5;
            const double v = (y + 0.5) / height;
            // A circle of radius 0.2; the shoulders are the top of a larger circle centred just
            // below the lower edge.
            const bool head = u * u + (v - 0.38) * (v - 0.38) < 0.04;
            const bool shoulders = v > 0.7 && u * u + (v - 1.05) * (v - 1.05) < 0.13;
            for (const uint8_t channel : background) {
                rows.push_back(
                    static_cast<char>(head || shoulders ? channel + (255 - channel) / 2 : channel));
            }
        }
    }
    // The size is the buffer's capacity going into compress and the bytes written coming out,
    // hence the resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(width));
    appendBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length is needed because the literal holds zero bytes, at which a plain
    // conversion would stop.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

// A side of the picture from the query: a whole number from 1 to kMaxPictureSide.
std::optional<int> side(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) return kDefaultPictureSide;
    const std::string text = request.get_param_value(name);
    // Limiting the text to three digits keeps stoi from throwing or overflowing. Signs, spaces and
    // a present but empty value are refused, while "070" passes as 70.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    return value >= 1 && value <= kMaxPictureSide ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

void addTournamentHandlers(Server& server, const std::shared_ptr<GameServerState>& state) {
    server.addHandler(Method::Post, "/_control/tournaments",
                      [&server, state](const httplib::Request& request, httplib::Response& response) {
                          const Json change = pf::json::parseOrDiscarded(request.body);
                          // The script is checked completely before anything is applied, so a 400
                          // leaves the tournaments as they were.
                          if (auto scripted = state->tournaments.script(change, serverNowMs()); !scripted) {
                              sendJson(response, {{"error", scripted.error()}}, 400);
                              return;
                          }
                          // The empty player id leaves out "playerScore". Describing also advances
                          // the tournaments, so a track named in "finish" is normally shown as
                          // ended already.
                          sendJson(response,
                                   state->tournaments.describe(server.database(), "", serverNowMs()));
                      });
    server.addHandler(Method::Get, "/_control/tournaments",
                      [&server, state](const httplib::Request& request, httplib::Response& response) {
                          const std::string playerId =
                              request.has_param("playerId") ? request.get_param_value("playerId") : "";
                          sendJson(response,
                                   state->tournaments.describe(server.database(), playerId, serverNowMs()));
                      });
    // The social network's picture of a player, as the leaderboard asks the picture address for it.
    server.addHandler(Method::Get, "/([^/]{1,200})/picture",
                      [](const httplib::Request& request, httplib::Response& response) {
                          const std::optional<int> width = side(request, "width");
                          const std::optional<int> height = side(request, "height");
                          if (!width || !height) {
                              sendJson(response,
                                       {{"error", "width and height must be whole numbers from 1 to " +
                                                      std::to_string(kMaxPictureSide)}},
                                       400);
                              return;
                          }
                          // The id is the single path segment captured by the pattern; it is not
                          // looked up, so unknown ids get a picture too.
                          response.set_content(placeholderPicture(request.matches[1], *width, *height),
                                               "image/png");
                      });
}

}  // namespace velloran::devserver
