#include "CustomDTCClient/trade_hash.h"

#include "CustomDTCClient/decimal_text.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace custom_dtc_client {

namespace {

constexpr int HASH_DECIMALS = 10;

}  // namespace

lib::Json canonicalize_trade_data(const lib::Json& trade_data) {
    if (!trade_data.is_object()) throw std::invalid_argument("a trade must be a keyed map");
    lib::Json out = lib::Json::object();
    for (auto it = trade_data.begin(); it != trade_data.end(); ++it) {
        const lib::Json& value = it.value();
        out[it.key()] = value.is_number_float() ? lib::Json(fixed_decimals_text(value.get<double>(), HASH_DECIMALS))
                                                : value;
    }
    return out;
}

std::string canonical_trade_text(const lib::Json& trade_data) {
    lib::Json canonical = canonicalize_trade_data(trade_data);
    canonical.erase("RequestID");
    return lib::write_json(canonical, lib::canonical_form());
}

std::string sha256_hex(std::string_view bytes) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex += DIGITS[digest[i] >> 4];
        hex += DIGITS[digest[i] & 0x0f];
    }
    return hex;
}

std::string compute_trade_hash(const lib::Json& trade_data) { return sha256_hex(canonical_trade_text(trade_data)); }

}  // namespace custom_dtc_client
