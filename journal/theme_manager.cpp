/*
 * Turns a theme, a JSON map from keys to colours, into the application's style sheet, tooltip
 * colours and chart defaults, and lets the user edit a copy of one. COLOR_THEMES is the shared
 * table: load_theme_config reads the settings file, puts its custom theme there and returns the
 * chosen name, which theme_or then looks up. apply_theme runs this whole path, so a saved change
 * shows only after it is called again. The dialog edits its own current_theme and writes neither
 * the table nor the file with those edits.
 */
#include "theme_manager.h"

#include "chart_defaults.h"
#include "whole_file.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>

namespace qv {

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }
std::string std_text(const QString& text) { return text.toStdString(); }

// The built-in themes, one row per theme key, one column per theme. The icon
// size row holds whole numbers written as texts.
constexpr std::size_t BUILTIN_THEME_COUNT = 4;
// The order is that of the value columns in BUILTIN_THEMES: ThemeTable pairs name i with column i,
// so a theme added or moved here must be added or moved in every row there.
constexpr std::array<const char*, BUILTIN_THEME_COUNT> BUILTIN_THEME_NAMES = {LIGHT_THEME, DARK_THEME, BLUE_THEME,
                                                                              DEFAULT_THEME};

struct ThemeRow {
  const char* key;
  std::array<const char*, BUILTIN_THEME_COUNT> values;
};

// The row order becomes that of THEME_KEYS. Too many rows do not compile, but with fewer than
// THEME_KEY_COUNT the last entries would hold null keys, which builtin_theme cannot turn into
// strings; change the count and the rows together.
constexpr std::array<ThemeRow, THEME_KEY_COUNT> BUILTIN_THEMES = {{
    {"background", {"#efefef", "#232323", "#363636", "#141414"}},
    {"foreground", {"#000000", "#cecece", "#ffffff", "#c1c1c1"}},
    {"button_background", {"#b5b5b5", "#414141", "#00557f", "#434300"}},
    {"button_hover", {"#e8e8e8", "#767676", "#00aaff", "#747400"}},
    {"combo_hover", {"#eaeaea", "#989898", "#00557f", "#797900"}},
    {"menu_background", {"#a2a2a2", "#2f2f2f", "#00557f", "#141414"}},
    {"border_color", {"#a0a0a0", "#a5a5a5", "#a0a0a0", "#b0b000"}},
    {"input_background", {"#e1e1e1", "#535353", "#545454", "#232323"}},
    {"header_background", {"#acacac", "#3d3d3d", "#005c8a", "#1a1a1a"}},
    {"header_foreground", {"#000000", "#c3c3c3", "#000000", "#bebe00"}},
    {"graph_background", {"#afafaf", "#424242", "#003a55", "#1f1f1f"}},
    {"graph_foreground", {"#ffffff", "#dedede", "#ffffff", "#c3c300"}},
    {"graph_grid", {"#7a7a7a", "#7a7a7a", "#cccccc", "#838383"}},
    {"graph_line", {"#626262", "#008acf", "#007ACC", "#55aa00"}},
    {"graph_marker_facecolor", {"#4b4b4b", "#00aaff", "#00aa00", "#00aa00"}},
    {"graph_marker_edgecolor", {"#c7c7c7", "#c7c7c7", "#e74c3c", "#e74c3c"}},
    {"toolbar_icon", {"#939393", "#848484", "#0071a5", "#baba00"}},
    {TOOLBAR_ICON_SIZE_KEY, {"16", "16", "16", "16"}},
    {"axes_background", {"#c7c7c7", "#363636", "#3d3d3d", "#313131"}},
    {"tab_selected_background", {"#b3b3b3", "#909090", "#00557f", "#787800"}},
    {"tab_background", {"#646464", "#464646", "#002d42", "#424200"}},
    {"tab_foreground", {"#000000", "#000000", "#ffffff", "#000000"}},
    {"tooltip_background", {"#ffffe0", "#323232", "#505050", "#b1b100"}},
    {"tooltip_foreground", {"#000000", "#ffffff", "#ffffff", "#ffffff"}},
    {"menubar_background", {"#a2a2a2", "#2f2f2f", "#00557f", "#232323"}},
    {"menubar_hover", {"#e8e8e8", "#767676", "#0088cc", "#4f4f00"}},
    {"pie_base_color", {"#3498db", "#3498db", "#3498db", "#3498db"}},
    {"pie_positive_color", {"#2ecc71", "#2ecc71", "#2ecc71", "#2ecc71"}},
    {"pie_negative_color", {"#e74c3c", "#e74c3c", "#e74c3c", "#e74c3c"}},
    {"pie_neutral_color", {"#95a5a6", "#95a5a6", "#95a5a6", "#95a5a6"}},
    {"pie_text_color", {"#000000", "#000000", "#000000", "#000000"}},
    {"graph_title_color", {"#000000", "#ffffff", "#ffffff", "#aaaa00"}},
}};

