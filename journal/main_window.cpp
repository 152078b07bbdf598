/*
 * Runs the journal's main window: finds a database, fills the account selector and shows the page
 * of one account, on which many menu commands act. The constructor ends in on_load_db, which
 * refills combo_account and either rebuilds the page through on_account_changed or hands it
 * changed trades. on_start_refresh launches the child process and a timer that repeats this load.
 * db_file, current_tab and last_account_name are shared by these steps, so changing the database
 * drops the page before loading again. Menu handlers run inside run_guarded, which logs what they
 * do not catch themselves.
 */
#include "main_window.h"

#include "add_trade_dialog.h"
#include "averaging_down_dialog.h"
#include "analyse_compportemental.h"
#include "analyse_compportemental_window.h"
#include "advanced_stats_help.h"
#include "csv_export.h"
#include "db_config.h"
#include "db_connection.h"
#include "db_utils.h"
#include "guarded_call.h"
#include "language_setting.h"
#include "modal_dialogs.h"
#include "proposed_file_name.h"
#include "risk_management_dialog.h"
#include "report_choice_dialog.h"
#include "report_generator.h"
#include "sqlite_db.h"
#include "suivi_capital_module.h"
#include "sync_client_process.h"
#include "theme_manager.h"
#include "trade_time.h"
#include "trades_analyse.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <array>
#include <charconv>
#include <exception>
#include <utility>

namespace {

// ---------------------------------------------------------------------------
// Module set-up

QtMessageHandler previous_message_handler = nullptr;

// Installed by set_up_main_window_module in front of the handler that was active before; messages
// that are not silenced go on to that one unchanged.
void filter_messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (is_silenced_warning(type, message)) return;
  if (previous_message_handler != nullptr) previous_message_handler(type, context, message);
}

// ---------------------------------------------------------------------------
// Menus: one row per entry, in order. A row without text is a separator; the
// builder drops a separator that would open or close a menu or follow another,
// so rows can be added between the separators without touching them.

enum Menu { MENU_FILE, MENU_TOOLS, MENU_CLIENT, MENU_THEME, MENU_HELP, MENU_COUNT };

// Indexed by Menu, so the order here must follow the enumerators. The macro merely marks the texts
// for translation; create_menus translates them when it builds the bar, after a translator can
// have been installed.
constexpr std::array<const char*, MENU_COUNT> MENU_TITLES = {
    QT_TRANSLATE_NOOP("MainWindow", "Fichier"),    QT_TRANSLATE_NOOP("MainWindow", "Outils"),
    QT_TRANSLATE_NOOP("MainWindow", "Client DTC"), QT_TRANSLATE_NOOP("MainWindow", "Thème"),
    QT_TRANSLATE_NOOP("MainWindow", "Aide"),
};

// `text` serves twice: translated as the entry's label, and as it stands as the name run_guarded
// logs. `command` is a plain function pointer, so the lambdas in the table cannot capture; they
// get the window as their argument.
struct MenuEntry {
  Menu menu;
  const char* text;        // nullptr: a separator
  const char* status_tip;  // nullptr: none
  void (*command)(MainWindow&);
};

constexpr MenuEntry separator(Menu menu) { return {menu, nullptr, nullptr, nullptr}; }

// The order of rows counts within one menu, since create_menus sends a row to the menu named in
// its first field. A new entry needs a row here and a MainWindow method its lambda can call.
constexpr MenuEntry MENU_ENTRIES[] = {
    {MENU_FILE, QT_TRANSLATE_NOOP("MainWindow", "Choisir la DB"), nullptr, [](MainWindow& w) { w.on_choose_db(); }},
    {MENU_FILE, QT_TRANSLATE_NOOP("MainWindow", "Charger les données"), nullptr,
     [](MainWindow& w) { w.on_load_db(); }},
    separator(MENU_FILE),
    {MENU_FILE, QT_TRANSLATE_NOOP("MainWindow", "Changer de langue"), nullptr,
     [](MainWindow& w) { w.change_language_dialog(); }},
    separator(MENU_FILE),
    {MENU_FILE, QT_TRANSLATE_NOOP("MainWindow", "Quitter"), nullptr, [](MainWindow& w) { w.close(); }},

    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Rapport"), nullptr, [](MainWindow& w) { w.on_report(); }},
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Exporter PDF (Rapide)"), nullptr,
     [](MainWindow& w) { w.on_export_pdf(); }},
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Exporter CSV"), nullptr, [](MainWindow& w) { w.on_export_csv(); }},
    separator(MENU_TOOLS),
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Snapshot Compte Courant"),
     QT_TRANSLATE_NOOP("MainWindow", "Copier l’image du compte dans le presse-papier"),
     [](MainWindow& w) { w.on_capture_recap(); }},
    separator(MENU_TOOLS),
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Moyennage à la Baisse"), nullptr,
     [](MainWindow& w) { w.on_averaging_down(); }},
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Gestion du Risque"), nullptr,
     [](MainWindow& w) { w.on_risk_management(); }},
    separator(MENU_TOOLS),
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Ajouter un Trade"), nullptr, [](MainWindow& w) { w.on_add_trade(); }},
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Supprimer un Trade"), nullptr,
     [](MainWindow& w) { w.on_delete_trade(); }},
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Filtrer les Trades par date"), nullptr,
     [](MainWindow& w) { w.on_filter_trades(); }},
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Supprimer un compte"), nullptr,
     [](MainWindow& w) { w.on_delete_account(); }},
    separator(MENU_TOOLS),
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Trades Analyse"), nullptr,
     [](MainWindow& w) { w.on_trades_analyse(); }},
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Analyse Comportementale"), nullptr,
     [](MainWindow& w) { w.on_analyze_behavioral(); }},
    separator(MENU_TOOLS),
    {MENU_TOOLS, QT_TRANSLATE_NOOP("MainWindow", "Simulation et Suivi de Capital"),
     QT_TRANSLATE_NOOP("MainWindow", "Ouvrir le module de simulation et suivi de capital"),
     [](MainWindow& w) { w.open_capital_tracker(); }},

    {MENU_CLIENT, QT_TRANSLATE_NOOP("MainWindow", "Intervalle de rafraîchissement"), nullptr,
     [](MainWindow& w) { w.on_configure_refresh_interval(); }},
    {MENU_CLIENT, QT_TRANSLATE_NOOP("MainWindow", "Démarrage du Client DTC"), nullptr,
     [](MainWindow& w) { w.on_start_refresh(); }},
    {MENU_CLIENT, QT_TRANSLATE_NOOP("MainWindow", "Arrêt du Client DTC"), nullptr,
     [](MainWindow& w) { w.on_stop_refresh(); }},

    // The entries pass the themes' own names, never the translated entry texts.
    {MENU_THEME, QT_TRANSLATE_NOOP("MainWindow", "Thème Clair"), nullptr,
     [](MainWindow& w) { w.set_theme(QString::fromUtf8(qv::LIGHT_THEME)); }},
    {MENU_THEME, QT_TRANSLATE_NOOP("MainWindow", "Thème Foncé"), nullptr,
     [](MainWindow& w) { w.set_theme(QString::fromUtf8(qv::DARK_THEME)); }},
    {MENU_THEME, QT_TRANSLATE_NOOP("MainWindow", "Thème Bleu"), nullptr,
     [](MainWindow& w) { w.set_theme(QString::fromUtf8(qv::BLUE_THEME)); }},
    {MENU_THEME, QT_TRANSLATE_NOOP("MainWindow", "Thème BlackGold"), nullptr,
     [](MainWindow& w) { w.set_theme(QString::fromUtf8(qv::DEFAULT_THEME)); }},
    separator(MENU_THEME),
    {MENU_THEME, QT_TRANSLATE_NOOP("MainWindow", "Personnaliser le Thème..."), nullptr,
     [](MainWindow& w) { w.on_customize_theme(); }},

    {MENU_HELP, QT_TRANSLATE_NOOP("MainWindow", "Documentation Statistiques Avancées"), nullptr,
     [](MainWindow& w) { w.on_show_advanced_stats_help(); }},
    {MENU_HELP, QT_TRANSLATE_NOOP("MainWindow", "Documentation"), nullptr, [](MainWindow& w) { w.on_help(); }},
    separator(MENU_HELP),
    {MENU_HELP, QT_TRANSLATE_NOOP("MainWindow", "À propos"), nullptr, [](MainWindow& w) { w.on_about(); }},
};

