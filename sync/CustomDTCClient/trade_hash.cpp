#include "CustomDTCClient/trade_hash.h"

#include "CustomDTCClient/db_values.h"
#include "CustomDTCClient/decimal_text.h"

#include <openssl/evp.h>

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
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    return hex_text({digest, size});
}

std::string compute_trade_hash(const lib::Json& trade_data) { return sha256_hex(canonical_trade_text(trade_data)); }

}  // namespace custom_dtc_client