// Collects one column into a JSON object. The icon size is converted to a number because
// toolbar_icon_size_of accepts only JSON integers; the other values stay texts.
ThemeDefinition builtin_theme(std::size_t column) {
  ThemeDefinition theme = ThemeDefinition::object();
  for (const ThemeRow& row : BUILTIN_THEMES) {
    const std::string key = row.key;
    if (key == TOOLBAR_ICON_SIZE_KEY) {
      theme[key] = std::stoi(row.values[column]);
    } else {
      theme[key] = row.values[column];
    }
  }
  return theme;
}

// Built on the first call and then shared. It is separate from COLOR_THEMES, so replacing or
// resetting entries there cannot change the last fallback.
const ThemeDefinition& light_theme() {
  static const ThemeDefinition light = builtin_theme(0);
  return light;
}

// The application style sheet, one row per declaration: consecutive rows with
// the same selector form one rule. A declaration's value is `text` followed by
// the theme's colour at `key` (no key: `text` alone).
struct StyleDeclaration {
  const char* selector;
  const char* property;
  const char* text;
  const char* key;
};

// With the fourth built-in theme the QPushButton border row yields "border: 1px solid #b0b000;".
// Rows of one selector must stay together, and their order counts: "border-bottom: none" on a tab
// works because it follows the general "border".
constexpr StyleDeclaration STYLE_SHEET_ROWS[] = {
    {"QWidget", "background-color", "", "background"},
    {"QWidget", "color", "", "foreground"},
    {"QPushButton", "background-color", "", "button_background"},
    {"QPushButton", "color", "", "foreground"},
    {"QPushButton", "border", "1px solid ", "border_color"},
    {"QPushButton", "border-radius", "5px", nullptr},
    {"QPushButton", "padding", "5px", nullptr},
    {"QPushButton:hover", "background-color", "", "button_hover"},
    {"QLineEdit, QTableWidget, QComboBox, QDateEdit", "background-color", "", "input_background"},
    {"QLineEdit, QTableWidget, QComboBox, QDateEdit", "color", "", "foreground"},
    {"QHeaderView::section", "background-color", "", "header_background"},
    {"QHeaderView::section", "color", "", "header_foreground"},
    {"QHeaderView::section", "padding", "4px", nullptr},
    {"QHeaderView::section", "border", "1px solid ", "border_color"},
    {"QComboBox QAbstractItemView", "background-color", "", "input_background"},
    {"QComboBox QAbstractItemView", "color", "", "foreground"},
    {"QComboBox QAbstractItemView", "selection-background-color", "", "combo_hover"},
    {"QMenu", "background-color", "", "menu_background"},
    {"QMenu", "color", "", "foreground"},
    {"QMenu", "border", "1px solid #888888", nullptr},
    {"QMenu", "border-radius", "4px", nullptr},
    {"QMenu", "padding", "2px", nullptr},
    {"QMenu::item", "padding", "5px 10px", nullptr},
    {"QMenu::item", "background", "transparent", nullptr},
    {"QMenu::item:selected", "background", "", "button_hover"},
    {"QToolTip", "background-color", "", "tooltip_background"},
    {"QToolTip", "color", "", "tooltip_foreground"},
    {"QToolTip", "border", "1px solid ", "border_color"},
    {"QTabWidget::pane", "border-top", "2px solid ", "border_color"},
    {"QTabBar::tab", "background", "", "tab_background"},
    {"QTabBar::tab", "color", "", "tab_foreground"},
    {"QTabBar::tab", "padding", "5px", nullptr},
    {"QTabBar::tab", "border", "1px solid ", "border_color"},
    {"QTabBar::tab", "border-bottom", "none", nullptr},
    {"QTabBar::tab", "border-top-left-radius", "4px", nullptr},
    {"QTabBar::tab", "border-top-right-radius", "4px", nullptr},
    {"QTabBar::tab:selected", "background", "", "tab_selected_background"},
    {"QTabBar::tab:selected", "color", "", "tab_foreground"},
    {"QMenuBar", "background-color", "", "menubar_background"},
    {"QMenuBar", "color", "", "foreground"},
    {"QMenuBar::item:selected", "background-color", "", "menubar_hover"},
    {"QMenuBar::item:pressed", "background-color", "", "menubar_hover"},
};

