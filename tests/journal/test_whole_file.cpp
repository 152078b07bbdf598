// Every file the journal saves, saved as the trader saves it onto a really full file system (a small tmpfs in the
// test's own mount namespace): the old file stays byte for byte, the trader is told why, and once space is freed
// the next save goes through.
#include "analyse_compportemental_window.h"
#include "customize_suggestions_dialog.h"
#include "db_config.h"
#include "main_window.h"
#include "plot_canvas.h"
#include "report_choice_dialog.h"
#include "reports_fixture.h"
#include "suivi_capital_module.h"
#include "theme_manager.h"
#include "themed_navigation_toolbar.h"
#include "trade_time.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

using reports_test::ACCOUNT;
using reports_test::u8;
using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// Set by main before anything else runs: whether the process has a mount
// namespace of its own, where it may mount a file system of its own, and
// why not.
bool g_private_mounts = false;
bool g_root = false;
QString g_no_private_mounts_reason;

const QString NO_SPACE = QString::fromLocal8Bit(std::strerror(ENOSPC));
constexpr int PAGE = 4096;

// A 4 MiB tmpfs mounted on `path` for the scope, which fill() makes really
// full: a last one-byte write into it fails with ENOSPC.
class FullDisk {
 public:
  explicit FullDisk(const QString& path) : path_(path) {
    QDir().mkpath(path_);
    if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, "size=4m,mode=0700") != 0) {
      throw std::runtime_error("mount tmpfs: " + std::string(std::strerror(errno)));
    }
  }
  ~FullDisk() { ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  QString path() const { return path_; }

  // Takes every free page but `spare_pages` with one-page files.
  void fill(int spare_pages) {
    QDir().mkpath(filler_dir());
    for (;; ++fillers_) {
      if (!write_bytes(filler(fillers_), PAGE)) break;
    }
    if (write_bytes(filler_dir() + u8("/probe"), 1)) throw std::runtime_error("the disk took one byte more");
    QFile::remove(filler_dir() + u8("/probe"));
    QFile::remove(filler(fillers_));
    for (int i = 0; i < spare_pages; ++i) QFile::remove(filler(--fillers_));
  }
  void free_space() {
    QDir(filler_dir()).removeRecursively();
    fillers_ = 0;
  }

 private:
  QString filler_dir() const { return path_ + u8("/.filler"); }
  QString filler(int i) const { return filler_dir() + u'/' + QString::number(i); }
  // True when all of it was written; false on the full disk's ENOSPC.
  static bool write_bytes(const QString& file, int size) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw std::runtime_error("filler: " + std::string(std::strerror(errno)));
    const std::string bytes(static_cast<std::size_t>(size), 'x');
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    const int error = errno;
    ::close(fd);
    if (written == size) return true;
    if (written < 0 && error != ENOSPC) throw std::runtime_error("filler: " + std::string(std::strerror(error)));
    return false;
  }

  QString path_;
  int fillers_ = 0;
};

// Makes `dir` the working directory for the scope.
class WorkingDir {
 public:
  explicit WorkingDir(const QString& dir) : old_(QDir::currentPath()) { QDir::setCurrent(dir); }
  ~WorkingDir() { QDir::setCurrent(old_); }

 private:
  QString old_;
};

// An equity chart of `days` rising points under its toolbar, shown.
struct ChartPage {
  QWidget window;
  PlotCanvas* canvas;
  ThemedNavigationToolbar* toolbar;
  explicit ChartPage(int days) {
    auto* layout = new QVBoxLayout(&window);
    canvas = new PlotCanvas(&window, 8, 4, 100);
    toolbar = new ThemedNavigationToolbar(canvas, &window);
    layout->addWidget(toolbar);
    layout->addWidget(canvas);
    std::vector<qv::EvolutionPoint> points;
    for (int i = 0; i < days; ++i) {
      const QString time = QStringLiteral("2025-03-%1 10:00:00").arg(i + 1, 2, 10, QLatin1Char('0'));
      points.push_back({qv::parse_dt(QStringView(time)), 1000.0 + 10.0 * i});
    }
    canvas->plot_evolution(points);
    window.show();
  }
};

