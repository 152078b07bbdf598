#include "lib/symbol_util.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace lib {

std::uint32_t symbol_id_from_digest(const Sha1Digest& digest) {
    // 2^32 is 1 modulo 2^32 - 1, so the number is congruent to the sum of its
    // five 32-bit words; the sum fits easily in 64 bits.
    constexpr std::uint64_t modulus = 0xFFFFFFFFull;
    std::uint64_t sum = 0;
    for (std::size_t word = 0; word < 5; ++word) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | digest[word * 4 + i];
        sum += value;
    }
    return static_cast<std::uint32_t>(sum % modulus);
}

std::uint32_t get_symbol_id(std::string_view symbol) {
    Sha1Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(symbol.data(), symbol.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("SHA-1 digest of a symbol failed");
    }
    return symbol_id_from_digest(digest);
}

}  // namespace lib
