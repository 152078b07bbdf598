/*
 * Turns the JSON plan file into a list of named accounts and back. Reading goes from
 * read_capital_data through parse_capital_data, which refuses an unusable document, to entry_from,
 * which builds each account from defaults and overwrites what it can read. Writing assembles the
 * whole text by hand in capital_data_text and only then passes it to the file. Both directions
 * rely on each list holding one more entry than the plan has days, and both report failure as
 * CapitalDataError.
 */
#include "capital_data.h"

#include "number_text.h"
#include "whole_file.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {

namespace {

using Json = nlohmann::ordered_json;

// Used for reading only: append_entry spells the same four names out in its literals, so a renamed
// member has to change in both places.
constexpr char CAPITAL_KEY[] = "capital_initial";
constexpr char RATE_KEY[] = "taux_journalier";
constexpr char DAYS_KEY[] = "jours";
constexpr char PNL_KEY[] = "pnl";

std::string std_text(const QString& text) { return text.toStdString(); }

// Gives none for null, booleans, texts, lists and objects.
std::optional<double> finite_number(const Json& value) {
  // Asked first because the library also counts unsigned numbers as integers; above the signed
  // 64-bit range the next line would give a wrong value.
  if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
  if (value.is_number_float()) {
    const double x = value.get<double>();
    if (std::isfinite(x)) return x;
  }
  return std::nullopt;
}

// A whole number of days, brought into the range the window can show.
std::optional<int> day_count(const Json& value) {
  const std::optional<double> x = finite_number(value);
  // 260.0 passes as a whole number, 2.5 does not and leaves the caller's default in place.
  if (!x || std::floor(*x) != *x) return std::nullopt;
  // The clamp comes before the cast, since converting a double too large for int is undefined. 0
  // becomes 1 and 5000 becomes 1000.
  return static_cast<int>(std::clamp(*x, double{MIN_PLAN_DAYS}, double{MAX_PLAN_DAYS}));
}

// Points into `object`, so it is valid only while that object lives unchanged; null when the key
// is absent.
const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Starts from the default member values and replaces each one that can be read, so one bad member
// does not cost the others. A value that is no object gives a plain default plan.
CapitalPlanEntry entry_from(const Json& value) {
  CapitalPlanEntry entry;
  if (!value.is_object()) {
    entry.pnl = fitted_pnl({}, entry.jours);
    return entry;
  }
  if (const Json* capital = member(value, CAPITAL_KEY)) {
    entry.capital_initial = finite_number(*capital).value_or(entry.capital_initial);
  }
  if (const Json* rate = member(value, RATE_KEY)) {
    entry.taux_journalier = finite_number(*rate).value_or(entry.taux_journalier);
  }
  // Has to be settled before the results are read, because the day count decides how many of them
  // are kept.
  if (const Json* days = member(value, DAYS_KEY)) entry.jours = day_count(*days).value_or(entry.jours);
  PnlList pnl;
  if (const Json* list = member(value, PNL_KEY); list != nullptr && list->is_array()) {
    // Copies no more than the plan holds: with 5 days and 8 listed results, the first 6 are kept.
    const std::size_t kept = std::min(list->size(), static_cast<std::size_t>(entry.jours) + 1);
    pnl.reserve(kept);
    // An unreadable element becomes an empty entry instead of being skipped, since the index is
    // the day and later results would otherwise shift.
    for (std::size_t i = 0; i < kept; ++i) pnl.push_back(finite_number((*list)[i]));
  }
  entry.pnl = fitted_pnl(std::move(pnl), entry.jours);
  return entry;
}

void indent(QByteArray& out, int level) { out.append(2 * level, ' '); }

void append_name(QByteArray& out, const QString& name) {
  // dump adds the quotes and escapes; `true` asks for ASCII output, and `replace` substitutes
  // invalid UTF-8 where the default would throw.
  out.append(QByteArray::fromStdString(Json(std_text(name)).dump(-1, ' ', true, Json::error_handler_t::replace)));
}

// Begins right after the account's name and ends at the closing brace without a line end;
// capital_data_text adds the comma or the line end.
void append_entry(QByteArray& out, const CapitalPlanEntry& entry) {
  out.append("{\n");
  indent(out, 2);
  out.append("\"capital_initial\": ");
  append_repr_real(out, entry.capital_initial);
  out.append(",\n");
  indent(out, 2);
  out.append("\"taux_journalier\": ");
  append_repr_real(out, entry.taux_journalier);
  out.append(",\n");
  indent(out, 2);
  out.append("\"jours\": ");
  out.append(QByteArray::number(entry.jours));
  out.append(",\n");
  indent(out, 2);
  out.append("\"pnl\": ");
  if (entry.pnl.empty()) {
    out.append("[]");
  } else {
    out.append("[\n");
    for (std::size_t i = 0; i < entry.pnl.size(); ++i) {
      indent(out, 3);
      if (entry.pnl[i]) {
        append_repr_real(out, *entry.pnl[i]);
      } else {
        // finite_number gives none for null, so an empty day is empty again after reading.
        out.append("null");
      }
      // JSON allows no comma after the last element.
      out.append(i + 1 < entry.pnl.size() ? ",\n" : "\n");
    }
    indent(out, 2);
    out.append("]");
  }
  out.append("\n");
  indent(out, 1);
  out.append("}");
}

}  // namespace