constexpr char MENU_BAR_STYLE[] =
    "QMenu::separator {background: gray;height: 1px;margin: 5px 0;}"
    "QMenu::separator:horizontal {width: 1px;height: 10px;margin: 0 5px;}";

// ---------------------------------------------------------------------------
// Texts and files

constexpr char WINDOW_ICON[] = "Datas/pix.dat";
// Looked up inside SYNC_CLIENT_FOLDER below base_dir; the constructor prefers this file to the
// saved path.
constexpr char SYNC_CLIENT_DATABASE[] = "trades.db";
constexpr int REFRESH_INTERVAL_MS = 60000;

// The radius of 8px is half the 16 by 16 label the constructor makes, which turns the square into
// a round lamp. Changing one size means changing the other.
QString lamp_style(bool running) {
  return QStringLiteral("background-color: ") + (running ? QStringLiteral("green") : QStringLiteral("red")) +
         QStringLiteral("; border: 1px solid black; border-radius: 8px;");
}

// The account names of the rows, in the store's order.
QStringList account_names(const std::vector<qv::AccountRow>& accounts) {
  QStringList names;
  for (const qv::AccountRow& row : accounts) names << qv::text_of(row[qv::ACCOUNT_TRADE_ACCOUNT]);
  return names;
}

// A trade id as typed: blanks around it and one leading sign allowed, then
// decimal digits only. The number, or none for any other text; `digits` gets
// the number's text without leading zeros even when it is too large to be an id.
std::optional<long long> read_trade_id(const QString& input, QString& digits) {
  // " -007 " is trimmed, loses its sign, then its zeros, and ends as the digits "-7" and the id
  // -7. A second sign, as in "+-5", is left in the text and fails the digit test below.
  QString text = input.trimmed();
  QString sign;
  if (text.startsWith(u'+') || text.startsWith(u'-')) {
    if (text.startsWith(u'-')) sign = QStringLiteral("-");
    text.remove(0, 1);
  }
  // A sign alone ends here. On this return and the one in the loop `digits` is untouched, and
  // on_delete_trade relies on that to tell a text that is no number from a number that is too
  // large.
  if (text.isEmpty()) return std::nullopt;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  // Stops before the last character, so "000" becomes "0" and not an empty text.
  qsizetype first = 0;
  while (first < text.size() - 1 && text[first] == u'0') ++first;
  text = text.mid(first);
  // Zero drops its sign: "-0" is reported as "0".
  digits = (text == QLatin1String("0") ? QString() : sign) + text;
  const QByteArray latin = digits.toLatin1();
  long long id = 0;
  // std::from_chars accepts no plus sign, one reason the sign was taken off above. A value beyond
  // the range of long long, such as 9223372036854775808, gives an error and so no id, but `digits`
  // is already filled.
  const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), id);
  if (error != std::errc() || end != latin.constData() + latin.size()) return std::nullopt;
  return id;
}

// Stores a theme choice. A choice that could not be stored is not made: the
// trader is told why and the running theme stays, as it would at the next start.
bool theme_choice_stored(QWidget* parent, const QString& theme_name,
                         const qv::ThemeDefinition& custom_theme = qv::ThemeDefinition()) {
  // An empty optional means stored. Callers apply the theme after a true result and simply return
  // after false, because the warning has been shown here.
  const std::optional<QString> error = qv::save_theme_config(theme_name, custom_theme);
  if (!error) return true;
  QMessageBox::warning(parent, MainWindow::tr("Erreur"),
                       MainWindow::tr("Impossible d'enregistrer {file} : {error}")
                           .replace(QStringLiteral("{file}"), QString::fromLatin1(qv::THEME_CONFIG_FILE))
                           .replace(QStringLiteral("{error}"), *error));
  return false;
}

}  // namespace

