// Where the journal keeps the trader's language and finds its English translation.
#pragma once

#include <QString>

// The settings store (default user scope, native format) that keeps the
// language under LANGUAGE_KEY: "fr" or "en".
inline constexpr char LANGUAGE_SETTINGS_ORGANISATION[] = "MyCompany";
inline constexpr char LANGUAGE_SETTINGS_APPLICATION[] = "QV_SC_Multilingue";
inline constexpr char LANGUAGE_KEY[] = "Language";

// "translations" and "app_en.qm" joined with the platform's separator,
// relative to the working directory.
QString english_translation_path();
