// The colour themes: the settings file, applying a theme (style sheet, hover colours, chart defaults) and the theme editor.
#include "chart_defaults.h"
#include "shell_test_support.h"
#include "theme_manager.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// Checks the theme table, the settings file theme_config.json, what applying a theme changes, and
// the editor dialog. Tests that need the file create a Workspace, write the file there, then call
// load_theme_config, apply_theme or the dialog and compare the outcome. Much of that outcome is
// global: loading can replace the custom entry of COLOR_THEMES, and applying sets the
// application's style sheet, THEME_TOOLTIP and the chart defaults. Expected values therefore
// assume that the custom entry is again the light copy when a test or data row begins.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Themes are compared as serialised text, so key order and number type count as well as the
// values, and a failed comparison prints both themes readably.
QString dump(const qv::ThemeDefinition& theme) { return QString::fromStdString(theme.dump()); }

// The contrast ratio of two colours on a screen, from 1 (the same) to 21
// (black on white); 4.5 is the least that normal text needs to be read.
double contrast_ratio(const QColor& a, const QColor& b) {
  // Each channel is first turned from its sRGB value into linear light, then weighted; the weights
  // add up to 1, so black gives 0 and white 1. For #141414 each channel is 20/255 = 0.078, which
  // becomes about 0.007, and white text on it reaches 1.05 / 0.057, about 18.4.
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  // Taking the larger value as numerator makes the argument order irrelevant, and the added 0.05
  // keeps the divisor above zero for black.
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Reads the table, not the file, so it shows what the last load installed. A missing entry or a
// missing key gives an empty string, which then fails the comparison with a colour.
QString installed_custom_background() {
  const qv::ThemeDefinition* custom = qv::COLOR_THEMES.find(u8(qv::CUSTOM_THEME_KEY));
  return custom == nullptr ? QString() : QString::fromStdString(custom->value("background", std::string()));
}

// The file save_theme_config writes for "Thème Foncé" right after start: the
// custom entry is still the copy of "Thème Clair", all 32 keys in order.
constexpr char DARK_AFTER_START[] = "{\n"
"  \"theme_name\": \"Thème Foncé\",\n"
"  \"custom_theme\": {\n"
"    \"background\": \"#efefef\",\n"
"    \"foreground\": \"#000000\",\n"
"    \"button_background\": \"#b5b5b5\",\n"
"    \"button_hover\": \"#e8e8e8\",\n"
"    \"combo_hover\": \"#eaeaea\",\n"
"    \"menu_background\": \"#a2a2a2\",\n"
"    \"border_color\": \"#a0a0a0\",\n"
"    \"input_background\": \"#e1e1e1\",\n"
"    \"header_background\": \"#acacac\",\n"
"    \"header_foreground\": \"#000000\",\n"
"    \"graph_background\": \"#afafaf\",\n"
"    \"graph_foreground\": \"#ffffff\",\n"
"    \"graph_grid\": \"#7a7a7a\",\n"
"    \"graph_line\": \"#626262\",\n"
"    \"graph_marker_facecolor\": \"#4b4b4b\",\n"
"    \"graph_marker_edgecolor\": \"#c7c7c7\",\n"
"    \"toolbar_icon\": \"#939393\",\n"
"    \"toolbar_icon_size\": 16,\n"
"    \"axes_background\": \"#c7c7c7\",\n"
"    \"tab_selected_background\": \"#b3b3b3\",\n"
"    \"tab_background\": \"#646464\",\n"
"    \"tab_foreground\": \"#000000\",\n"
"    \"tooltip_background\": \"#ffffe0\",\n"
"    \"tooltip_foreground\": \"#000000\",\n"
"    \"menubar_background\": \"#a2a2a2\",\n"
"    \"menubar_hover\": \"#e8e8e8\",\n"
"    \"pie_base_color\": \"#3498db\",\n"
"    \"pie_positive_color\": \"#2ecc71\",\n"
"    \"pie_negative_color\": \"#e74c3c\",\n"
"    \"pie_neutral_color\": \"#95a5a6\",\n"
"    \"pie_text_color\": \"#000000\",\n"
"    \"graph_title_color\": \"#000000\"\n"
"  }\n"
"}";

// The whole sheet is compared character by character, including the leading line break and the
// four spaces at the end. A change of spacing in application_style_sheet therefore needs the same
// change here. The text is plain ASCII, which is why fromLatin1 is enough to read it.
constexpr char BLACKGOLD_STYLE_SHEET[] =
    "\n"
    "    QWidget {\n"
    "        background-color: #141414;\n"
    "        color: #c1c1c1;\n"
    "    }\n"
    "    QPushButton {\n"
    "        background-color: #434300;\n"
    "        color: #c1c1c1;\n"
    "        border: 1px solid #b0b000;\n"
    "        border-radius: 5px;\n"
    "        padding: 5px;\n"
    "    }\n"
    "    QPushButton:hover {\n"
    "        background-color: #747400;\n"
    "    }\n"
    "    QLineEdit, QTableWidget, QComboBox, QDateEdit {\n"
    "        background-color: #232323;\n"
    "        color: #c1c1c1;\n"
    "    }\n"
    "    QHeaderView::section {\n"
    "        background-color: #1a1a1a;\n"
    "        color: #bebe00;\n"
    "        padding: 4px;\n"
    "        border: 1px solid #b0b000;\n"
    "    }\n"
    "    QComboBox QAbstractItemView {\n"
    "        background-color: #232323;\n"
    "        color: #c1c1c1;\n"
    "        selection-background-color: #797900;\n"
    "    }\n"
    "    QMenu {\n"
    "        background-color: #141414;\n"
    "        color: #c1c1c1;\n"
    "        border: 1px solid #888888;\n"
    "        border-radius: 4px;\n"
    "        padding: 2px;\n"
    "    }\n"
    "    QMenu::item {\n"
    "        padding: 5px 10px;\n"
    "        background: transparent;\n"
    "    }\n"
    "    QMenu::item:selected {\n"
    "        background: #747400;\n"
    "    }\n"
    "    QToolTip {\n"
    "        background-color: #b1b100;\n"
    "        color: #ffffff;\n"
    "        border: 1px solid #b0b000;\n"
    "    }\n"
    "    QTabWidget::pane {\n"
    "        border-top: 2px solid #b0b000;\n"
    "    }\n"
    "    QTabBar::tab {\n"
    "        background: #424200;\n"
    "        color: #000000;\n"
    "        padding: 5px;\n"
    "        border: 1px solid #b0b000;\n"
    "        border-bottom: none;\n"
    "        border-top-left-radius: 4px;\n"
    "        border-top-right-radius: 4px;\n"
    "    }\n"
    "    QTabBar::tab:selected {\n"
    "        background: #787800;\n"
    "        color: #000000;\n"
    "    }\n"
    "    QMenuBar {\n"
    "        background-color: #232323;\n"
    "        color: #c1c1c1;\n"
    "    }\n"
    "    QMenuBar::item:selected {\n"
    "        background-color: #4f4f00;\n"
    "    }\n"
    "    QMenuBar::item:pressed {\n"
    "        background-color: #4f4f00;\n"
    "    }\n"
    "    ";

}  // namespace

