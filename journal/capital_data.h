// The capital planner's plan file "capital_data.json": its named simulation accounts, read from and written to bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qv {

// The plan file, relative: it lies in the working directory.
inline constexpr char DATA_FILE[] = "capital_data.json";

// The result typed for each day; none where nothing was typed.
using PnlList = std::vector<std::optional<double>>;

// One simulation account.
struct CapitalPlanEntry {
  double capital_initial = 25000.0;
  // Growth per day as a fraction: 0.03 is 3 % a day.
  double taux_journalier = 0.03;
  int jours = 260;
  // jours + 1 entries; entry 0 is the start of the plan.
  PnlList pnl;
};

// Every account by name, in the file's order.
using CapitalAccounts = std::vector<std::pair<QString, CapitalPlanEntry>>;

inline constexpr char DEFAULT_ACCOUNT_NAME[] = "Compte_1";
// The day counts a plan can hold.
inline constexpr int MIN_PLAN_DAYS = 1;
inline constexpr int MAX_PLAN_DAYS = 1000;

// "Compte_1": 25000.0, 0.03 a day, 260 days, no typed result.
CapitalAccounts default_capital_accounts();

// `pnl` brought to `jours` + 1 entries: empty entries added at the end, or
// the entries beyond cut off.
PnlList fitted_pnl(PnlList pnl, int jours);

// The entry of that name (exact comparison), or none.
CapitalPlanEntry* find_plan(CapitalAccounts& accounts, const QString& name);
const CapitalPlanEntry* find_plan(const CapitalAccounts& accounts, const QString& name);

// A plan file that cannot be used; what() says why, in English.
class CapitalDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the plan file's bytes (UTF-8 JSON). The file must hold an object of
// at least one account, and its first account all four members. Anything
// else a hand edit may leave is mended rather than refused, so that every
// account can be shown: a member that is missing or not a finite number of
// its kind takes the default account's value, the day count is brought into
// 1 to 1000, a result that is not a finite number is empty, and each list is
// fitted to its day count. Throws CapitalDataError.
CapitalAccounts parse_capital_data(const QByteArray& bytes);

// The file's text: two blanks of indentation per level, every member and
// list element on its own line, ": " after a name, every character outside
// ASCII as a \u escape, reals in their shortest round-trip form ("25000.0"),
// the day count as an integer, null for an empty result, and no line end
// after the final brace. Lines end with "\n"; writing in text mode gives the
// platform's line end.
QByteArray capital_data_text(const CapitalAccounts& accounts);

// The whole file in `path`, read and parsed; throws CapitalDataError naming
// what failed.
CapitalAccounts read_capital_data(const QString& path);

// Replaces the file in `path` at once: the text is written beside it and
// renamed over it, so a failed write leaves the old file whole. Throws
// CapitalDataError naming what failed.
void write_capital_data(const QString& path, const CapitalAccounts& accounts);

}  // namespace qv