// The chart colour defaults a theme sets, in order, with the fallback for a
// missing, empty or "auto" value.
struct ChartDefaultRow {
  ChartColor which;
  const char* key;
  const char* fallback;
};

// One theme key may feed several chart colours: graph_foreground sets the axis labels, both tick
// colours and the general text.
constexpr ChartDefaultRow CHART_DEFAULT_ROWS[] = {
    {ChartColor::Title, "graph_title_color", "#000000"},
    {ChartColor::FigureBackground, "graph_background", "#ffffff"},
    {ChartColor::AxesBackground, "axes_background", "#ffffff"},
    {ChartColor::AxesEdge, "border_color", "#000000"},
    {ChartColor::AxisLabel, "graph_foreground", "#000000"},
    {ChartColor::XTick, "graph_foreground", "#000000"},
    {ChartColor::YTick, "graph_foreground", "#000000"},
    {ChartColor::Grid, "graph_grid", "#cccccc"},
    {ChartColor::Text, "graph_foreground", "#000000"},
    {ChartColor::Line, "graph_line", "#000000"},
    {ChartColor::MarkerFace, "graph_marker_facecolor", "#00aa00"},
    {ChartColor::MarkerEdge, "graph_marker_edgecolor", "#c7c7c7"},
};
// This compares counts only: a colour listed twice in place of another would still pass.
static_assert(std::size(CHART_DEFAULT_ROWS) == CHART_COLOR_COUNT);

// The source text is translated here, at print time, so callers pass a literal marked with the
// same "theme_manager" context; under another context the translation would not be found.
void print_line(const char* source_text, const std::string& error) {
  std::cout << QCoreApplication::translate("theme_manager", source_text).toStdString() << ' ' << error << std::endl;
}

// The name itself goes through the translator, so an installed translation can change it. If the
// result is no name in the table, theme_or still ends at its fallback theme.
QString default_theme_name() { return QCoreApplication::translate("theme_manager", "BlackGold"); }

}  // namespace

// Derived from the table rows, so the key list cannot drift from the built-in themes.
const std::array<const char*, THEME_KEY_COUNT> THEME_KEYS = [] {
  std::array<const char*, THEME_KEY_COUNT> keys{};
  for (std::size_t i = 0; i < THEME_KEY_COUNT; ++i) keys[i] = BUILTIN_THEMES[i].key;
  return keys;
}();