// Slots whose names end in _data supply rows: Qt Test runs each before the slot of the same name
// without the suffix, which then runs once per row and fetches the columns by name.
class ThemeManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void table_holds_five_themes_of_32_keys() {
    Workspace ws;
    QCOMPARE(qv::COLOR_THEMES.names(), (QStringList{u8("Thème Clair"), u8("Thème Foncé"), u8("Thème Bleu"),
                                                     u8("BlackGold"), u8("Thème Personnalisé")}));
    for (const QString& name : qv::COLOR_THEMES.names()) QCOMPARE(qv::COLOR_THEMES.find(name)->size(), std::size_t{32});
    // The custom entry starts as a full copy of the light theme; the "#efefef" expected for it in
    // later tests comes from there.
    QCOMPARE(dump(*qv::COLOR_THEMES.find(u8("Thème Personnalisé"))), dump(*qv::COLOR_THEMES.find(u8("Thème Clair"))));
    // The table keeps this colour in upper case. The editor tests rely on that to tell an
    // untouched value from a picked one.
    QCOMPARE(QString::fromStdString(qv::COLOR_THEMES.find(u8("Thème Bleu"))->at("graph_line").get<std::string>()),
             u8("#007ACC"));
  }

  // The name and the custom theme are judged separately: a file without a name still installs its
  // custom theme, and a name is returned even when the custom theme beside it is unusable. A file
  // that cannot be read as a JSON object gives BlackGold and leaves the custom entry as the light
  // copy.
  void load_reads_the_settings_file_data() {
    QTest::addColumn<QByteArray>("file");  // empty: no file at all
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("custom_background");
    QTest::newRow("no file") << QByteArray() << u8("BlackGold") << u8("#efefef");
    // An empty map counts as no custom theme, so the light copy stays instead of being replaced by
    // a theme without keys.
    QTest::newRow("name and empty custom theme")
        << QByteArray("{\"theme_name\": \"Thème Bleu\", \"custom_theme\": {}}") << u8("Thème Bleu") << u8("#efefef");
    QTest::newRow("custom theme only, installed as stored")
        << QByteArray("{\"custom_theme\": {\"background\": \"#010203\"}}") << u8("BlackGold") << u8("#010203");
    // The loader does not check the name against the table, so callers can receive a name for
    // which COLOR_THEMES has no theme.
    QTest::newRow("unknown name returned unchanged")
        << QByteArray("{\"theme_name\": \"Ocean\"}") << u8("Ocean") << u8("#efefef");
    QTest::newRow("not JSON") << QByteArray("{theme") << u8("BlackGold") << u8("#efefef");
    QTest::newRow("a list") << QByteArray("[1, 2]") << u8("BlackGold") << u8("#efefef");
    QTest::newRow("custom theme that is no map is not installed")
        << QByteArray("{\"theme_name\": \"Thème Personnalisé\", \"custom_theme\": \"red\"}") << u8("Thème Personnalisé")
        << u8("#efefef");
    // The lone byte E8 opens a three-byte sequence in UTF-8, but the "m" after it cannot continue
    // one, so the whole file is refused and not just the name.
    QTest::newRow("not UTF-8") << QByteArray("{\"theme_name\": \"Th\xe8me\"}") << u8("BlackGold") << u8("#efefef");
  }
  void load_reads_the_settings_file() {
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, custom_background);
    Workspace ws;
    if (!file.isEmpty()) ws.write_file(QStringLiteral("theme_config.json"), file);
    // The load must come first, because installing the custom theme is a side effect of it and the
    // next line looks at that effect.
    QCOMPARE(qv::load_theme_config(), name);
    QCOMPARE(installed_custom_background(), custom_background);
  }

  void save_writes_the_exact_file_and_load_reads_it_back() {
    Workspace ws;
    // The result is an optional error text, so an empty optional means that the file was written.
    QVERIFY(!qv::save_theme_config(u8("Thème Foncé")));  // no failure to report
    QCOMPARE(ws.read_file(QStringLiteral("theme_config.json")), QByteArray(DARK_AFTER_START));
    QCOMPARE(qv::load_theme_config(), u8("Thème Foncé"));

    // The size is put in before the background, against alphabetical order, so the exact file text
    // below also proves that insertion order is kept.
    qv::ThemeDefinition mine = qv::ThemeDefinition::object();
    mine["toolbar_icon_size"] = 20;
    mine["background"] = "#010203";
    qv::save_theme_config(u8("Thème Personnalisé"), mine);
    QCOMPARE(ws.read_file(QStringLiteral("theme_config.json")),
             QByteArray("{\n  \"theme_name\": \"Thème Personnalisé\",\n  \"custom_theme\": {\n"
                        "    \"toolbar_icon_size\": 20,\n    \"background\": \"#010203\"\n  }\n}"));
    QCOMPARE(qv::load_theme_config(), u8("Thème Personnalisé"));
    // The loaded entry has just the two stored keys; loading does not fill in the other thirty
    // from the light theme.
    QCOMPARE(dump(*qv::COLOR_THEMES.find(u8("Thème Personnalisé"))), dump(mine));

    // A built-in choice keeps the stored custom theme beside it, unchanged.
    qv::save_theme_config(u8("Thème Bleu"));
    QCOMPARE(ws.read_file(QStringLiteral("theme_config.json")),
             QByteArray("{\n  \"theme_name\": \"Thème Bleu\",\n  \"custom_theme\": {\n"
                        "    \"toolbar_icon_size\": 20,\n    \"background\": \"#010203\"\n  }\n}"));
  }

  void unwritable_settings_file_is_reported_and_ignored() {
    Workspace ws;
    // A folder of that name makes opening the file for writing fail even for a privileged user,
    // whom read-only permissions would not stop.
    ws.make_folder(QStringLiteral("theme_config.json"));  // a folder where the file should be
    // The system's reason, for the command to show.
    QCOMPARE(qv::save_theme_config(u8("Thème Foncé")).value_or(QString()), u8("Filename refers to a directory"));
    // The failed save must leave the obstacle in place, and the load that follows treats it like a
    // missing file and gives the default name.
    QVERIFY(QFileInfo(ws.path(QStringLiteral("theme_config.json"))).isDir());
    QCOMPARE(qv::load_theme_config(), u8("BlackGold"));
  }

  void style_sheet_for_blackgold() {
    Workspace ws;
    // The sheet is first built directly from the table entry, then compared again after
    // apply_theme, so a failure tells whether the text or its installation on the application is
    // wrong.
    QCOMPARE(qv::application_style_sheet(*qv::COLOR_THEMES.find(u8("BlackGold"))), QString::fromLatin1(BLACKGOLD_STYLE_SHEET));
    qv::apply_theme();  // no file: the default theme
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(BLACKGOLD_STYLE_SHEET));
    QCOMPARE(qv::THEME_TOOLTIP.background, u8("#b1b100"));
    QCOMPARE(qv::THEME_TOOLTIP.foreground, u8("#ffffff"));
    QCOMPARE(qv::chart_default(qv::ChartColor::FigureBackground), u8("#1f1f1f"));
    QCOMPARE(qv::chart_default(qv::ChartColor::Grid), u8("#838383"));
    // Chart defaults can be asked for by enum or by name. The lookup by name returns an optional,
    // hence the different expected type for the same colour.
    QCOMPARE(qv::chart_default(u"grid_color"), std::optional<QString>(u8("#838383")));
  }

  // Each row pairs a settings file with the colours that the tooltip and the charts must end up
  // with, and a piece of the style sheet. The sheet has a column of its own because it does not
  // fill gaps the way the other values do.
  void apply_takes_fallbacks_where_values_are_missing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("tooltip_background");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("axis_label");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("sheet_contains");
    QTest::newRow("blue keeps upper-case digits")
        << QByteArray("{\"theme_name\": \"Thème Bleu\"}") << u8("#505050") << u8("#cccccc") << u8("#ffffff")
        << u8("#007ACC") << u8("QWidget {\n        background-color: #363636;");
    QTest::newRow("custom name without a stored theme is the light copy")
        << QByteArray("{\"theme_name\": \"Thème Personnalisé\"}") << u8("#ffffe0") << u8("#7a7a7a") << u8("#ffffff")
        << u8("#626262") << u8("QWidget {\n        background-color: #efefef;");
    // Two kinds of fallback meet here. Tooltip and chart values are repaired one by one: "auto"
    // becomes #ffffe0, the missing grid #cccccc, and the empty text colour and the number 7 both
    // #000000. The style sheet takes missing keys from the light theme, such as the tooltip's text
    // colour #000000, but passes a stored "auto" through as it is.
    QTest::newRow("auto tooltip, no grid, empty text colour; style sheet completed from the light theme")
        << QByteArray("{\"theme_name\": \"Thème Personnalisé\", \"custom_theme\": {\"background\": \"#010203\","
                      " \"tooltip_background\": \"auto\", \"graph_foreground\": \"\", \"graph_line\": 7}}")
        << u8("#ffffe0") << u8("#cccccc") << u8("#000000") << u8("#000000")
        << u8("QToolTip {\n        background-color: auto;\n        color: #000000;");
  }
  void apply_takes_fallbacks_where_values_are_missing() {
    QFETCH(QByteArray, file);
    Workspace ws;
    ws.write_file(QStringLiteral("theme_config.json"), file);
    qv::apply_theme();
    QTEST(qv::THEME_TOOLTIP.background, "tooltip_background");
    QTEST(qv::chart_default(qv::ChartColor::Grid), "grid");
    QTEST(qv::chart_default(qv::ChartColor::AxisLabel), "axis_label");
    // Shares the axis_label column, since chart text and axis labels are expected to have the same
    // colour in each row.
    QTEST(qv::chart_default(qv::ChartColor::Text), "axis_label");
    QTEST(qv::chart_default(qv::ChartColor::Line), "line");
    QFETCH(QString, sheet_contains);
    QVERIFY2(qApp->styleSheet().contains(sheet_contains), qPrintable(qApp->styleSheet()));
    // The stored file is never rewritten by applying it.
    QCOMPARE(ws.read_file(QStringLiteral("theme_config.json")), file);
  }

  // The fallback 16 is the light theme's own size. The rows fix 8 and 20 as accepted and 100000 as
  // refused, but not where the upper limit lies. A real number is refused outright, not rounded:
  // 20.5 gives 16, neither 20 nor 21.
  void icon_size_falls_back_to_the_light_theme_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("size");
    QTest::newRow("stored") << QByteArray("20") << 20;
    QTest::newRow("small but usable") << QByteArray("8") << 8;
    QTest::newRow("text") << QByteArray("\"big\"") << 16;
    QTest::newRow("negative") << QByteArray("-4") << 16;
    QTest::newRow("absurd") << QByteArray("100000") << 16;
    QTest::newRow("real") << QByteArray("20.5") << 16;
  }
  void icon_size_falls_back_to_the_light_theme() {
    QFETCH(QByteArray, value);
    // The value is spliced into the JSON text unquoted, so each row decides its own type: 20
    // arrives as an integer, 20.5 as a real, and "big" as a string because the row brings its own
    // quotes.
    QTEST(qv::toolbar_icon_size_of(qv::ThemeDefinition::parse("{\"toolbar_icon_size\": " + value.toStdString() + "}")),
          "size");
  }

  void fix_color_gives_the_fallback_for_empty_and_auto_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << u8("") << u8("#ffffff") << u8("#ffffff");
    // A null fallback marks the call without a second argument, which must yield #000000. The test
    // asks isNull(), not isEmpty(), so an empty string could still be passed as a real fallback.
    QTest::newRow("auto, default fallback") << u8("auto") << QString() << u8("#000000");
    // The match on "auto" is case-sensitive, so any other spelling passes through like an ordinary
    // colour.
    QTest::newRow("Auto is a value") << u8("Auto") << u8("#ffffff") << u8("Auto");
    QTest::newRow("colour") << u8("#3498db") << u8("#ffffff") << u8("#3498db");
  }
  void fix_color_gives_the_fallback_for_empty_and_auto() {
    QFETCH(QString, value);
    QFETCH(QString, fallback);
    QTEST(fallback.isNull() ? qv::fix_color(value) : qv::fix_color(value, fallback), "result");
    // A default-constructed ThemeDefinition is a JSON null, which gets the fallback just as an
    // empty string does.
    QCOMPARE(qv::fix_color(qv::ThemeDefinition(), u8("#cccccc")), u8("#cccccc"));
  }

  void editor_starts_from_the_chosen_theme_in_two_columns() {
    Workspace ws;
    // With no settings file in the workspace, the editor opens on the default theme, BlackGold,
    // whose values the checks below expect.
    CustomThemeDialog dialog;
    QCOMPARE(dialog.windowTitle(), u8("Personnaliser le Thème"));
    auto* left = dialog.findChild<QVBoxLayout*>(QStringLiteral("left_column"));
    auto* right = dialog.findChild<QVBoxLayout*>(QStringLiteral("right_column"));
    QVERIFY(left && right);
    QCOMPARE(left->count(), 16);
    QCOMPARE(right->count(), 15);
    QCOMPARE(dialog.button_for(u8("background"))->styleSheet(), u8("background-color: #141414; color: #ffffff;"));
    QCOMPARE(dialog.icon_size_box()->value(), 16);
    // Saved at once without a change: BlackGold itself, all 32 keys.
    QCOMPARE(dump(dialog.get_theme()), dump(*qv::COLOR_THEMES.find(u8("BlackGold"))));
  }

  void editor_changes_only_the_picked_colour() {
    Workspace ws;
    ws.write_file(QStringLiteral("theme_config.json"), "{\"theme_name\": \"Thème Bleu\"}");
    CustomThemeDialog dialog;
    {
      // Answers are used up in order: the first dialog picks a colour, the second is cancelled.
      // The titles show that both were opened, and with the row's French label instead of its key.
      ModalResponder responder({ModalResponder::pick_colour(QColor(u8("#007ACC"))), ModalResponder::reject()});
      dialog.choose_color(u8("graph_line"));
      dialog.choose_color(u8("background"));  // cancelled
      QCOMPARE(responder.titles(), (QStringList{u8("Choisir la couleur pour Ligne du graphique"),
                                                u8("Choisir la couleur pour Fond général")}));
    }
    // Changing the size and setting it back must leave no trace: the theme compared below differs
    // from the blue one in graph_line alone.
    dialog.update_toolbar_icon_size(20);
    dialog.update_toolbar_icon_size(16);
    qv::ThemeDefinition expected = *qv::COLOR_THEMES.find(u8("Thème Bleu"));
    // The picked colour equals the stored one but comes back in lower case, as QColor::name()
    // writes it, so the text changes from #007ACC to #007acc. That makes the pick visible in the
    // result.
    expected["graph_line"] = "#007acc";
    QCOMPARE(dump(dialog.get_theme()), dump(expected));
    // Black is the better choice on this blue, though narrowly: its contrast is about 4.66 against
    // 4.51 for white.
    QCOMPARE(dialog.button_for(u8("graph_line"))->styleSheet(), u8("background-color: #007acc; color: #000000;"));
    QCOMPARE(dialog.button_for(u8("background"))->styleSheet(), u8("background-color: #363636; color: #ffffff;"));
    // The table entry still has its upper-case text, so the dialog edits a copy and not the shared
    // theme.
    QCOMPARE(QString::fromStdString(qv::COLOR_THEMES.find(u8("Thème Bleu"))->at("graph_line").get<std::string>()),
             u8("#007ACC"));
  }

  // Each row button's "Choisir" stands out against the colour the button
  // shows, whatever the theme's own text colour (on the row of that very
  // colour it would vanish), also after a colour is picked.
  void every_colour_button_text_stands_out_data() {
    QTest::addColumn<QString>("theme");
    for (const char* theme : {"BlackGold", "Thème Clair", "Thème Foncé", "Thème Bleu"}) QTest::newRow(theme) << u8(theme);
  }
  void every_colour_button_text_stands_out() {
    QFETCH(QString, theme);
    Workspace ws;
    // Kept alive for the whole test. It is declared between the workspace and the dialog, so it is
    // destroyed after the dialog that is shown under it and before the workspace.
    const shell_test::AppliedTheme look(theme);
    CustomThemeDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    {
      // A light colour on one row, a dark one on another.
      ModalResponder responder(
          {ModalResponder::pick_colour(QColor(u8("#ffff66"))), ModalResponder::pick_colour(QColor(u8("#202020")))});
      // The light colour goes to the background row and the dark one to the foreground row, so a
      // text colour that is not updated after a pick would fail on at least one of them.
      dialog.choose_color(u8("background"));
      dialog.choose_color(u8("foreground"));
    }
    // Failing rows are collected and reported together, so one run names each unreadable button
    // with its colours and ratio.
    QStringList unreadable;
    const qv::ThemeDefinition shown = dialog.get_theme();
    for (const qv::ThemeColourRow& row : qv::THEME_COLOUR_ROWS) {
      QPushButton* button = dialog.button_for(u8(row.key));
      // Colours from a style sheet reach the palette when the widget is polished, so this must
      // come before the palette is read below.
      button->ensurePolished();
      const QColor colour(QString::fromStdString(shown.at(row.key).get<std::string>()));
      const QColor text = button->palette().color(QPalette::ButtonText);
      const double ratio = contrast_ratio(colour, text);
      // The first arg() call fills %1 to %3 in one go, so a percent sign in one of these texts is
      // not taken for a marker; the second call fills %4.
      if (ratio < 4.5) unreadable << u8("%1: %2 on %3 (%4)").arg(u8(row.key), text.name(), colour.name()).arg(ratio);
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u8("; "))));
  }

  void editor_keeps_a_stored_theme_as_it_is() {
    Workspace ws;
    ws.write_file(QStringLiteral("theme_config.json"),
                  "{\"theme_name\": \"Thème Personnalisé\", \"custom_theme\": {\"background\": \"#010203\", \"toolbar_icon_size\": 200}}");
    CustomThemeDialog dialog;
    // The spin box can show no more than 128, yet get_theme below still returns the stored 200.
    // Filling the box must therefore not count as an edit, or opening and saving would alter the
    // theme.
    QCOMPARE(dialog.icon_size_box()->value(), 128);
    // A key that the stored theme lacks leaves its button unstyled, and get_theme does not add it
    // either: two keys go in and two come out.
    QCOMPARE(dialog.button_for(u8("foreground"))->styleSheet(), QString());
    QCOMPARE(dump(dialog.get_theme()), dump(qv::ThemeDefinition::parse("{\"background\": \"#010203\", \"toolbar_icon_size\": 200}")));
    QVERIFY(dialog.button_for(u8("background"))->styleSheet().contains(u8("#010203")));
  }
};

// Supplies a main() with a QApplication, which the dialogs and the style sheet need. The class is
// declared in a .cpp file, so its generated moc code has to be included below it.
QTEST_MAIN(ThemeManagerTest)
#include "test_theme_manager.moc"