// Call once, before QApplication is constructed. A second call would get filter_messages back as
// the previous handler, and it would then call itself without end.
void set_up_main_window_module() {
  previous_message_handler = qInstallMessageHandler(filter_messages);
  // Qt marks these attributes as deprecated, so the compiler warning is switched off around the
  // two calls and restored right after them.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
  QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
  QT_WARNING_POP
}

// The message must start with the known text, in upper or lower case, and be of warning type; the
// same text logged as an error still gets through. The last option lets `.*` run across line
// breaks, and the static pattern is built once, on first use.
bool is_silenced_warning(QtMsgType type, const QString& message) {
  static const QRegularExpression pattern(
      QStringLiteral("\\A(?:constrained_layout not applied because axes sizes collapsed to zero.*)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return type == QtWarningMsg && pattern.match(message).hasMatch();
}

// Takes the first row with a text name equal to `account_name`; without one the result is an empty
// AccountInfo. The balance is passed on as stored, while the other two fields get replacements, so
// a null base capital arrives as 0.0 and a null or empty update time as the translated "N/D".
AccountInfo build_account_info(const std::vector<qv::AccountRow>& accounts, const QString& account_name) {
  for (const qv::AccountRow& row : accounts) {
    const qv::Value& name = row[qv::ACCOUNT_TRADE_ACCOUNT];
    if (!qv::is_text(name) || qv::text_of(name) != account_name) continue;
    const qv::Value& base = row[qv::ACCOUNT_BASE_CAPITAL];
    const qv::Value& last = row[qv::ACCOUNT_LAST_UPDATE];
    const bool no_base = qv::is_null(base) || qv::equals_zero(base);
    const bool no_update = qv::is_null(last) || (qv::is_text(last) && qv::text_of(last).isEmpty());
    return {
        {QStringLiteral("current_balance"), row[qv::ACCOUNT_CURRENT_BALANCE]},
        {QStringLiteral("base_capital"), no_base ? qv::Value(0.0) : base},
        {QStringLiteral("last_update"), no_update ? qv::Value(MainWindow::tr("N/D")) : last},
    };
  }
  return {};
}

QString snapshot_background() {
  const qv::ThemeDefinition& theme = qv::theme_or(qv::load_theme_config(), qv::LIGHT_THEME);
  const qv::ThemeDefinition& background = qv::theme_value(theme, "background");
  // A theme value that is not a text cannot name a colour, so a fixed dark grey takes its place.
  if (!background.is_string()) return QStringLiteral("#111111");
  return QString::fromStdString(background.get<std::string>());
}

// Renders the page through a painter scaled by 3 instead of enlarging a finished picture, so texts
// and lines are drawn at the higher resolution. A page of 400 by 300 gives a picture of 1200 by
// 900.
QPixmap account_snapshot(QWidget& page, const QString& background) {
  constexpr double scale = 3.0;
  QPixmap picture(static_cast<int>(page.width() * scale), static_cast<int>(page.height() * scale));
  // A new QPixmap has undefined content, and the page need not paint every spot, so the background
  // goes in first.
  picture.fill(QColor(background));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.scale(scale, scale);
  page.render(&painter, QPoint(0, 0));
  // The painter has to let go of the picture before it is handed out; a pixmap should not be
  // copied while it is being painted on.
  painter.end();
  return picture;
}

// The order matters: the timer, the selector and the page layout must exist before on_load_db at
// the end uses them, and base_dir must be set before the client's database is looked for.
MainWindow::MainWindow(const MainWindowSetup& setup) : QMainWindow(nullptr), stop_wait_(setup.stop_wait) {
  setWindowTitle(tr("Quorvane - Version 4.0"));
  const QPixmap icon(QString::fromLatin1(WINDOW_ICON));
  if (!icon.isNull()) setWindowIcon(QIcon(icon));

  // Created idle; on_start_refresh connects and starts it. It exists from here on so that the
  // interval can be configured before the first start.
  refresh_timer = new QTimer(this);

  create_menus();
  resize(1220, 800);

  auto* central = new QWidget(this);
  auto* main_layout = new QVBoxLayout(central);
  main_layout->setSpacing(3);

  auto* top_row = new QHBoxLayout();
  top_row->setContentsMargins(0, 0, 0, 2);
  top_row->addWidget(new QLabel(tr("Compte :"), central));
  combo_account = new QComboBox(central);
  top_row->addWidget(combo_account);
  top_row->addStretch();
  auto* lamp_group = new QHBoxLayout();
  lamp_group->setSpacing(4);
  lamp_group->setContentsMargins(0, 0, 0, 0);
  lamp_group->addWidget(new QLabel(tr("État du Client DTC :"), central));
  dtc_status_indicator = new QLabel(central);
  dtc_status_indicator->setFixedSize(16, 16);
  dtc_status_indicator->setStyleSheet(lamp_style(false));
  lamp_group->addWidget(dtc_status_indicator);
  top_row->addLayout(lamp_group);
  main_layout->addLayout(top_row);

  account_container = new QWidget(central);
  account_layout = new QVBoxLayout(account_container);
  account_layout->setContentsMargins(0, 0, 0, 0);
  account_layout->setSpacing(-10);
  main_layout->addWidget(account_container);

  // Serves the trader's own choice in the selector and setCurrentText in on_filter_trades.
  // on_load_db blocks this signal while it refills the list and calls on_account_changed itself
  // when a new page is needed.
  connect(combo_account, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { qv::run_guarded("on_account_changed", [&] { on_account_changed(name); }); });
  setCentralWidget(central);

  // An empty base_dir in the set-up means the folder of the executable; the client program and its
  // database are both looked for from here.
  base_dir = setup.base_dir.isEmpty() ? QCoreApplication::applicationDirPath() : setup.base_dir;

  const QString client_db =
      QDir(base_dir).filePath(QLatin1String(SYNC_CLIENT_FOLDER) + u'/' + QLatin1String(SYNC_CLIENT_DATABASE));
  if (QFileInfo::exists(client_db)) {
    db_file = client_db;
  } else {
    // The saved path counts only while the file still exists. Otherwise db_file stays empty and
    // the warning at the end is shown in place of a load.
    const QString saved = qv::load_db_path();
    if (!saved.isEmpty() && QFileInfo::exists(saved)) db_file = saved;
  }

  if (!db_file.isEmpty()) {
    // Saved in both cases, so the client's database also becomes the remembered one for a later
    // start that does not find it.
    qv::save_db_path(db_file);
    // Guarded because an exception leaving a constructor would destroy the window; this way a
    // database that cannot be read leaves an open window and a line in the log.
    qv::run_guarded("on_load_db", [this] { on_load_db(); });
    return;
  }
  QMessageBox::warning(this, tr("Base de données"),
                       tr("Aucune base de données trouvée.") + u'\n' +
                           tr("Le client DTC doit créer trades.db dans Client_DTC."));
}

MainWindow::~MainWindow() {
  // Closing normally has stopped the child already; a window destroyed
  // without being closed must not leave it running.
  if (dtc_process) stop_child(*dtc_process, stop_wait_);
}

// Builds the bar in one pass over MENU_ENTRIES. A separator row is merely noted and drawn when a
// further entry of the same menu arrives, so two in a row give one line and one at the end gives
// none.
void MainWindow::create_menus() {
  QMenuBar* bar = menuBar();
  bar->setStyleSheet(QLatin1String(MENU_BAR_STYLE));
  std::array<QMenu*, MENU_COUNT> menus{};
  for (std::size_t i = 0; i < MENU_COUNT; ++i) menus[i] = bar->addMenu(tr(MENU_TITLES[i]));

  std::array<bool, MENU_COUNT> separator_pending{};
  for (const MenuEntry& entry : MENU_ENTRIES) {
    QMenu* menu = menus[entry.menu];
    if (entry.text == nullptr) {
      // An empty menu clears the note, which drops a separator that would open it.
      separator_pending[entry.menu] = !menu->actions().isEmpty();
      continue;
    }
    if (separator_pending[entry.menu]) menu->addSeparator();
    separator_pending[entry.menu] = false;

    auto* action = new QAction(tr(entry.text), this);
    if (entry.status_tip != nullptr) action->setStatusTip(tr(entry.status_tip));
    const auto command = entry.command;
    // Points at a string literal of the table, which lives as long as the program, so the lambda
    // may keep the bare pointer.
    const char* what = entry.text;
    connect(action, &QAction::triggered, this, [this, command, what] { qv::run_guarded(what, [&] { command(*this); }); });
    menu->addAction(action);
  }
}

void MainWindow::update_dtc_indicator(bool running) { dtc_status_indicator->setStyleSheet(lamp_style(running)); }

// Stores the choice first and then, for English, installs the translation at once. A missing or
// unreadable translation file is reported, but the stored choice stays.
void MainWindow::change_language_dialog() {
  QSettings settings{QString::fromLatin1(LANGUAGE_SETTINGS_ORGANISATION), QString::fromLatin1(LANGUAGE_SETTINGS_APPLICATION)};
  bool ok = false;
  const QString item = QInputDialog::getItem(this, tr("Sélection de la langue"), tr("Veuillez sélectionner une langue :"),
                                             language_items(), 0, false, &ok);
  if (!ok) return;
  const QString language = language_code(item);
  settings.setValue(QLatin1String(LANGUAGE_KEY), language);
  // Writes the setting out now instead of at some later moment, as the trader is about to be asked
  // to restart.
  settings.sync();

  // The source texts of these dialogs and menus are largely French already, so this choice loads
  // no translation file.
  if (language == QLatin1String("fr")) {
    QMessageBox::information(this, tr("Langue"),
                             tr("Langue définie sur le français. Veuillez redémarrer l'application."));
    return;
  }
  const QString qm = english_translation_path();
  if (!QFileInfo::exists(qm)) {
    QMessageBox::warning(this, tr("Erreur"),
                         tr("Fichier de traduction introuvable :\n{qm}").replace(QStringLiteral("{qm}"), qm));
    return;
  }
  // The unique_ptr deletes the translator on the early return after a failed load, although it has
  // the application as its parent.
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(qm)) {
    QMessageBox::warning(this, tr("Erreur"),
                         tr("Impossible de charger la traduction :\n{qm}").replace(QStringLiteral("{qm}"), qm));
    return;
  }
  // installTranslator does not take ownership. Releasing the pointer leaves the object to its
  // parent, the application, so it lives as long as its texts are needed.
  QCoreApplication::installTranslator(translator.release());
  QMessageBox::information(this, tr("Langue"),
                           tr("Veuillez redémarrer l'application pour que le changement prenne effet."));
}

void MainWindow::on_configure_refresh_interval() {
  bool ok = false;
  const int seconds = QInputDialog::getInt(this, tr("Configurer l'intervalle de rafraîchissement"),
                                           tr("Intervalle (secondes) :"), 60, 5, 3600, 1, &ok);
  if (!ok) return;
  // The dialog allows 5 to 3600 seconds, so the product is at most 3,600,000 and fits an int. A
  // running timer restarts with the new interval; a stopped one stays stopped.
  refresh_timer->setInterval(seconds * 1000);
}

// Callers see to the child first: on_stop_refresh and closeEvent call stop_child before this, and
// on_start_refresh comes here just for a child that has already ended.
void MainWindow::drop_dtc_process() { dtc_process.reset(); }

// Ensures that a child is running, then starts the timer whether or not the launch worked, so the
// page is refreshed from the database even without a client. The outcomes are collected in `lines`
// and shown in one box at the end.
void MainWindow::on_start_refresh() {
  QStringList lines;
  // A child that has ended by itself is not running any more: start a new one.
  if (dtc_process && dtc_process->state() == QProcess::NotRunning) drop_dtc_process();
  if (!dtc_process) {
    LaunchResult launched = launch_child(sync_client_program(base_dir), sync_client_arguments());
    if (launched.process) {
      dtc_process = std::move(launched.process);
      QProcess* child = dtc_process.get();
      // Used for both a normal end and a process error. The comparison with the current child
      // keeps a late signal from a replaced process from turning the lamp red for its successor.
      const auto on_end = [this, child] {
        if (dtc_process.get() == child) update_dtc_indicator(false);
      };
      connect(child, &QProcess::finished, this, on_end);
      connect(child, &QProcess::errorOccurred, this, on_end);
      update_dtc_indicator(true);
      lines << tr("DTC client démarré.");
    } else {
      update_dtc_indicator(false);
      lines << tr("Erreur DTC : ") + launched.error;
    }
  } else {
    lines << tr("DTC client déjà en cours.");
  }

  // Starting twice would otherwise leave two connections, and one timeout would load the database
  // twice.
  disconnect(refresh_timer, &QTimer::timeout, this, nullptr);
  connect(refresh_timer, &QTimer::timeout, this, [this] { qv::run_guarded("on_refresh_tick", [this] { on_refresh_tick(); }); });
  refresh_timer->setInterval(REFRESH_INTERVAL_MS);
  refresh_timer->start();

  lines << tr("Rafraîchissement automatique démarré.")
        << tr("Si vous fermez l’application sans arrêter le client DTC, il sera automatiquement arrêté.");
  QMessageBox::information(this, tr("État du service DTC"), lines.join(u'\n'));
}

// Stops the timer before the child, so no refresh begins while the client is being ended. The lamp
// goes red whatever the result, and the closing box reports both steps.
void MainWindow::on_stop_refresh() {
  update_dtc_indicator(false);
  QStringList lines;
  refresh_timer->stop();
  lines << tr("Rafraîchissement automatique arrêté.");
  if (dtc_process) {
    if (const auto error = stop_child(*dtc_process, stop_wait_)) {
      lines << tr("Erreur lors de l'arrêt du client DTC : ") + *error;
    } else {
      lines << tr("Client DTC arrêté.");
    }
    // Dropped even when stop_child returned an error, so the next start launches a new child
    // instead of reporting one already in progress.
    drop_dtc_process();
  } else {
    lines << tr("Pas de client DTC en cours.");
  }
  QMessageBox::information(this, tr("Arrêt du service DTC"), lines.join(u'\n'));
}

// Ends the child first and then closes the tool windows. Resetting dtc_process here also means the
// destructor finds nothing left to stop.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (dtc_process) {
    stop_child(*dtc_process, stop_wait_);
    drop_dtc_process();
    update_dtc_indicator(false);
  }
  // The windows opened from this one go with it: closing the journal ends
  // the program, never leaving a tool window running on its own.
  if (_capital_tracker_win) _capital_tracker_win->close();
  // The entries are QPointers: a window the trader has already closed deletes itself, and its
  // entry then reads as null and is passed over.
  for (const QPointer<QWidget>& window : analysis_windows_) {
    if (window) window->close();
  }
  analysis_windows_.clear();
  event->accept();
}