// What one save works on: the full disk, which is the working directory, and
// a database beside it on the ordinary disk.
struct SaveContext {
  SaveContext(Workspace& workspace, const QString& disk_path, const QString& db_path)
      : ws(workspace), disk(disk_path), db(db_path) {}

  Workspace& ws;
  QString disk;
  QString db;
  int extra_trades = 0;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<CapitalTrackerWindow> tracker;
  std::unique_ptr<reports_test::BrowserRecorder> browser;
  std::unique_ptr<ChartPage> chart;

  QString on_disk(const char* name) const { return disk + u'/' + u8(name); }
  // The account holds `count` trades more than the sample.
  void add_trades_up_to(int count) {
    for (; extra_trades < count; ++extra_trades) {
      reports_test::TradeSpec trade = reports_test::sample_trades().front();
      trade.close = reports_test::text("2025-04-01 10:00:00");
      reports_test::add_trade(db, ACCOUNT, trade);
    }
  }
  void open_window() {
    ws.write_file(u8("disk/db_path.json"), "{\"db_path\": \"" + db.toUtf8() + "\"}");
    window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(u8("program")), {}});
  }
  void trigger(const char* entry) {
    QAction* action = shell_test::menu_entry(*window, u8(entry));
    if (action == nullptr) throw std::runtime_error(std::string("no menu entry ") + entry);
    action->trigger();
  }
};

// Where a file's failed save is reported: in a message box, or in a line on
// the standard output.
enum class Told { InBox, OnStdout };

// What the trader was told there: the message boxes' texts, or the lines on
// the standard output.
QStringList told(Told where, const ModalResponder& responder, const reports_test::StdoutCapture& output) {
  QStringList texts;
  if (where == Told::OnStdout) return output.text().split(u'\n', Qt::SkipEmptyParts);
  for (const shell_test::SeenDialog& dialog : responder.seen()) {
    // The file dialog's own question before it replaces a file is no report.
    if (dialog.kind == u8("message") && !dialog.text.endsWith(u8("Do you want to replace it?"))) texts << dialog.text;
  }
  return texts;
}

ModalResponder::Answer choose_html_report() {
  return [](QWidget* w) {
    auto* dialog = qobject_cast<ReportChoiceDialog*>(w);
    if (dialog == nullptr) throw std::runtime_error("not the report choice");
    dialog->combo->setCurrentIndex(1);
    dialog->accept();
  };
}

// One file the journal saves: how the trader saves it (a different content
// for each version where the file allows it), what a failed save tells, what
// a good one tells.
struct SaveCase {
  const char* name;
  Told where;
  QStringList files;  // the files the save writes, in the working directory
  std::function<void(SaveContext&)> setup;
  std::function<void(SaveContext&, int version)> save;
  std::function<std::vector<ModalResponder::Answer>()> answers;
  std::function<QString(const SaveContext&)> failure;  // the text before the system's error text
  std::function<QStringList(const SaveContext&)> success;
  bool same_bytes_each_time = false;  // reports carry the time they were made
  std::function<int(const SaveContext&)> spare_pages = [](const SaveContext&) { return 0; };
};

std::vector<ModalResponder::Answer> none() { return {}; }
std::vector<ModalResponder::Answer> ok() { return {ModalResponder::accept()}; }
QStringList nothing_told(const SaveContext&) { return {}; }

const QStringList REPORT_IMAGES = {u8("repartition_capital_ACC-1.png"), u8("repartition_trades_ACC-1.png"),
                                   u8("evolution_ACC-1.png")};
const QStringList HTML_FILES = QStringList{u8("rapport.html"), u8("banner.png")} + REPORT_IMAGES;

