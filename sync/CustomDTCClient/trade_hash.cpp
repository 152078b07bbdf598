/*
 * Reduces a trade to a repeatable fingerprint. compute_trade_hash has canonical_trade_text write
 * the map as compact JSON, then sha256_hex digests those bytes. canonicalize_trade_data applies
 * the same rule for reals but returns a map and keeps "RequestID", so a change to that rule must
 * be made in both.
 */
#include "CustomDTCClient/trade_hash.h"

#include "CustomDTCClient/db_values.h"
#include "CustomDTCClient/decimal_text.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace custom_dtc_client {

namespace {

// Another value here changes the text of real values, and with it the hash of trades that hold
// them.
constexpr int HASH_DECIMALS = 10;

}  // namespace

lib::Json canonicalize_trade_data(const lib::Json& trade_data) {
    if (!trade_data.is_object()) throw std::invalid_argument("a trade must be a keyed map");
    lib::Json out = lib::Json::object();
    for (auto it = trade_data.begin(); it != trade_data.end(); ++it) {
        const lib::Json& value = it.value();
        // A real turns into a string: 1.5 becomes "1.5000000000", while the integer 1 stays a
        // number.
        out[it.key()] = value.is_number_float() ? lib::Json(fixed_decimals_text(value.get<double>(), HASH_DECIMALS))
                                                : value;
    }
    return out;
}

std::string canonical_trade_text(const lib::Json& trade_data) {
    // Written straight from the received map, member by member, as
    // canonicalize_trade_data's map would be: the keys are already in order.
    if (!trade_data.is_object()) throw std::invalid_argument("a trade must be a keyed map");
    const lib::TextForm form = lib::canonical_form();
    std::string out;
    out.reserve(512);
    out += '{';
    bool first = true;
    for (auto it = trade_data.begin(); it != trade_data.end(); ++it) {
        if (it.key() == "RequestID") continue;
        // Tested after the "RequestID" skip, so leaving that key out never produces a doubled or
        // leading separator.
        if (!first) out += form.item_separator;
        first = false;
        lib::append_quoted(out, it.key());
        out += form.key_separator;
        const lib::Json& value = it.value();
        if (value.is_number_float())
            lib::append_quoted(out, fixed_decimals_text(value.get<double>(), HASH_DECIMALS));
        else
            lib::write_json(out, value, form);
    }
    out += '}';
    return out;
}

std::string sha256_hex(std::string_view bytes) {
    // Fetched once: looking the algorithm up again costs as much as hashing a trade.
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> sha256(EVP_MD_fetch(nullptr, "SHA256", nullptr),
                                                                        &EVP_MD_free);
    // A failed fetch is remembered too: the static stays null and later calls throw here without
    // trying again.
    if (!sha256) throw std::runtime_error("SHA-256 is not available");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, sha256.get(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    // Only the first size bytes are filled, 32 for SHA-256, which gives 64 characters.
    return hex_text({digest, size});
}

std::string compute_trade_hash(const lib::Json& trade_data) { return sha256_hex(canonical_trade_text(trade_data)); }

}  // namespace custom_dtc_client
