/*
 * Computes HMAC-SHA256 codes with nettle in the order set key, update, digest, returns them raw or
 * as hex, and compares byte strings without stopping at a mismatch.
 */
#include "platform/codec/Hmac.h"

#include <nettle/hmac.h>

#include <cstdint>

#include "platform/codec/Hex.h"

namespace pf::codec {

std::string Hmac::sha256(std::string_view key, std::string_view message) {
    hmac_sha256_ctx context{};
    hmac_sha256_set_key(&context, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
    hmac_sha256_update(&context, message.size(), reinterpret_cast<const uint8_t*>(message.data()));
    // Sized beforehand, because nettle writes the digest straight into the string's storage.
    std::string digest(SHA256_SIZE, '\0');
    hmac_sha256_digest(&context, digest.size(), reinterpret_cast<uint8_t*>(digest.data()));
    return digest;
}

std::string Hmac::sha256Hex(std::string_view key, std::string_view message) {
    return Hex::encode(sha256(key, message));
}

bool Hmac::equalInConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Differing bits accumulate and are never cleared, so one mismatch anywhere leaves the
        // final value nonzero.
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace pf::codec
