#include "lib/symbol_util.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct SymbolCase {
    const char* symbol;
    std::uint32_t id;
};

// "abc" would read 2630932637 from the low 32 bits of its digest: the
// identifier is the whole 160-bit number modulo 2^32 - 1.
constexpr std::array<SymbolCase, 5> SYMBOL_CASES{{
    {"abc", 3221192732u},
    {"", 2956119685u},
    {"ABC", 1041983297u},
    {"ESH25.CME", 816229590u},
    {"\xC3\xA9", 2011586575u},  // é in UTF-8
}};

void PrintTo(const SymbolCase& c, std::ostream* os) { *os << '"' << c.symbol << '"'; }

class SymbolIds : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolIds, is_the_sha1_number_modulo_two_to_the_32_minus_one) {
    EXPECT_EQ(lib::get_symbol_id(GetParam().symbol), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Known, SymbolIds, ::testing::ValuesIn(SYMBOL_CASES));

TEST(SymbolIdReduction, never_yields_two_to_the_32_minus_one) {
    // 2^160 - 1 is a multiple of 2^32 - 1: folding the words once would give 4294967295.
    lib::Sha1Digest all_ones;
    all_ones.fill(0xFF);
    EXPECT_EQ(lib::symbol_id_from_digest(all_ones), 0u);

    lib::Sha1Digest largest{};
    largest[16] = largest[17] = largest[18] = 0xFF;
    largest[19] = 0xFE;
    EXPECT_EQ(lib::symbol_id_from_digest(largest), 4294967294u);
}

}  // namespace