// The labels are only marked for translation here, since this array is initialised before a
// translator can be installed; the dialog translates them when it is built. The icon size has no
// row because it is edited with a spin box instead of a colour button.
const std::array<ThemeColourRow, THEME_COLOUR_ROW_COUNT> THEME_COLOUR_ROWS = {{
    {"background", QT_TRANSLATE_NOOP("theme_manager", "Fond général")},
    {"foreground", QT_TRANSLATE_NOOP("theme_manager", "Texte")},
    {"button_background", QT_TRANSLATE_NOOP("theme_manager", "Bouton (normal)")},
    {"button_hover", QT_TRANSLATE_NOOP("theme_manager", "Bouton (survol)")},
    {"combo_hover", QT_TRANSLATE_NOOP("theme_manager", "Survol ComboBox")},
    {"menu_background", QT_TRANSLATE_NOOP("theme_manager", "Fond QMenu")},
    {"menubar_background", QT_TRANSLATE_NOOP("theme_manager", "Barre de menu (fond)")},
    {"menubar_hover", QT_TRANSLATE_NOOP("theme_manager", "Barre de menu (survol)")},
    {"border_color", QT_TRANSLATE_NOOP("theme_manager", "Bordures")},
    {"input_background", QT_TRANSLATE_NOOP("theme_manager", "Champ de saisie")},
    {"header_background", QT_TRANSLATE_NOOP("theme_manager", "Entête (tableaux)")},
    {"header_foreground", QT_TRANSLATE_NOOP("theme_manager", "Texte de l'entête")},
    {"graph_background", QT_TRANSLATE_NOOP("theme_manager", "Fond global du graphique")},
    {"axes_background", QT_TRANSLATE_NOOP("theme_manager", "Fond de la zone de courbe")},
    {"graph_foreground", QT_TRANSLATE_NOOP("theme_manager", "Texte du graphique")},
    {"graph_grid", QT_TRANSLATE_NOOP("theme_manager", "Grille du graphique")},
    {"graph_line", QT_TRANSLATE_NOOP("theme_manager", "Ligne du graphique")},
    {"graph_marker_facecolor", QT_TRANSLATE_NOOP("theme_manager", "Marqueur - Fond")},
    {"graph_marker_edgecolor", QT_TRANSLATE_NOOP("theme_manager", "Marqueur - Bordure")},
    {"toolbar_icon", QT_TRANSLATE_NOOP("theme_manager", "Couleur icônes Toolbar")},
    {"tab_background", QT_TRANSLATE_NOOP("theme_manager", "Fond onglets non sélectionnés")},
    {"tab_selected_background", QT_TRANSLATE_NOOP("theme_manager", "Fond onglet sélectionné")},
    {"tab_foreground", QT_TRANSLATE_NOOP("theme_manager", "Texte onglets")},
    {"tooltip_background", QT_TRANSLATE_NOOP("theme_manager", "Fond infos-bulles")},
    {"tooltip_foreground", QT_TRANSLATE_NOOP("theme_manager", "Texte infos-bulles")},
    {"pie_base_color", QT_TRANSLATE_NOOP("theme_manager", "Camembert - Couleur de base")},
    {"pie_positive_color", QT_TRANSLATE_NOOP("theme_manager", "Camembert - Couleur positive")},
    {"pie_negative_color", QT_TRANSLATE_NOOP("theme_manager", "Camembert - Couleur négative")},
    {"pie_neutral_color", QT_TRANSLATE_NOOP("theme_manager", "Camembert - Couleur neutre")},
    {"pie_text_color", QT_TRANSLATE_NOOP("theme_manager", "Camembert - Couleur du texte")},
    {"graph_title_color", QT_TRANSLATE_NOOP("theme_manager", "Couleur du titre du graphique")},
}};

ThemeTable::ThemeTable() {
  for (std::size_t i = 0; i < BUILTIN_THEME_COUNT; ++i) {
    entries_.emplace_back(utf8(BUILTIN_THEME_NAMES[i]), builtin_theme(i));
  }
  // The custom entry starts as a copy of the light column, so looking it up succeeds even when no
  // custom theme has been read.
  entries_.emplace_back(utf8(CUSTOM_THEME_KEY), builtin_theme(0));
}

// Names are compared exactly, case included. The pointer leads into the table itself, so do not
// keep it across a put or a reset.
const ThemeDefinition* ThemeTable::find(const QString& name) const {
  for (const auto& [entry_name, theme] : entries_) {
    if (entry_name == name) return &theme;
  }
  return nullptr;
}

// The names come in table order: the built-in themes, the custom one, then names added by put.
QStringList ThemeTable::names() const {
  QStringList out;
  for (const auto& entry : entries_) out << entry.first;
  return out;
}

// An existing name is replaced in place, which keeps its position in names() and keeps names
// unique; a new name goes to the end.
void ThemeTable::put(const QString& name, ThemeDefinition theme) {
  for (auto& [entry_name, existing] : entries_) {
    if (entry_name == name) {
      existing = std::move(theme);
      return;
    }
  }
  entries_.emplace_back(name, std::move(theme));
}

ThemeTable COLOR_THEMES;
ThemeTooltip THEME_TOOLTIP;

