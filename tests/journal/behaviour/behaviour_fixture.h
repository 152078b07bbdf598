// Small trades for the behaviour tests: a trade from its open time, duration, profit, quantity and type.
#pragma once

#include "analyse_compportemental.h"

#include <QString>

#include <string>
#include <vector>

namespace behaviour_test {

inline QString u8(const char* text) { return QString::fromUtf8(text); }

// Throws on a text that parse_dt rejects, so a mistyped time stops the test at once. The named
// string must stay alive during the parse, because a QStringView only points into it.
inline qv::NaiveDateTime at(const char* text) {
  const QString texte = u8(text);
  const auto t = qv::parse_dt(QStringView(texte));
  if (!t) throw std::invalid_argument(std::string("not a trade time: ") + text);
  return *t;
}

struct TradeSpec {
  const char* open;
  long long duration;  // seconds
  double profit = 0;
  double quantity = 1;
  const char* type = "BUY";  // nullptr: none
};

inline qv::BehaviourTrade make_trade(const TradeSpec& plan, long long id = 1) {
  qv::BehaviourTrade t;
  t.id = id;
  t.trade_account = QStringLiteral("ACC");
  t.open_datetime = at(plan.open);
  // The close time is derived in seconds from the open time, so a long duration runs on past
  // midnight.
  t.close_datetime = qv::NaiveDateTime{t.open_datetime->seconds + plan.duration};
  t.profit_loss = qv::TradeNumber::of(plan.profit);
  t.quantity = qv::TradeNumber::of(plan.quantity);
  if (plan.type != nullptr) t.trade_type = u8(plan.type);
  return t;
}

inline std::vector<qv::BehaviourTrade> make_trades(const std::vector<TradeSpec>& plans) {
  std::vector<qv::BehaviourTrade> trades;
  // The id is the size before the insertion plus one, so ids count 1, 2, 3 in the order of the
  // plans.
  for (const TradeSpec& plan : plans) trades.push_back(make_trade(plan, static_cast<long long>(trades.size()) + 1));
  return trades;
}

}  // namespace behaviour_test
