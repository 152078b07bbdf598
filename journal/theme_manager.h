// The colour themes: the built-in themes and the trader's own, the theme settings file, applying a theme to the program, and the theme editor.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QPushButton;
class QSpinBox;

namespace qv {

// One theme: each theme key maps to a colour text ("#" and six hexadecimal
// digits, used as written) except "toolbar_icon_size", a whole number of
// pixels. Keys keep their insertion order, which is the order the settings
// file is written in. A custom theme read from the file is kept exactly as
// stored, even when keys are missing or hold something else.
using ThemeDefinition = nlohmann::ordered_json;

// The 32 theme keys, in the order of the built-in themes.
inline constexpr std::size_t THEME_KEY_COUNT = 32;
extern const std::array<const char*, THEME_KEY_COUNT> THEME_KEYS;
inline constexpr char TOOLBAR_ICON_SIZE_KEY[] = "toolbar_icon_size";

// Theme names (UTF-8). They are never translated.
inline constexpr char LIGHT_THEME[] = "Thème Clair";
inline constexpr char DARK_THEME[] = "Thème Foncé";
inline constexpr char BLUE_THEME[] = "Thème Bleu";
inline constexpr char DEFAULT_THEME[] = "BlackGold";
inline constexpr char CUSTOM_THEME_KEY[] = "Thème Personnalisé";

// The theme settings file, relative: it lies in the working directory.
inline constexpr char THEME_CONFIG_FILE[] = "theme_config.json";

// Themes by name, in a fixed order: the four built-in themes, then the custom
// theme. The built-in entries never change; the custom entry starts as a copy
// of "Thème Clair" and is replaced whole by the stored custom theme.
class ThemeTable {
 public:
  ThemeTable();

  // The theme with this name, or none. The entry may be replaced later: keep
  // a copy, not the reference, for anything drawn afterwards.
  const ThemeDefinition* find(const QString& name) const;
  bool contains(const QString& name) const { return find(name) != nullptr; }
  QStringList names() const;

  // Adds the entry, or replaces the whole entry of that name.
  void put(const QString& name, ThemeDefinition theme);

 private:
  std::vector<std::pair<QString, ThemeDefinition>> entries_;
};

extern ThemeTable COLOR_THEMES;

// Back to the table as a process starts with it (the custom entry a copy of
// "Thème Clair").
void reset_color_themes();

// The colours of the equity chart's hover box. The object is never replaced;
// applying a theme overwrites both members in place.
struct ThemeTooltip {
  QString background = QStringLiteral("#ffffe0");
  QString foreground = QStringLiteral("#000000");
};
extern ThemeTooltip THEME_TOOLTIP;

// `value`, or `fallback` when it is empty or "auto" (case matters).
QString fix_color(const QString& value, const QString& fallback = QStringLiteral("#000000"));
// The same for a theme value: a value that is no text at all (missing, null, a
// number...) gives `fallback` too.
QString fix_color(const ThemeDefinition& value, const QString& fallback = QStringLiteral("#000000"));

// The theme's value at `key`, or a null value when the key is missing.
const ThemeDefinition& theme_value(const ThemeDefinition& theme, const char* key);

// The colour at `key` for the places that have no fallback of their own (the
// style sheet): the theme's text when it holds a non-empty one, else the
// value of "Thème Clair", the custom theme's origin.
QString theme_colour_or_light(const ThemeDefinition& theme, const char* key);

// The toolbar icon size: the theme's whole number from 1 to 1024, else the
// size of "Thème Clair" (or `fallback`).
int toolbar_icon_size_of(const ThemeDefinition& theme);
int toolbar_icon_size_of(const ThemeDefinition& theme, int fallback);

// The theme with this name, or the theme named `fallback_name` when there is
// none of that name.
const ThemeDefinition& theme_or(const QString& name, const char* fallback_name);

// The chosen theme's name from the settings file ("BlackGold", translated in
// the context "theme_manager", when the file or its name is missing). A non-empty
// stored custom theme is installed under CUSTOM_THEME_KEY. An unreadable file
// prints one line on the standard output and gives the default. Never raises.
QString load_theme_config();

// What a settings file's bytes hold, as load_theme_config reads them: the
// theme name when the file has a text there, and the stored custom theme when
// it is a non-empty map. Throws nlohmann::json::exception (not JSON) or
// std::runtime_error (not an object) with the line to print.
struct ThemeConfig {
  std::optional<QString> theme_name;
  std::optional<ThemeDefinition> custom_theme;
};
ThemeConfig read_theme_config(const QByteArray& bytes);

// Writes the settings file: the name, and `custom_theme` when it is a
// non-empty map, else the current custom entry. Replaced atomically, so a
// failed write keeps the previous file; a failure prints one line on the
// standard output and gives the system's reason, for the command that made
// the choice to show (nothing is raised). COLOR_THEMES is not changed here.
std::optional<QString> save_theme_config(const QString& theme_name,
                                         const ThemeDefinition& custom_theme = ThemeDefinition());

// The exact text save_theme_config writes.
QByteArray theme_config_text(const QString& theme_name, const ThemeDefinition& custom_theme);

// The application style sheet built from a theme.
QString application_style_sheet(const ThemeDefinition& theme);

// Applies the chosen theme ("BlackGold" for a name that is no theme): the
// hover box colours, the application style sheet (when an application object
// exists) and the twelve chart colour defaults.
void apply_theme();

// The 31 colour keys the theme editor offers, with their row labels (source
// texts of the context "theme_manager"), in the editor's order.
struct ThemeColourRow {
  const char* key;
  const char* label;
};
inline constexpr std::size_t THEME_COLOUR_ROW_COUNT = 31;
extern const std::array<ThemeColourRow, THEME_COLOUR_ROW_COUNT> THEME_COLOUR_ROWS;

}  // namespace qv

// The theme editor: one colour button per colour key and the toolbar icon
// size, working on a private copy of the chosen theme. Saving only accepts the
// dialog; the caller stores and applies get_theme().
class CustomThemeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CustomThemeDialog(QWidget* parent = nullptr);

  // The working theme after the edits.
  qv::ThemeDefinition get_theme() const { return current_theme; }

  // Opens the colour chooser for a colour key; a confirmed colour goes into
  // the working theme and onto the row's button.
  void choose_color(const QString& key);
  void update_toolbar_icon_size(int size);

  QPushButton* button_for(const QString& key) const;
  QSpinBox* icon_size_box() const { return spin_toolbar_icon_size; }
  QPushButton* save_button() const { return btn_save; }

 private:
  // The row label of a colour key, as the dialog shows it.
  QString row_label(const QString& key) const;

  qv::ThemeDefinition current_theme;
  QStringList color_keys;
  std::map<QString, QString> color_labels;
  std::map<QString, QPushButton*> buttons;
  QSpinBox* spin_toolbar_icon_size = nullptr;
  QPushButton* btn_save = nullptr;
};