void MainWindow::on_refresh_tick() {
  // A tick inside a dialog's own event loop (the base-capital question of a
  // load, a page's dialog) would stack questions and could rebuild the page
  // under the open dialog.
  if (loading_ || QApplication::activeModalWidget() != nullptr) return;
  on_load_db();
}

// Shows the warning itself, so a caller that gets no value simply returns. The name comes from the
// selector, which on_load_db keeps in step with the page on screen.
std::optional<QString> MainWindow::choose_account() {
  const QString account = combo_account->currentText();
  if (!account.isEmpty()) return account;
  QMessageBox::warning(this, tr("Error"), tr("No account selected."));
  return std::nullopt;
}

// Cancelling leaves the current database and its page as they are. After a choice the order is:
// remember the path, drop the old page, then load.
void MainWindow::on_choose_db() {
  const std::optional<QString> path = qv::ask_for_db_path(this);
  if (!path || path->isEmpty()) return;
  db_file = *path;
  qv::save_db_path(db_file);
  // The page of the previous database goes now, whatever the new one holds,
  // so nothing on screen can write into the wrong file.
  remove_account_page();
  // Forgetting the name forces a rebuild in on_load_db even when the first account of the new
  // database is called the same as that of the old one.
  last_account_name.reset();
  QMessageBox::information(this, tr("Base de données sélectionnée"),
                           tr("Base de données sélectionnée : {db}").replace(QStringLiteral("{db}"), db_file));
  on_load_db();
}

