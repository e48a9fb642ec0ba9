/*
 * Enciphers and deciphers whole byte strings with nettle's DES, each 8-byte block on its own. Both
 * directions first build a key schedule from the raw key and pass its failure on under their own
 * result type. They then work in place on a copy, so the caller's bytes stay untouched. Padding
 * goes on before enciphering and is checked and cut after deciphering.
 */
#include "platform/codec/Des.h"

#include <nettle/des.h>

#include <cstdint>

#include "platform/codec/Hex.h"

namespace pf::codec {

namespace {

const uint8_t* bytes(std::string_view s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}
uint8_t* bytes(std::string& s) {
    return reinterpret_cast<uint8_t*>(s.data());
}

core::Result<des_ctx> makeContext(std::string_view key) {
    if (key.size() != Des::kKeySize) {
        return core::Result<des_ctx>::failure("DES key must be 8 bytes, got " + std::to_string(key.size()));
    }
    des_ctx ctx{};
    // The return value only flags the weak keys; the key schedule is set up for them as well.
    (void)des_set_key(&ctx, bytes(key));
    return ctx;
}

}  // namespace

core::Result<std::string> Des::encryptEcb(std::string_view key, std::string_view plain) {
    auto ctx = makeContext(key);
    if (!ctx) {
        return core::Result<std::string>::failure(ctx.error());
    }

    // The pad is never 0: 5 bytes get three bytes of value 3, and 8 bytes get a whole extra block
    // of eight 8s. The last byte therefore tells decryptEcb how much to strip.
    const std::size_t pad = kBlockSize - plain.size() % kBlockSize;
    std::string buffer(plain);
    buffer.append(pad, static_cast<char>(pad));
    des_encrypt(&*ctx, buffer.size(), bytes(buffer), bytes(buffer));
    return buffer;
}

core::Result<std::string> Des::decryptEcb(std::string_view key, std::string_view cipher) {
    auto ctx = makeContext(key);
    if (!ctx) {
        return core::Result<std::string>::failure(ctx.error());
    }
    // The steps below rely on this: des_decrypt takes whole blocks only, and buffer.back() needs
    // at least one byte.
    if (cipher.empty() || cipher.size() % kBlockSize != 0) {
        return core::Result<std::string>::failure("DES cipher text length " + std::to_string(cipher.size()) +
                                                  " is not a positive multiple of 8");
    }

    std::string buffer(cipher);
    des_decrypt(&*ctx, buffer.size(), bytes(buffer), bytes(buffer));

    const auto pad = static_cast<uint8_t>(buffer.back());
    bool padOk = pad >= 1 && pad <= kBlockSize;
    // The pad is at most 8 and the buffer at least 8 bytes long, so the index cannot run below 0.
    for (std::size_t i = 0; padOk && i < pad; ++i) {
        padOk = static_cast<uint8_t>(buffer[buffer.size() - 1 - i]) == pad;
    }
    if (!padOk) {
        return core::Result<std::string>::failure("DES padding is invalid (wrong key or damaged data)");
    }
    buffer.resize(buffer.size() - pad);
    return buffer;
}

core::Result<std::string> Des::keyFromHex(std::string_view hexDigits) {
    // Hex::decode takes any even length, so this check is what makes the result exactly 8 bytes.
    if (hexDigits.size() != 2 * kKeySize) {
        return core::Result<std::string>::failure("DES key must be 16 hexadecimal digits, got " +
                                                  std::to_string(hexDigits.size()) + " characters");
    }
    return Hex::decode(hexDigits);
}

}  // namespace pf::codec
