// The one window of the synchronisation client: the warning that no DTC server is running.
#pragma once

#include <string_view>

namespace custom_dtc_client {

inline constexpr std::string_view WARNING_TITLE = "Connexion impossible";
inline constexpr std::string_view WARNING_TEXT = "Sierra Chart n'est pas ouvert ou le serveur n'est pas en marche.";

// Test-only: when set to a file path, the shown box writes its title and text
// there (one line each) and closes itself, so that tests can check it without
// a user. Unset, the box waits for the user, however long that takes.
inline constexpr std::string_view TEST_DISMISS_WARNING_ENV = "KESTRUNE_TEST_DISMISS_WARNING";

// Shows the modal warning box (no parent, one OK button, untranslated texts)
// and returns once it is closed; makes the Qt application object when there
// is none. Where no window can be shown (no display), logs the warning instead.
void show_server_warning();

}  // namespace custom_dtc_client