// Refills the selector and then takes one of two paths: a new page when the first account in the
// list has changed, or fresh trades for the page already shown. It serves the start, the menu, the
// timer and the commands that change the database or its accounts.
void MainWindow::on_load_db() {
  if (db_file.isEmpty()) {
    QMessageBox::warning(this, tr("Erreur"), tr("Aucune base de données n’a été sélectionnée."));
    return;
  }
  // fetch_all_accounts can ask for base capitals in modal dialogs, whose event loops let timer
  // ticks through; on_refresh_tick skips its load while this flag is set. The destructor clears it
  // on an exception too, without which later ticks would be ignored.
  struct LoadFlag {
    bool& flag;
    explicit LoadFlag(bool& f) : flag(f) { flag = true; }
    ~LoadFlag() { flag = false; }
  } loading(loading_);

  const QStringList names = account_names(qv::fetch_all_accounts(db_file));

  // Compares the first account with the first one of the last rebuild, not with the page on
  // screen. With accounts A and B and the trader looking at B, a refresh finds A first again and
  // leaves B's page alone; if A has gone, B comes first and a new page is built.
  const bool rebuild = !names.isEmpty() && (!last_account_name || *last_account_name != names.first());
  // clear and addItems change the current text, and with signals on that would run
  // on_account_changed in the middle of the refill.
  combo_account->blockSignals(true);
  combo_account->clear();
  combo_account->addItems(names);
  // Keep showing the account of the page on screen, so that the commands
  // reading the selector act on the account the trader sees.
  if (!rebuild && current_tab && names.contains(current_tab->account)) {
    combo_account->setCurrentIndex(static_cast<int>(names.indexOf(current_tab->account)));
  }
  combo_account->blockSignals(false);

  if (rebuild) {
    last_account_name = names.first();
    // Called directly because the selector's signal was blocked when addItems made the first entry
    // current.
    on_account_changed(names.first());
  } else if (current_tab) {
    // What the synchronisation client stored since the last load shows on
    // the page; a page whose trades did not change keeps its filters.
    std::vector<qv::TradeRow> trades = qv::fetch_all_trades_for_account(db_file, current_tab->account);
    if (trades != current_tab->acct_trades) current_tab->reload_data(std::move(trades), {});
  }
  // Emitted after the page has been dealt with, also for a database without accounts; a database
  // error leaves the function before this point.
  emit accounts_loaded();
}

