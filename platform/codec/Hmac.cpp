#include "platform/codec/Hmac.h"

#include <nettle/hmac.h>

#include <cstdint>

#include "platform/codec/Hex.h"

namespace pf::codec {

std::string Hmac::sha256Hex(std::string_view key, std::string_view message) {
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
    hmac_sha256_update(&context, message.size(), reinterpret_cast<const uint8_t*>(message.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    hmac_sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
    return Hex::encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

bool Hmac::equalInConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace pf::codec