// Restores the built-in themes and the light copy under the custom key, dropping whatever was put
// since. References obtained earlier from theme_or or find must not be used afterwards.
void reset_color_themes() { COLOR_THEMES = ThemeTable(); }

// Only an empty text and the exact word "auto" take the fallback; other texts pass through without
// a check that they name a colour.
QString fix_color(const QString& value, const QString& fallback) {
  if (value.isEmpty() || value == QLatin1String("auto")) return fallback;
  return value;
}

// A missing key arrives here as the null value from theme_value, so it takes the fallback like a
// number or a list would.
QString fix_color(const ThemeDefinition& value, const QString& fallback) {
  if (!value.is_string()) return fallback;
  return fix_color(QString::fromStdString(value.get<std::string>()), fallback);
}

// Looks a key up without inserting it. A missing key, or a theme that is no object, yields one
// shared null value, so callers can test the type without a separate existence check. The result
// refers into the theme, which must outlive it.
const ThemeDefinition& theme_value(const ThemeDefinition& theme, const char* key) {
  static const ThemeDefinition none;
  if (!theme.is_object()) return none;
  const auto it = theme.find(key);
  return it == theme.end() ? none : *it;
}

// Fills gaps from the light theme: a custom theme holding only "background" gets "#000000" as its
// foreground. Unlike fix_color it passes "auto" on unchanged. A key that the light theme lacks too
// gives an empty text.
QString theme_colour_or_light(const ThemeDefinition& theme, const char* key) {
  const ThemeDefinition& value = theme_value(theme, key);
  if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
    return QString::fromStdString(value.get<std::string>());
  }
  const ThemeDefinition& light = theme_value(light_theme(), key);
  return light.is_string() ? QString::fromStdString(light.get<std::string>()) : QString();
}

// Only a JSON integer from 1 to 1024 counts. 24 is returned as it is, while 0, 2000, 24.5 and the
// text "24" give the fallback.
int toolbar_icon_size_of(const ThemeDefinition& theme, int fallback) {
  const ThemeDefinition& value = theme_value(theme, TOOLBAR_ICON_SIZE_KEY);
  if (value.is_number_integer()) {
    const auto size = value.get<long long>();
    if (size >= 1 && size <= 1024) return static_cast<int>(size);
  }
  return fallback;
}

int toolbar_icon_size_of(const ThemeDefinition& theme) {
  // get<int> relies on builtin_theme having stored the light size as a number; that size, 16, is
  // the fallback here.
  return toolbar_icon_size_of(theme, theme_value(light_theme(), TOOLBAR_ICON_SIZE_KEY).get<int>());
}

// Tries the asked name, then the fallback name, then the built-in light theme, so there is a theme
// to return even for a name the table does not know. The result may refer into COLOR_THEMES: copy
// it before changing the table.
const ThemeDefinition& theme_or(const QString& name, const char* fallback_name) {
  if (const ThemeDefinition* theme = COLOR_THEMES.find(name)) return *theme;
  if (const ThemeDefinition* theme = COLOR_THEMES.find(utf8(fallback_name))) return *theme;
  return light_theme();
}

// Malformed or empty text makes parse throw, and a document that is no object throws here. A
// single field of the wrong type is merely left unset, so a bad custom_theme does not lose a good
// theme_name.
ThemeConfig read_theme_config(const QByteArray& bytes) {
  const ThemeDefinition doc = ThemeDefinition::parse(bytes.constBegin(), bytes.constEnd());
  if (!doc.is_object()) throw std::runtime_error(std::string("expected a JSON object, found ") + doc.type_name());
  ThemeConfig config;
  if (const auto it = doc.find("theme_name"); it != doc.end() && it->is_string()) {
    config.theme_name = QString::fromStdString(it->get<std::string>());
  }
  // Only a map can be a theme; anything else stays in the file untouched.
  if (const auto it = doc.find("custom_theme"); it != doc.end() && it->is_object() && !it->empty()) {
    config.custom_theme = *it;
  }
  return config;
}

