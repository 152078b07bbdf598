// parse_incoming_message plus to_JSON over a mix of received texts, measured
// beside nlohmann's own parse plus dump of the very same texts.
#include "dtc/util/message_util.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The kind of text is picked by i % 3, so the split is 33,334 updates, 33,333 trades and 33,333
// definitions.
constexpr std::size_t CORPUS_SIZE = 100'000;

// One third each: compact bid/ask updates, keyed historical trades, compact
// security definitions.
const std::vector<std::string>& corpus() {
    // Built on the first call and shared by both benchmarks, which fetch it before their loops so
    // that building it is not timed.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        out.reserve(CORPUS_SIZE);
        // The fixed seed gives the same numbers on each run with the same standard library.
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> price(4000.0, 5000.0);
        std::uniform_int_distribution<int> qty(1, 50);
        for (std::size_t i = 0; i < CORPUS_SIZE; ++i) {
            const double p = price(rng);
            switch (i % 3) {
            case 0:
                // std::to_string writes doubles with six decimals, so 4500.25 goes in as
                // 4500.250000. The first value wraps at 4000: i = 4002 gives 2.
                out.push_back(R"({"Type":108,"F":[)" + std::to_string(i % 4000) + "," + std::to_string(p) + "," +
                              std::to_string(qty(rng)) + "," + std::to_string(p + 0.25) + "," +
                              std::to_string(qty(rng)) + ",1700000000.125]}");
                break;
            case 1:
                // The keyed form spells out each field name in the text; only the request id and
                // the two prices vary.
                out.push_back(R"({"Type":10102,"RequestID":)" + std::to_string(i) +
                              R"(,"Symbol":"ESZ4.CME","TradeAccount":"ACC-001","EntryDateTime":1700000000,)"
                              R"("ExitDateTime":1700000360,"EntryPrice":)" +
                              std::to_string(p) + R"(,"ExitPrice":)" + std::to_string(p + 1.5) +
                              R"(,"TradeType":"BUY","EntryQuantity":2,"ExitQuantity":2,"MaxOpenQuantity":2,)"
                              R"("ClosedProfitLoss":150.0,"MaximumOpenPositionLoss":-37.5,)"
                              R"("MaximumOpenPositionProfit":212.5,"Commission":4.2})");
                break;
            default:
                // Only the first value varies here; the rest mixes strings, numbers, a boolean and
                // an empty string.
                out.push_back(R"({"Type":507,"F":[)" + std::to_string(i) +
                              R"(,"ESZ4","CME",1,"E-mini S&P 500",0.25,2,12.5,true,0.0,0.25,"USD",1,4,)"
                              R"(50.0,0.0,1702598400,"ES",0.0,0,0,1,0.0,0.0,0,"",0,0,0.0,0.0]})");
                break;
            }
        }
        return out;
    }();
    return texts;
}

void BM_ParseAndWrite(benchmark::State& state) {
    const auto& texts = corpus();
    std::size_t i = 0;
    for (auto _ : state) {
        // One text per iteration. The record is dereferenced directly, so a text added to the
        // corpus must be one that yields a record.
        auto record = dtc::MessageUtil::parse_incoming_message(texts[i]);
        std::string text = record->to_JSON();
        benchmark::DoNotOptimize(text);
        // Wraps round, since the library may run more iterations than there are texts.
        if (++i == texts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseAndWrite);

void BM_NlohmannParseAndDump(benchmark::State& state) {
    const auto& texts = corpus();
    std::size_t i = 0;
    for (auto _ : state) {
        // nlohmann::json keeps keys sorted, so the dumped order may differ from the received one;
        // only the time is compared.
        auto value = nlohmann::json::parse(texts[i]);
        std::string text = value.dump();
        benchmark::DoNotOptimize(text);
        if (++i == texts.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NlohmannParseAndDump);

}  // namespace

BENCHMARK_MAIN();