void html_setup(SaveContext& c) {
  QDir().mkpath(c.on_disk("images"));
  QFile::copy(QStringLiteral(QV_BANNER_FILE), c.on_disk("images/banner.png"));
  c.browser = std::make_unique<reports_test::BrowserRecorder>();
  c.open_window();
}
void html_save(SaveContext& c, int) { c.trigger("Rapport"); }
std::vector<ModalResponder::Answer> html_answers_for(const QString& path) {
  return {choose_html_report(), ModalResponder::pick_file(path), ModalResponder::accept()};
}
QStringList html_success(const SaveContext& c) {
  return {u8("Le rapport HTML complet a été généré dans le dossier :\n") + c.disk};
}

std::vector<SaveCase> save_cases(const QString& disk) {
  const QString pdf = disk + u8("/rapport.pdf");
  const QString csv = disk + u8("/trades.csv");
  const QString html = disk + u8("/rapport.html");
  const QString png = disk + u8("/image.png");
  return {
      {"capital_data.json from the capital planner",
       Told::InBox,
       {u8("capital_data.json")},
       [](SaveContext& c) { c.tracker = std::make_unique<CapitalTrackerWindow>(); },
       [](SaveContext& c, int version) {
         c.tracker->cap_init_edit->setText(QString::number(1000 * version));
         c.tracker->on_apply();
         // The planner shows its warning once the action has returned.
         QCoreApplication::sendPostedEvents();
       },
       ok,
       [](const SaveContext&) { return u8("Impossible d'enregistrer capital_data.json : capital_data.json: "); },
       nothing_told},
      {"suggestions.json from the suggestions editor",
       Told::InBox,
       {u8("suggestions.json")},
       [](SaveContext&) {},
       [](SaveContext&, int version) {
         CustomizeSuggestionsDialog dialog;
         dialog.remarks_edit->setPlainText(u8("VWAP ") + QString::number(version));
         dialog.accept();
       },
       ok,
       [](const SaveContext&) { return u8("Impossible d'enregistrer les suggestions : "); },
       nothing_told},
      {"theme_config.json from a theme choice",
       Told::OnStdout,
       {u8("theme_config.json")},
       [](SaveContext&) {},
       [](SaveContext&, int version) {
         qv::save_theme_config(version == 1 ? u8("Thème Bleu") : u8("Thème Foncé"));
       },
       none,
       [](const SaveContext&) { return u8("Erreur lors de la sauvegarde de theme_config.json : "); },
       nothing_told},
      {"db_path.json from the database choice",
       Told::OnStdout,
       {u8("db_path.json")},
       [](SaveContext&) {},
       [](SaveContext&, int version) {
         qv::save_db_path(u8("/données/journal ") + QString::number(version) + u8(".db"));
       },
       none,
       [](const SaveContext&) { return u8("Erreur lors de la sauvegarde de db_path.json : "); },
       nothing_told},
      {"the CSV export",
       Told::InBox,
       {u8("trades.csv")},
       [](SaveContext& c) { c.open_window(); },
       [](SaveContext& c, int version) {
         c.add_trades_up_to(version);
         c.trigger("Exporter CSV");
       },
       [csv] { return std::vector{ModalResponder::choose_item(ACCOUNT), ModalResponder::pick_file(csv),
                                  ModalResponder::accept()}; },
       [csv](const SaveContext&) { return u8("Erreur export CSV : ") + csv + u8(": "); },
       [csv](const SaveContext&) { return QStringList{u8("Trades exportés dans : ") + csv}; }},
      {"the PDF report",
       Told::InBox,
       {u8("rapport.pdf")},
       [](SaveContext& c) { c.open_window(); },
       [](SaveContext& c, int) { c.trigger("Exporter PDF (Rapide)"); },
       [pdf] { return std::vector{ModalResponder::pick_file(pdf), ModalResponder::accept()}; },
       [pdf](const SaveContext&) { return u8("Erreur lors de la génération du rapport : ") + pdf + u8(": "); },
       [pdf](const SaveContext&) { return QStringList{u8("Le rapport PDF a été généré et enregistré ici :\n") + pdf}; },
       true},
      {"the HTML report's chart images",
       Told::InBox,
       HTML_FILES,
       html_setup,
       html_save,
       [html] { return html_answers_for(html); },
       [](const SaveContext& c) {
         return u8("Erreur lors de la génération du rapport : ") + c.on_disk("repartition_capital_ACC-1.png") + u8(": ");
       },
       html_success,
       true},
      {"the HTML report's page",
       Told::InBox,
       HTML_FILES,
       [](SaveContext& c) {
         // A page larger than any of its images, so that the disk takes the
         // images and not the page.
         reports_test::TradeSpec trade = reports_test::sample_trades().front();
         trade.remarks = qv::Value(QString(300 * 1024, u'r'));
         reports_test::add_trade(c.db, ACCOUNT, trade);
         html_setup(c);
       },
       html_save,
       [html] { return html_answers_for(html); },
       [html](const SaveContext&) {
         return u8("Erreur lors de l'enregistrement du rapport HTML : ") + html + u8(": ");
       },
       html_success,
       true,
       [](const SaveContext& c) {
         // An image is written beside its old self before it replaces it.
         qint64 largest = 0;
         for (const QString& image : REPORT_IMAGES) largest = std::max(largest, QFileInfo(c.disk + u'/' + image).size());
         return static_cast<int>((largest + PAGE - 1) / PAGE);
       }},
      {"a chart image from the chart toolbar",
       Told::InBox,
       {u8("image.png")},
       [](SaveContext&) {},
       [](SaveContext& c, int version) {
         c.chart = std::make_unique<ChartPage>(5 * version);
         c.chart->toolbar->save_figure();
       },
       [png] { return std::vector{ModalResponder::pick_file(png), ModalResponder::accept()}; },
       [png](const SaveContext&) { return png + u8(": "); },
       nothing_told},
      {"the behavioural result files",
       Told::InBox,
       {u8("analyse_trades_comportementale.json"), u8("resume_scores.csv"), u8("resume_journalier.json"),
        u8("resume_semaine.json"), u8("resume_mensuel.json"), u8("resume_annuel.json")},
       [](SaveContext& c) { c.open_window(); },
       [](SaveContext& c, int version) {
         c.add_trades_up_to(version);
         c.trigger("Analyse Comportementale");
         for (QWidget* w : QApplication::topLevelWidgets()) {
           if (qobject_cast<GuiAnalyst*>(w) != nullptr) w->close();
         }
       },
       ok,
       [](const SaveContext&) { return u8("analyse_trades_comportementale.json : "); },
       nothing_told},
  };
}

