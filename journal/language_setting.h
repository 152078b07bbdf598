// Where the journal keeps the trader's language and finds its English translation.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The settings store (default user scope, native format) that keeps the
// language under LANGUAGE_KEY: "fr" or "en".
inline constexpr char LANGUAGE_SETTINGS_ORGANISATION[] = "MyCompany";
inline constexpr char LANGUAGE_SETTINGS_APPLICATION[] = "QV_SC_Multilingue";
inline constexpr char LANGUAGE_KEY[] = "Language";

// The language question's items (UTF-8, never translated), in the order
// shown, with the code each stores.
struct LanguageChoice {
  const char* item;
  const char* code;
};
inline constexpr std::array<LanguageChoice, 2> LANGUAGE_CHOICES = {{{"Français", "fr"}, {"English", "en"}}};

// The items of LANGUAGE_CHOICES, in order.
QStringList language_items();
// The code stored for a chosen item: "fr" for "Français", "en" for any other.
QString language_code(const QString& item);

// "translations" and "app_en.qm" joined with the platform's separator,
// relative to the working directory.
QString english_translation_path();