CapitalAccounts default_capital_accounts() {
  CapitalPlanEntry entry;
  entry.pnl = fitted_pnl({}, entry.jours);
  return {{QString::fromLatin1(DEFAULT_ACCOUNT_NAME), std::move(entry)}};
}

PnlList fitted_pnl(PnlList pnl, int jours) {
  // Entries added by resize are empty optionals, not zeros. 260 days give 261 entries, and a
  // negative count still leaves the starting entry.
  pnl.resize(static_cast<std::size_t>(std::max(jours, 0)) + 1);
  return pnl;
}

// Returns the first match in list order. The pointer leads into the vector, so adding or removing
// accounts can invalidate it.
CapitalPlanEntry* find_plan(CapitalAccounts& accounts, const QString& name) {
  for (auto& [key, entry] : accounts) {
    if (key == name) return &entry;
  }
  return nullptr;
}

const CapitalPlanEntry* find_plan(const CapitalAccounts& accounts, const QString& name) {
  // The cast selects the other overload, which only searches; without it this function would call
  // itself.
  return find_plan(const_cast<CapitalAccounts&>(accounts), name);
}

CapitalAccounts parse_capital_data(const QByteArray& bytes) {
  Json doc;
  try {
    doc = Json::parse(bytes.constBegin(), bytes.constEnd());
  } catch (const Json::exception& e) {
    throw CapitalDataError(e.what());
  }
  if (!doc.is_object()) throw CapitalDataError(std::string("expected an object of accounts, found ") + doc.type_name());
  // Must come before begin() is read below, as an empty object has no first account.
  if (doc.empty()) throw CapitalDataError("the file holds no account");
  const Json& first = doc.begin().value();
  for (const char* key : {CAPITAL_KEY, RATE_KEY, DAYS_KEY, PNL_KEY}) {
    // Only presence is tested: a member of the wrong kind passes and gets its default in
    // entry_from.
    if (!first.is_object() || !first.contains(key)) {
      throw CapitalDataError("the first account \"" + doc.begin().key() + "\" has no member \"" + key + "\"");
    }
  }
  CapitalAccounts accounts;
  accounts.reserve(doc.size());
  for (const auto& [name, value] : doc.items()) accounts.emplace_back(QString::fromStdString(name), entry_from(value));
  return accounts;
}

QByteArray capital_data_text(const CapitalAccounts& accounts) {
  // parse_capital_data refuses this text, so a file meant to be read again needs at least one
  // account.
  if (accounts.empty()) return QByteArrayLiteral("{}");
  QByteArray out("{\n");
  std::size_t entries = 0;
  for (const auto& account : accounts) entries += account.second.pnl.size();
  // A size estimate to spare reallocations; the array still grows if the text is longer.
  out.reserve(static_cast<qsizetype>(160 * accounts.size() + 16 * entries));
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    indent(out, 1);
    append_name(out, accounts[i].first);
    out.append(": ");
    append_entry(out, accounts[i].second);
    out.append(i + 1 < accounts.size() ? ",\n" : "\n");
  }
  out.append("}");
  return out;
}

CapitalAccounts read_capital_data(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw CapitalDataError(std_text(path + QStringLiteral(": ") + file.errorString()));
  const QByteArray bytes = file.readAll();
  // readAll returns what it got before an error, so without this test a partly read file would go
  // to the parser.
  if (file.error() != QFileDevice::NoError) {
    throw CapitalDataError(std_text(path + QStringLiteral(": ") + file.errorString()));
  }
  try {
    return parse_capital_data(bytes);
  } catch (const CapitalDataError& e) {
    throw CapitalDataError(std_text(path) + ": " + e.what());
  }
}

void write_capital_data(const QString& path, const CapitalAccounts& accounts) {
  const QByteArray text = capital_data_text(accounts);
  try {
    write_whole_file(path, text, LineEnds::Platform);
  } catch (const FileSaveError& e) {
    // Turned into this module's own error so that callers have one type to catch for both reading
    // and writing.
    throw CapitalDataError(e.what());
  }
}

}  // namespace qv