std::map<QString, QByteArray> contents(const QString& dir, const QStringList& files) {
  std::map<QString, QByteArray> out;
  for (const QString& name : files) {
    QFile file(dir + u'/' + name);
    out[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  return out;
}

QStringList listing(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A theme command of the main window: its menu entry, whether it opens the
// theme editor first (saved as it opens, from the chosen theme), the theme it
// stores and the box that says it is done.
struct ThemeCommand {
  const char* entry;
  bool editor;
  const char* stored;
  const char* done;
};

const std::array THEME_COMMANDS = {
    ThemeCommand{"Thème Clair", false, "Thème Clair", "Thème changé : Thème Clair\nRedémarrez l'application."},
    ThemeCommand{"Thème Foncé", false, "Thème Foncé", "Thème changé : Thème Foncé\nRedémarrez l'application."},
    ThemeCommand{"Thème Bleu", false, "Thème Bleu", "Thème changé : Thème Bleu\nRedémarrez l'application."},
    ThemeCommand{"Thème BlackGold", false, "BlackGold", "Thème changé : BlackGold\nRedémarrez l'application."},
    ThemeCommand{"Personnaliser le Thème...", true, "Thème Personnalisé",
                 "Thème personnalisé appliqué.\nRedémarrez l'application."},
};

// The theme chosen before the command, in a layout the journal never writes,
// so that any rewrite of the file shows.
const QByteArray EARLIER_THEME_FILE = QByteArrayLiteral("{\"theme_name\": \"Th\xc3\xa8me Fonc\xc3\xa9\"}");

// What a theme command told the trader: its message boxes and its lines on
// the standard output (without the test log's own lines about the toolkit's
// messages, which go there too).
struct ThemeCommandTold {
  QStringList boxes;
  QStringList output;
};

QStringList program_lines(const QString& output) {
  QStringList lines;
  for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
    static const QRegularExpression test_log(u8("^Q(WARN|DEBUG|INFO|SYSTEM|CRITICAL) *: "));
    if (!test_log.match(line).hasMatch()) lines << line;
  }
  return lines;
}

ThemeCommandTold run_theme_command(MainWindow& window, const ThemeCommand& command, const QString& output_file) {
  std::vector<ModalResponder::Answer> answers;
  if (command.editor) {
    answers.push_back([](QWidget* editor) { editor->findChild<QPushButton*>(u8("btn_save"))->click(); });
  }
  answers.push_back(ModalResponder::accept());
  ModalResponder responder(answers);
  reports_test::StdoutCapture output(output_file);
  QAction* action = shell_test::menu_entry(window, u8(command.entry));
  if (action == nullptr) throw std::runtime_error(std::string("no menu entry ") + command.entry);
  action->trigger();
  ThemeCommandTold told{{}, program_lines(output.text())};
  for (const shell_test::SeenDialog& dialog : responder.seen()) {
    if (dialog.kind == u8("message")) told.boxes << dialog.text;
  }
  return told;
}

}  // namespace

class WholeFileTest : public QObject {
  Q_OBJECT

 private slots:
  void save_on_a_full_disk_data() {
    QTest::addColumn<int>("row");
    const std::vector<SaveCase> cases = save_cases(QString());
    for (std::size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
  }

  void save_on_a_full_disk() {
    if (!g_root) QSKIP(qPrintable(g_no_private_mounts_reason));
    if (!g_private_mounts) QFAIL(qPrintable(g_no_private_mounts_reason));
    QFETCH(int, row);
    Workspace ws;
    FullDisk disk(ws.path(u8("disk")));
    const WorkingDir in_disk(disk.path());
    SaveContext c(ws, disk.path(), reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades()));
    const SaveCase sc = save_cases(disk.path())[static_cast<std::size_t>(row)];
    sc.setup(c);

    const auto save = [&](int version) {
      QStringList texts;
      {
        ModalResponder responder(sc.answers());
        reports_test::StdoutCapture output(ws.path(u8("stdout.txt")));
        sc.save(c, version);
        texts = told(sc.where, responder, output);
      }
      // One text, so that a difference shows whole.
      return texts.join(u8("\n--\n"));
    };

    // The old files, saved on a disk with room.
    QCOMPARE(save(1), sc.success(c).join(u8("\n--\n")));
    const std::map<QString, QByteArray> old_files = contents(c.disk, sc.files);
    for (const auto& [name, bytes] : old_files) QVERIFY2(bytes != "<missing>" && !bytes.isEmpty(), qPrintable(name));
    const QStringList old_listing = listing(c.disk);

    // The disk full: the old files stay, nothing is left beside them, and the
    // trader reads why.
    disk.fill(sc.spare_pages(c));
    QCOMPARE(save(2), sc.failure(c) + NO_SPACE);
    QCOMPARE(contents(c.disk, sc.files), old_files);
    QStringList now = listing(c.disk);
    now.removeAll(u8(".filler"));
    QCOMPARE(now, old_listing);

    // Room again: the next save goes through.
    disk.free_space();
    QCOMPARE(save(2), sc.success(c).join(u8("\n--\n")));
    const std::map<QString, QByteArray> new_files = contents(c.disk, sc.files);
    for (const auto& [name, bytes] : new_files) {
      QVERIFY2(bytes != "<missing>" && !bytes.isEmpty(), qPrintable(name));
      if (!sc.same_bytes_each_time && name == sc.files.front()) QVERIFY2(bytes != old_files.at(name), qPrintable(name));
    }
    QCOMPARE(listing(c.disk), old_listing);
  }

  // A theme choice that the full disk keeps from being stored is not made:
  // the trader reads why instead of the advice to restart, the file and the
  // look stay as they were; once there is room, the same choice is made.
  void theme_command_on_a_full_disk_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < THEME_COMMANDS.size(); ++i) {
      QTest::newRow(THEME_COMMANDS[i].entry) << static_cast<int>(i);
    }
  }

  void theme_command_on_a_full_disk() {
    if (!g_root) QSKIP(qPrintable(g_no_private_mounts_reason));
    if (!g_private_mounts) QFAIL(qPrintable(g_no_private_mounts_reason));
    QFETCH(int, row);
    const ThemeCommand& command = THEME_COMMANDS[static_cast<std::size_t>(row)];
    Workspace ws;
    FullDisk disk(ws.path(u8("disk")));
    const WorkingDir in_disk(disk.path());
    const shell_test::AppliedTheme look(u8("Thème Foncé"));
    ws.write_file(u8("disk/theme_config.json"), EARLIER_THEME_FILE);
    const QString old_sheet = qApp->styleSheet();
    std::unique_ptr<MainWindow> window;
    {
      ModalResponder no_database;  // the warning that there is no database here
      window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(u8("program")), {}});
    }
    const QStringList old_listing = listing(disk.path());
    // The editor starts from the chosen theme and is saved unchanged.
    const QByteArray new_file = qv::theme_config_text(
        u8(command.stored), command.editor ? *qv::COLOR_THEMES.find(u8("Thème Foncé")) : qv::ThemeDefinition());

    disk.fill(0);
    ThemeCommandTold told = run_theme_command(*window, command, ws.path(u8("stdout.txt")));
    QCOMPARE(told.boxes, QStringList{u8("Impossible d'enregistrer theme_config.json : ") + NO_SPACE});
    QCOMPARE(told.output, QStringList{u8("Erreur lors de la sauvegarde de theme_config.json : ") + NO_SPACE});
    QCOMPARE(ws.read_file(u8("disk/theme_config.json")), EARLIER_THEME_FILE);
    QStringList now = listing(disk.path());
    now.removeAll(u8(".filler"));
    QCOMPARE(now, old_listing);
    QCOMPARE(qApp->styleSheet(), old_sheet);
    QCOMPARE(qv::load_theme_config(), u8("Thème Foncé"));

    disk.free_space();
    told = run_theme_command(*window, command, ws.path(u8("stdout.txt")));
    QCOMPARE(told.boxes, QStringList{u8(command.done)});
    QCOMPARE(told.output, QStringList());
    QCOMPARE(ws.read_file(u8("disk/theme_config.json")), new_file);
    QCOMPARE(listing(disk.path()), old_listing);
    QCOMPARE(qv::load_theme_config(), u8(command.stored));
    QCOMPARE(qApp->styleSheet(), qv::application_style_sheet(qv::theme_or(u8(command.stored), qv::DEFAULT_THEME)));
  }
};

int main(int argc, char** argv) {
  // Before any thread starts, so that the whole process shares the namespace.
  g_root = ::geteuid() == 0;
  if (!g_root) {
    g_no_private_mounts_reason = u8("not root: a full disk needs a tmpfs mounted in a mount namespace of the test's own");
  } else if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    g_no_private_mounts_reason = u8("no mount namespace of the test's own: ") + QString::fromLocal8Bit(std::strerror(errno));
  } else {
    g_private_mounts = true;
  }
  QApplication app(argc, argv);
  WholeFileTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_whole_file.moc"