// setParent(nullptr) takes the widget off the window at once, while deleteLater puts its
// destruction off until control is back in the event loop, so code of the page still on the call
// stack can finish.
void MainWindow::remove_account_page() {
  while (account_layout->count() > 0) {
    QLayoutItem* item = account_layout->takeAt(account_layout->count() - 1);
    if (QWidget* widget = item->widget()) {
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    // takeAt hands the layout item to the caller. Deleting the item does not delete its widget,
    // which is why the two are handled apart.
    delete item;
  }
  // Cleared so that commands testing current_tab do not reach a page that waits for its deletion.
  current_tab = nullptr;
}

// Replaces the page with one for this account. The old page goes before the queries, so a failing
// query leaves no page at all instead of one that disagrees with the selector.
void MainWindow::on_account_changed(const QString& account_name) {
  remove_account_page();
  // Reads the accounts again rather than reusing an earlier list, so the page starts from the
  // stored balance and base capital. This read can ask for a base capital that is still 0.
  const AccountInfo info = build_account_info(qv::fetch_all_accounts(db_file), account_name);
  std::vector<qv::TradeRow> trades = qv::fetch_all_trades_for_account(db_file, account_name);
  auto* page = new AccountTab(account_name, std::move(trades), info, db_file);
  // The page is created without a parent; adding it to the layout makes account_container its
  // parent and owner.
  account_layout->addWidget(page);
  current_tab = page;
}

// Does nothing when another account is on screen: that account's trades are read from the database
// when its page is built, so there is nothing to update here.
void MainWindow::refresh_account_tab(const QString& account_name) {
  if (!current_tab || current_tab->account != account_name) return;
  current_tab->reload_data(qv::fetch_all_trades_for_account(db_file, account_name), {});
}

void MainWindow::refresh_all_tabs() { refresh_account_tab(combo_account->currentText()); }

void MainWindow::on_add_trade() {
  // The dialog is kept after it closes because its fields are read below.
  const qv::ModalOutcome<AddTradeDialog> run = qv::run_modal_and_keep(new AddTradeDialog(this));
  if (!run.accepted) return;
  const qv::TradeData trade_data = run.dialog->get_trade_data();
  // The first element of the trade data is the account, the one field this method insists on
  // before storing.
  const QString account = qv::text_of(trade_data[0]);
  if (account.isEmpty()) {
    QMessageBox::warning(this, tr("Erreur"), tr("Le champ 'Compte' est obligatoire."));
    return;
  }
  // With no message after a stored trade, a silent failure would pass for one.
  try {
    qv::insert_trade(db_file, trade_data);
  } catch (const std::exception& e) {
    QMessageBox::critical(this, tr("Erreur"),
                          tr("Erreur lors de l'ajout du trade : {error}")
                              .replace(QStringLiteral("{error}"), QString::fromUtf8(e.what())));
    return;
  }
  // Has an effect when the trade belongs to the account on screen; for another account the page
  // stays as it is.
  refresh_account_tab(account);
}

// Finds the trade by its id alone, whatever account is selected, and relies on the count of
// removed rows to tell success from an unknown id.
void MainWindow::on_delete_trade() {
  bool ok = false;
  const QString input =
      QInputDialog::getText(this, tr("Supprimer un Trade"), tr("Entrez l'ID du trade à supprimer :"),
                            QLineEdit::Normal, QString(), &ok);
  if (!ok || input.isEmpty()) return;
  QString id_text;
  const std::optional<long long> id = read_trade_id(input, id_text);
  // Text that is no number leaves id_text empty and ends here. A number such as
  // 99999999999999999999 has no id either but fills id_text, so it goes on to the message that no
  // such trade exists.
  if (!id && id_text.isEmpty()) {
    QMessageBox::warning(this, tr("Erreur"), tr("L'ID doit être un nombre entier."));
    return;
  }
  // An id too large to be stored names no trade.
  const long long removed = id ? qv::delete_trade(db_file, *id) : 0;
  if (removed == 0) {
    QMessageBox::warning(this, tr("Erreur"), tr("Aucun trade avec l'ID {id}.").replace(QStringLiteral("{id}"), id_text));
    return;
  }
  QMessageBox::information(this, tr("Suppression"), tr("Trade {id} supprimé.").replace(QStringLiteral("{id}"), id_text));
  // The deleted trade may belong to any account, so the page on screen is read again without
  // checking whose it was.
  if (current_tab) refresh_account_tab(current_tab->account);
}

// Sets the page's two date fields from typed dates. Both are asked for and parsed before anything
// changes, so one invalid date leaves the present filter as it was.
void MainWindow::on_filter_trades() {
  const std::optional<QString> account = choose_account();
  if (!account) return;
  // Cancelling and confirming an empty field both return an empty text, and either ends the
  // command without a message.
  const auto ask_date = [this](const QString& label) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, tr("Filtrer les Trades"), label, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
  };
  const QString start_text = ask_date(tr("Date de début (AAAA-MM-JJ) :"));
  if (start_text.isEmpty()) return;
  const QString end_text = ask_date(tr("Date de fin (AAAA-MM-JJ) :"));
  if (end_text.isEmpty()) return;
  const std::optional<qv::NaiveDateTime> start = qv::parse_date(start_text);
  const std::optional<qv::NaiveDateTime> end = qv::parse_date(end_text);
  if (!start || !end) {
    QMessageBox::critical(this, tr("Erreur"), tr("Format de date invalide. Utilisez AAAA-MM-JJ."));
    return;
  }
  // Changing the selector runs on_account_changed before this call returns, so current_tab below
  // is the page of the chosen account.
  if (combo_account->currentText() != *account) combo_account->setCurrentText(*account);
  if (!current_tab) return;
  // A date that changes refreshes the page through the field's own
  // notification; the last call refreshes it in any case.
  current_tab->date_start_edit->setDate(start->to_qdatetime().date());
  current_tab->date_end_edit->setDate(end->to_qdatetime().date());
  current_tab->update_evolution_plot();
}

