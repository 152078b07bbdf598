// Fuzzes the journal's reader of theme_config.json, what the program draws from the theme it gives, and the round trip through saving.
#include "fuzz_check.h"
#include "theme_manager.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

namespace {

using qv::ThemeConfig;
using qv::ThemeDefinition;

// Everything apply_theme and the editor take from a theme.
void use_theme(const ThemeDefinition& theme) {
  (void)qv::fix_color(qv::theme_value(theme, "tooltip_background"), QStringLiteral("#ffffe0"));
  for (const char* key : qv::THEME_KEYS) {
    (void)qv::fix_color(qv::theme_value(theme, key));
    (void)qv::theme_colour_or_light(theme, key);
  }
  const int icon_size = qv::toolbar_icon_size_of(theme);
  fuzz::check(icon_size >= 1 && icon_size <= 1024, "a toolbar icon size out of its range");
  (void)qv::application_style_sheet(theme);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  ThemeConfig config;
  try {
    config = qv::read_theme_config(bytes);
  } catch (const std::exception&) {
    // load_theme_config prints the error and falls back to the default.
    return 0;
  }
  qv::reset_color_themes();
  if (config.custom_theme) qv::COLOR_THEMES.put(QString::fromUtf8(qv::CUSTOM_THEME_KEY), *config.custom_theme);
  const QString name = config.theme_name.value_or(QString::fromLatin1(qv::DEFAULT_THEME));
  use_theme(qv::theme_or(name, qv::DEFAULT_THEME));

  // Saved and read back, the name and the custom theme are unchanged.
  const ThemeDefinition custom = config.custom_theme.value_or(ThemeDefinition());
  const ThemeConfig back = qv::read_theme_config(qv::theme_config_text(name, custom));
  fuzz::check(back.theme_name == name, "a saved theme name reads back otherwise");
  fuzz::check(!config.custom_theme || back.custom_theme == config.custom_theme,
              "a saved custom theme reads back otherwise");
  return 0;
}
