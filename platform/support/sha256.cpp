/*
 * Computes the SHA-256 digest of a byte string with the nettle library in one update. It spells
 * each digest byte as two lower-case hexadecimal digits.
 */
#include "platform/support/sha256.h"

#include <nettle/sha2.h>

#include <cstdint>

namespace platform {

std::string Sha256Hex(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : digest) {
        // High nibble first: the byte 0xa7 becomes "a7".
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

} // namespace platform