// Any answer other than Yes ends the command. delete_account reports its own failure, so a false
// result needs no further message, and the accounts are loaded again just after a successful
// deletion.
void MainWindow::on_delete_account() {
  const std::optional<QString> account = choose_account();
  if (!account) return;
  const auto answer = QMessageBox::question(
      this, tr("Confirmation"),
      tr("Supprimer le compte '{account}' et tous ses trades ?").replace(QStringLiteral("{account}"), *account),
      QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  if (!delete_account(*account)) return;
  QMessageBox::information(this, tr("Suppression"),
                           tr("Le compte '{account}' a été supprimé.").replace(QStringLiteral("{account}"), *account));
  on_load_db();
}

// Both deletions belong to one transaction, committed after the second has run, so the trades do
// not go without their account. True is returned after the commit; an exception on the way shows
// the error and gives false.
bool MainWindow::delete_account(const QString& account) {
  try {
    qv::Connection connection = qv::get_connection(db_file);
    // Declared after the connection and therefore destroyed before it, on an exception as well, so
    // the transaction does not outlive the connection it works on.
    qv::Transaction transaction(connection);
    // Bound as a parameter, so an account name containing quotes is compared as plain text and
    // cannot change the statement.
    const qv::Value name(account);
    connection.prepare("DELETE FROM trades WHERE trade_account = ?").bind(1, name).run();
    connection.prepare("DELETE FROM accounts WHERE trade_account = ?").bind(1, name).run();
    transaction.commit();
    return true;
  } catch (const std::exception& e) {
    QMessageBox::critical(this, tr("Erreur"),
                          tr("Erreur lors de la suppression du compte : {error}")
                              .replace(QStringLiteral("{error}"), QString::fromUtf8(e.what())));
  }
  return false;
}

namespace {

// The save dialog of a report: its title, the account's proposed file name
// and its filter; the empty text when cancelled.
QString ask_report_path(QWidget* parent, const QString& account, bool pdf) {
  return pdf ? QFileDialog::getSaveFileName(parent, MainWindow::tr("Exporter en PDF"),
                                            proposed_file_name(account, QStringLiteral("_rapport.pdf")),
                                            MainWindow::tr("Fichiers PDF (*.pdf)"))
             : QFileDialog::getSaveFileName(parent, MainWindow::tr("Exporter en HTML"),
                                            proposed_file_name(account, QStringLiteral("_rapport.html")),
                                            MainWindow::tr("Fichiers HTML (*.html)"));
}

// A report that could not be made says why: the trader must not take the
// missing box for a report written somewhere.
void show_report_error(QWidget* parent, const std::exception& e) {
  QMessageBox::critical(parent, MainWindow::tr("Erreur"),
                        MainWindow::tr("Erreur lors de la génération du rapport : {error}")
                            .replace(QStringLiteral("{error}"), QString::fromUtf8(e.what())));
}

}  // namespace

// Goes straight to a PDF for the selected account, without the question about the format that
// on_report asks first.
void MainWindow::on_export_pdf() {
  const std::optional<QString> account = choose_account();
  if (!account) return;
  const QString path = ask_report_path(this, *account, true);
  if (path.isEmpty()) return;
  try {
    qv::generate_pdf_report(path, db_file, *account);
  } catch (const std::exception& e) {
    show_report_error(this, e);
  }
}

void MainWindow::on_report() {
  QString choice;
  {
    // The choice is copied out and the dialog destroyed at the end of this block, before the next
    // dialog opens.
    ReportChoiceDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    choice = dialog.get_choice();
  }
  const std::optional<QString> account = choose_account();
  if (!account) return;
  // Any choice other than "pdf" produces the HTML report, and the same flag picks the title, file
  // name and filter of the save dialog.
  const bool pdf = choice == QLatin1String("pdf");
  const QString path = ask_report_path(this, *account, pdf);
  if (path.isEmpty()) return;
  try {
    if (pdf) {
      qv::generate_pdf_report(path, db_file, *account);
    } else if (qv::generate_html_report(path, db_file, *account)) {
      // A report that could not be written is not shown: the browser would
      // show an older file of that name, or nothing.
      qv::open_report_in_browser(path);
    }
  } catch (const std::exception& e) {
    show_report_error(this, e);
  }
}

void MainWindow::on_show_advanced_stats_help() {
  if (!current_tab) {
    QMessageBox::warning(this, tr("Erreur"), tr("Aucun compte sélectionné."));
    return;
  }
  // Computed anew at each call from the trades the page holds, so the help shows figures for the
  // account on screen. The result is moved into the dialog, and `stats` is not used afterwards.
  qv::AdvancedStatistics stats =
      qv::compute_advanced_statistics(current_tab->acct_trades, db_file, current_tab->account, current_tab->base_capital);
  AdvancedStatsHelpDialog dialog(std::move(stats), this);
  dialog.exec();
}

void MainWindow::on_trades_analyse() {
  if (!current_tab) {
    QMessageBox::warning(this, tr("Erreur"), tr("Aucun compte sélectionné."));
    return;
  }
  qv::display_analysis_report(db_file, current_tab->account, this);
}

// Asks for the account from a list read from the database just now, so it depends neither on the
// selector nor on a page being shown.
void MainWindow::on_export_csv() {
  const QStringList names = account_names(qv::fetch_all_accounts(db_file));
  if (names.isEmpty()) {
    QMessageBox::warning(this, tr("Erreur"), tr("Aucun compte trouvé."));
    return;
  }
  bool ok = false;
  const QString account = QInputDialog::getItem(this, tr("Sélection du compte"), tr("Veuillez sélectionner un compte :"),
                                                names, 0, false, &ok);
  if (!ok) return;
  const QString file = QFileDialog::getSaveFileName(this, tr("Exporter en CSV"),
                                                    proposed_file_name(account, QStringLiteral("_trades.csv")),
                                                    tr("Fichiers CSV (*.csv)"));
  if (file.isEmpty()) return;
  // The success message stands inside the try block, so it appears just when the export has
  // returned without an exception.
  try {
    qv::export_trades_to_csv(db_file, account, file);
    QMessageBox::information(this, tr("Export CSV"),
                             tr("Trades exportés dans : {file}").replace(QStringLiteral("{file}"), file));
  } catch (const std::exception& e) {
    QMessageBox::critical(this, tr("Erreur"),
                          tr("Erreur export CSV : {error}").replace(QStringLiteral("{error}"), QString::fromUtf8(e.what())));
  }
}

// The choice is stored before apply_theme runs, as that call is given no theme name. If storing
// fails, the method ends without applying anything.
void MainWindow::set_theme(const QString& theme_name) {
  if (!theme_choice_stored(this, theme_name)) return;
  qv::apply_theme();
  QMessageBox::information(this, tr("Thème"),
                           tr("Thème changé : {theme}").replace(QStringLiteral("{theme}"), theme_name) + u'\n' +
                               tr("Redémarrez l'application."));
}

void MainWindow::on_customize_theme() {
  CustomThemeDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The dialog's colours are stored together with the key for the custom theme, so name and
  // definition are saved in one call.
  if (!theme_choice_stored(this, QString::fromUtf8(qv::CUSTOM_THEME_KEY), dialog.get_theme())) return;
  qv::apply_theme();
  QMessageBox::information(this, tr("Thème"), tr("Thème personnalisé appliqué.") + u'\n' + tr("Redémarrez l'application."));
}

void MainWindow::on_about() {
  QMessageBox box(this);
  box.setIcon(QMessageBox::NoIcon);
  box.setWindowTitle(tr("À propos"));
  // Set explicitly so that the anchors in the text become links. They are part of a translatable
  // text, so a translation has to keep the tags.
  box.setTextFormat(Qt::RichText);
  box.setText(QStringLiteral("<h3>") + tr("Quorvane version 4.0") + QStringLiteral("</h3><p>") +
              tr("Quorvane est développé par l'équipe Quorvane. Rejoignez la communauté sur notre chat : "
                 "<a href=\"https://community.quorvane.example\">Cliquez ici</a>. Nos vidéos sur la chaîne "
                 "Quorvane : <a href=\"https://videos.quorvane.example\">Cliquez ici</a>.") +
              QStringLiteral("</p>"));
  box.exec();
}

void MainWindow::on_help() {
  QMessageBox box(this);
  box.setIcon(QMessageBox::Information);
  box.setWindowTitle(tr("Documentation"));
  box.setTextFormat(Qt::RichText);
  box.setText(QStringLiteral("<p>") +
              tr("Tutoriels vidéo: <a href=\"https://videos.quorvane.example/tutoriels\">Tutoriel</a>") +
              QStringLiteral("</p>"));
  box.exec();
}

// Copies the whole page, not just the part that shows figures, as an image at three times its size
// on the theme's background.
void MainWindow::on_capture_recap() {
  if (!current_tab) {
    QMessageBox::warning(this, tr("Récapitulatif"), tr("Aucun compte sélectionné."));
    return;
  }
  const QPixmap picture = account_snapshot(*current_tab, snapshot_background());
  QGuiApplication::clipboard()->setPixmap(picture);
  QMessageBox::information(this, tr("Récapitulatif"),
                           tr("Image du compte copiée dans le presse-papier en haute résolution !"));
}

void MainWindow::on_averaging_down() { qv::run_modal(new AveragingDownDialog(this)); }

void MainWindow::on_risk_management() { qv::run_modal(new RiskManagementDialog(this)); }

// The window is created on first use and kept, so a later call brings the same one back. raise and
// activateWindow bring it forward when it is already open behind others.
void MainWindow::open_capital_tracker() {
  if (!_capital_tracker_win) {
    try {
      _capital_tracker_win = std::make_unique<CapitalTrackerWindow>();
    } catch (const std::exception& e) {
      // Nothing is kept: the next use reads the plan file again.
      QMessageBox::warning(this, tr("Erreur"),
                           tr("Impossible d'ouvrir le suivi de capital : {error}")
                               .replace(QStringLiteral("{error}"), QString::fromUtf8(e.what())));
      return;
    }
  }
  _capital_tracker_win->show();
  _capital_tracker_win->raise();
  _capital_tracker_win->activateWindow();
}

// Works in two steps with separate error handling: the batch run over the account's trades, then a
// window for its results. A failed run returns before the second step, so no window opens on the
// results of an earlier run.
void MainWindow::on_analyze_behavioral() {
  if (db_file.isEmpty() || !current_tab) {
    QMessageBox::warning(this, tr("Erreur"), tr("Aucun compte ou DB sélectionné."));
    return;
  }
  try {
    qv::BatchProcessor({.db_file = db_file, .account = current_tab->account}).process_trades();
  } catch (const std::exception& e) {
    QMessageBox::critical(this, tr("Erreur"), QString::fromUtf8(e.what()));
    return;
  }
  // The window lives on its own until the trader closes it; a result file it
  // cannot show is reported like a failed run.
  try {
    // If the constructor throws, nothing has been added to analysis_windows_ yet, and the handler
    // below reports the error.
    auto* window = new GuiAnalyst();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Windows closed since the last analysis have become null entries; dropping them here keeps
    // the list from growing with repeated runs.
    std::erase_if(analysis_windows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    // The list does not own the window, which deletes itself when closed. It is there so that
    // closeEvent can close the windows still open.
    analysis_windows_.emplace_back(window);
    window->show();
  } catch (const std::exception& e) {
    QMessageBox::critical(this, tr("Erreur"), QString::fromUtf8(e.what()));
  }
}
