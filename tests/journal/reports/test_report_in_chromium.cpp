// The HTML report in a real browser: chromium, headless, loads the written page with its banner and chart images and takes a screenshot of it.
#include "reports_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <optional>

using reports_test::ACCOUNT;
using reports_test::u8;
using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// A page beside the report that lists, once the report has loaded in its
// frame, every image of the report with its natural size or "broken".
constexpr char PROBE[] =
    "<!DOCTYPE html><html><body><iframe id='report' src='%1' width='1100' height='2000'></iframe><script>"
    "document.getElementById('report').onload = function () {"
    "  var images = this.contentDocument.images, out = [];"
    "  for (var i = 0; i < images.length; ++i) {"
    "    var name = decodeURIComponent(images[i].src.split('/').pop().split('?')[0]);"
    "    out.push(name + '=' + (images[i].complete && images[i].naturalWidth > 0"
    "        ? images[i].naturalWidth + 'x' + images[i].naturalHeight : 'broken'));"
    "  }"
    "  var pre = document.createElement('pre'); pre.id = 'result'; pre.textContent = out.join(';');"
    "  document.body.appendChild(pre);"
    "};</script></body></html>";

// Both browser runs start from these switches. The profile folder lies in the test's workspace, so
// a run does not touch the profile of a browser the user has open.
QStringList chromium_arguments(const Workspace& ws) {
  return {u8("--headless"), u8("--no-sandbox"), u8("--disable-gpu"), u8("--no-first-run"),
          u8("--hide-scrollbars"), u8("--user-data-dir=") + ws.path(u8("chromium-profile"))};
}

}  // namespace

class ReportInChromiumTest : public QObject {
  Q_OBJECT

 private slots:
  void report_loads_its_images_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("heading");
    QTest::newRow("français") << false << u8("Répartition du Capital");
    QTest::newRow("english") << true << u8("Capital Breakdown");
  }
  void report_loads_its_images() {
    QFETCH(bool, english);
    QFETCH(QString, heading);
    const QString chromium = QStandardPaths::findExecutable(u8("chromium"));
    // QSKIP leaves the function at once: without the browser the row counts as skipped, not
    // failed, and no report is generated.
    if (chromium.isEmpty()) QSKIP("chromium is not installed (Debian package chromium): the page is not opened");

    Workspace ws;
    reports_test::install_banner(ws);
    // The name is awkward in a URL on purpose: an unescaped # would start a fragment and cut the
    // image path short, and the blank and the accent test the encoding too.
    const QString account = u8("Desk #1 été");
    const QString db = reports_test::make_report_db(ws, {{account, 10000.0}}, reports_test::sample_trades());
    const QString dir = ws.make_folder(u8("rapport"));
    const QString html = dir + u8("/report.html");
    {
      // The optional builds the English scope for one row only, and the enclosing block ends it
      // before the browser starts.
      std::optional<reports_test::EnglishScope> scope;
      if (english) scope.emplace();
      ModalResponder responder({ModalResponder::accept()});
      QVERIFY(qv::generate_html_report(html, db, account));
      QVERIFY(qv::report_folder(html) == dir);
    }
    QVERIFY(QFile::exists(dir + u8("/banner.png")));

    // The probe has to lie in the report's folder, because its frame names the report by a
    // relative path.
    ws.write_file(u8("rapport/probe.html"), QString::fromLatin1(PROBE).arg(u8("report.html")).toUtf8());
    int code = -1;
    // Chromium treats file pages as separate origins, so without the file access switch the
    // probe's script could not read the document in its frame. The dumped DOM holds the list that
    // the script appended.
    const QString dom = QString::fromUtf8(reports_test::run_tool(
        chromium,
        chromium_arguments(ws) + QStringList{u8("--allow-file-access-from-files"), u8("--dump-dom"),
                                             QUrl::fromLocalFile(dir + u8("/probe.html")).toString()},
        &code));
    QCOMPARE(code, 0);
    // The dump also contains the script's source, but that builds the element step by step and so
    // cannot match this pattern.
    const auto result = QRegularExpression(u8("<pre id=\"result\">([^<]*)</pre>")).match(dom);
    QVERIFY2(result.hasMatch(), qPrintable(dom.left(2000)));
    const QStringList images = result.captured(1).split(u';');
    // A failed QCOMPARE returns from the test, so the indexing below never runs past the end of
    // the list.
    QCOMPARE(images.size(), 4);
    const QStringList names = {u8("banner.png"), u8("repartition_capital_Desk #1 été.png"),
                               u8("repartition_trades_Desk #1 été.png"), u8("evolution_Desk #1 été.png")};
    // The names are expected in document order. The added = makes the whole name match, not just
    // its beginning.
    for (int i = 0; i < 4; ++i) {
      QVERIFY2(images[i].startsWith(names[i] + u'='), qPrintable(images[i]));
      QVERIFY2(!images[i].endsWith(u8("=broken")), qPrintable(images[i]));
    }
    QCOMPARE(images[0], u8("banner.png=1560x380"));

    // The page as the trader sees it; kept in QV_SCREENSHOT_DIR when set.
    const QString shot = ws.path(u8("report.png"));
    // The second run opens the report itself, not the probe. The window size fixes the size of the
    // picture checked below.
    reports_test::run_tool(chromium, chromium_arguments(ws) + QStringList{u8("--window-size=1100,3000"),
                                                                           u8("--screenshot=") + shot,
                                                                           QUrl::fromLocalFile(html).toString()},
                           &code);
    QCOMPARE(code, 0);
    // If no screenshot was written, the image is null with size 0x0, and the size check fails
    // before any pixel is read.
    const QImage picture(shot);
    QCOMPARE(picture.size(), QSize(1100, 3000));
    const QString keep = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!keep.isEmpty()) {
      const QString name = keep + (english ? u8("/html-report-en.png") : u8("/html-report-fr.png"));
      // QFile::copy does not overwrite, so a picture kept from an earlier run has to go first.
      QFile::remove(name);
      QFile::copy(shot, name);
    }
    // The page's own background, and something drawn on it.
    QCOMPARE(QColor(picture.pixel(5, 2990)), QColor(0x21, 0x21, 0x21));
    QVERIFY(QFile(html).open(QIODevice::ReadOnly));
    QVERIFY(reports_test::file_lines(html).join(u'\n').contains(u8("<h3>") + heading + u8("</h3>")));
  }
};

QTEST_MAIN(ReportInChromiumTest)
#include "test_report_in_chromium.moc"