// A missing file quietly gives the default name, while one that cannot be read or parsed also
// prints a line. The table is changed only after the whole text has been parsed, so a failed load
// leaves it as it was.
QString load_theme_config() {
  const QString default_name = default_theme_name();
  const QString file_name = QString::fromLatin1(THEME_CONFIG_FILE);
  if (!QFileInfo::exists(file_name)) return default_name;
  try {
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(std_text(file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so the error state is what tells a broken
    // read from a short file.
    if (file.error() != QFileDevice::NoError) throw std::runtime_error(std_text(file.errorString()));
    file.close();
    ThemeConfig config = read_theme_config(bytes);
    // Stored even when another theme is selected, so that theme_config_text can write the custom
    // colours back on a later save.
    if (config.custom_theme) COLOR_THEMES.put(utf8(CUSTOM_THEME_KEY), std::move(*config.custom_theme));
    return config.theme_name.value_or(default_name);
  } catch (const std::exception& e) {
    print_line(QT_TRANSLATE_NOOP("theme_manager", "Erreur lors du chargement de theme_config.json :"), e.what());
  }
  return default_name;
}

// The custom theme written is the given one if it is a non-empty object, else the table's current
// one, else an empty object. Saving just a new name with an empty custom theme therefore keeps the
// custom colours.
QByteArray theme_config_text(const QString& theme_name, const ThemeDefinition& custom_theme) {
  ThemeDefinition doc = ThemeDefinition::object();
  doc["theme_name"] = std_text(theme_name);
  if (custom_theme.is_object() && !custom_theme.empty()) {
    doc["custom_theme"] = custom_theme;
  } else if (const ThemeDefinition* current = COLOR_THEMES.find(utf8(CUSTOM_THEME_KEY))) {
    doc["custom_theme"] = *current;
  } else {
    doc["custom_theme"] = ThemeDefinition::object();
  }
  // Indents by two spaces and keeps accented letters as they are. Invalid UTF-8 is replaced
  // instead of throwing, which matters because save_theme_config calls this outside its try block.
  return QByteArray::fromStdString(doc.dump(2, ' ', false, ThemeDefinition::error_handler_t::replace));
}

// Returns nothing on success and the reason on failure, which is also printed. Only FileSaveError
// is caught. Neither COLOR_THEMES nor the running application is changed; apply_theme reads the
// file again.
std::optional<QString> save_theme_config(const QString& theme_name, const ThemeDefinition& custom_theme) {
  const QByteArray text = theme_config_text(theme_name, custom_theme);
  try {
    write_whole_file(QString::fromLatin1(THEME_CONFIG_FILE), text);
  } catch (const FileSaveError& e) {
    print_line(QT_TRANSLATE_NOOP("theme_manager", "Erreur lors de la sauvegarde de theme_config.json :"),
               std_text(e.reason()));
    return e.reason();
  }
  return std::nullopt;
}

// Walks the rows once and keeps a rule open while the selector stays the same. The two QWidget
// rows share one block; the first QPushButton row closes it and opens the next.
QString application_style_sheet(const ThemeDefinition& theme) {
  QString sheet = QStringLiteral("\n");
  const char* open_selector = nullptr;
  for (const StyleDeclaration& row : STYLE_SHEET_ROWS) {
    // Compared as text, not as pointers, because equal literals need not share one address.
    if (open_selector == nullptr || std::string_view(open_selector) != row.selector) {
      if (open_selector != nullptr) sheet += QStringLiteral("    }\n");
      sheet += QStringLiteral("    ") + QLatin1String(row.selector) + QStringLiteral(" {\n");
      open_selector = row.selector;
    }
    QString value = QLatin1String(row.text);
    if (row.key != nullptr) value += theme_colour_or_light(theme, row.key);
    sheet += QStringLiteral("        ") + QLatin1String(row.property) + QStringLiteral(": ") + value +
             QStringLiteral(";\n");
  }
  // The loop closes a rule only when the next one begins, so the last rule is closed here.
  sheet += QStringLiteral("    }\n    ");
  return sheet;
}

void apply_theme() {
  // Must come before the lookup: it puts the file's custom theme into the table, and theme_or
  // would otherwise find the previous one.
  const QString name = load_theme_config();
  const ThemeDefinition& theme = theme_or(name, DEFAULT_THEME);

  THEME_TOOLTIP.background = fix_color(theme_value(theme, "tooltip_background"), QStringLiteral("#ffffe0"));
  THEME_TOOLTIP.foreground = fix_color(theme_value(theme, "tooltip_foreground"), QStringLiteral("#000000"));

  const QString sheet = application_style_sheet(theme);
  // Without a widget application the cast gives null and the style sheet is skipped, while the
  // tooltip colours and chart defaults are still set.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) app->setStyleSheet(sheet);

  // Gaps are filled from the row's own fallback here, not from the light theme: a theme without
  // graph_grid draws it in "#cccccc", although the light theme has "#7a7a7a".
  for (const ChartDefaultRow& row : CHART_DEFAULT_ROWS) {
    set_chart_default(row.which, fix_color(theme_value(theme, row.key), QLatin1String(row.fallback)));
  }
}

}  // namespace qv

namespace {

// The colour's relative luminance, 0 for black to 1 for white, as the
// contrast of two colours on a screen is measured.
double relative_luminance(const QColor& colour) {
  // Undoes the sRGB encoding, since luminance adds up only in linear light. Channel 128 of 255 is
  // 0.502 and becomes about 0.216, not half.
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so white gives 1 and black 0; green counts most.
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// A colour button shows its colour as its background; its text is black or
// white, whichever stands out more against that colour, so that the button
// stays readable whatever colour it shows (the theme's text colour would
// vanish on the button of that very colour). A value that names no colour
// keeps the theme's text colour.
QString button_style(const QString& colour) {
  QString style = QStringLiteral("background-color: ") + colour + u';';
  // Accepts whatever QColor can parse, colour names as well as "#rrggbb". For other texts,
  // isValid() is false and no text colour is added.
  const QColor background(colour);
  if (background.isValid()) {
    // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against black and against white.
    const double luminance = relative_luminance(background);
    // For "#808080" the luminance is about 0.216: black reaches 0.266 / 0.05 = 5.3 and white 1.05
    // / 0.266 = 3.9, so the text is black. The switch lies near luminance 0.18, and a tie goes to
    // black.
    const bool black_text = (luminance + 0.05) / 0.05 >= 1.05 / (luminance + 0.05);
    style += black_text ? QStringLiteral(" color: #000000;") : QStringLiteral(" color: #ffffff;");
  }
  return style;
}

}  // namespace

CustomThemeDialog::CustomThemeDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Personnaliser le Thème"));
  auto* layout = new QVBoxLayout(this);

  // A copy, so editing it leaves the table alone. The file is read again here, which also
  // refreshes the table's custom entry. An unknown name falls back to the light theme, whereas
  // apply_theme falls back to DEFAULT_THEME.
  current_theme = qv::theme_or(qv::load_theme_config(), qv::LIGHT_THEME);

  // color_keys keeps the row order for the layout, while color_labels is looked up by key.
  for (const qv::ThemeColourRow& row : qv::THEME_COLOUR_ROWS) {
    const QString key = QLatin1String(row.key);
    color_keys << key;
    color_labels[key] = QCoreApplication::translate("theme_manager", row.label);
  }

  auto* left = new QVBoxLayout();
  left->setObjectName(QStringLiteral("left_column"));
  auto* right = new QVBoxLayout();
  right->setObjectName(QStringLiteral("right_column"));
  // Rounded up, so the left column takes the extra row: 31 keys give 16 on the left and 15 on the
  // right.
  const qsizetype half = (color_keys.size() + 1) / 2;
  for (qsizetype i = 0; i < color_keys.size(); ++i) {
    const QString& key = color_keys[i];
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(row_label(key), this);
    auto* button = new QPushButton(tr("Choisir"), this);
    button->setObjectName(QStringLiteral("color_button_") + key);
    // The key is captured by value because the loop's reference is gone by the time the button is
    // clicked.
    connect(button, &QPushButton::clicked, this, [this, key] { choose_color(key); });
    buttons[key] = button;
    row->addWidget(label);
    row->addWidget(button);
    (i < half ? left : right)->addLayout(row);
  }
  auto* columns = new QHBoxLayout();
  columns->addLayout(left);
  columns->addLayout(right);
  layout->addLayout(columns);

  // A key without a text value leaves its button in the normal look; no light colour is filled in,
  // so the gap stays visible until a colour is chosen.
  for (const QString& key : color_keys) {
    const qv::ThemeDefinition& value = qv::theme_value(current_theme, key.toLatin1().constData());
    if (value.is_string()) buttons[key]->setStyleSheet(button_style(QString::fromStdString(value.get<std::string>())));
  }

  auto* size_row = new QHBoxLayout();
  size_row->addWidget(new QLabel(tr("Taille icônes Toolbar"), this));
  spin_toolbar_icon_size = new QSpinBox(this);
  spin_toolbar_icon_size->setObjectName(QStringLiteral("spin_toolbar_icon_size"));
  spin_toolbar_icon_size->setRange(16, 128);
  int start_size = 16;
  if (const qv::ThemeDefinition& size = qv::theme_value(current_theme, qv::TOOLBAR_ICON_SIZE_KEY);
      size.is_number_integer()) {
    // Clamped to the range of int first, since a larger number from the file would not survive the
    // cast. setValue then limits it to the box's range: 8 shows as 16 and 200 as 128.
    start_size = static_cast<int>(std::clamp<long long>(size.get<long long>(), std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
  }
  spin_toolbar_icon_size->setValue(start_size);
  // Connected after setValue, so showing the start size does not write it into current_theme. A
  // stored 8 remains 8 until the user changes the box.
  connect(spin_toolbar_icon_size, &QSpinBox::valueChanged, this, &CustomThemeDialog::update_toolbar_icon_size);
  size_row->addWidget(spin_toolbar_icon_size);
  layout->addLayout(size_row);

  btn_save = new QPushButton(tr("Sauvegarder"), this);
  btn_save->setObjectName(QStringLiteral("btn_save"));
  // Accepting only closes the dialog with a positive result; the edits stay in current_theme for
  // the code that opened it to store.
  connect(btn_save, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(btn_save);
}

QString CustomThemeDialog::row_label(const QString& key) const {
  // The label is offered once more to this dialog's own translations.
  const auto it = color_labels.find(key);
  if (it == color_labels.end()) return {};
  // translate expects UTF-8 source text and returns it unchanged when this class's context has no
  // entry, so the label translated in the constructor is then kept.
  const QByteArray source = it->second.toUtf8();
  return QCoreApplication::translate(metaObject()->className(), source.constData());
}

// Uses find because operator[] would insert an empty entry for an unknown key; such a key gives
// null.
QPushButton* CustomThemeDialog::button_for(const QString& key) const {
  const auto it = buttons.find(key);
  return it == buttons.end() ? nullptr : it->second;
}

// Opens the colour picker on the key's stored colour and, once one is chosen, updates
// current_theme and the button together. An unknown key does nothing.
void CustomThemeDialog::choose_color(const QString& key) {
  const auto button = buttons.find(key);
  if (button == buttons.end()) return;
  const std::string json_key = key.toStdString();
  const qv::ThemeDefinition& stored = qv::theme_value(current_theme, json_key.c_str());
  // A key without a stored text opens the picker on white.
  const QColor initial(stored.is_string() ? QString::fromStdString(stored.get<std::string>())
                                          : QStringLiteral("#ffffff"));
  // The placeholder is filled in after translation, so a translation can place the label anywhere
  // in the sentence.
  const QString title = tr("Choisir la couleur pour {label}").replace(QStringLiteral("{label}"), row_label(key));

  // The picker runs its own event loop, during which this dialog may be destroyed. The guarded
  // pointer then turns null, and it must be tested before any member or the button iterator is
  // touched. A cancelled picker returns an invalid colour, which leaves everything as it was.
  QPointer<CustomThemeDialog> self(this);
  const QColor chosen = QColorDialog::getColor(initial, this, title);
  if (!self || !chosen.isValid()) return;
  // name() gives the "#rrggbb" form, so the stored value has the same shape as the built-in
  // colours.
  const QString name = chosen.name();
  current_theme[json_key] = name.toStdString();
  button->second->setStyleSheet(button_style(name));
}

// Stored as a JSON integer, the only type toolbar_icon_size_of accepts; the key is added if the
// theme had none.
void CustomThemeDialog::update_toolbar_icon_size(int size) { current_theme[qv::TOOLBAR_ICON_SIZE_KEY] = size; }
