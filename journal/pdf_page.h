// A one-page PDF document on libharu: rectangles, the standard Helvetica fonts with the accented French letters, left-aligned and centred strings and PNG images.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace qv {

// A text as the standard fonts' WinAnsiEncoding (Windows code page 1252)
// holds it: ASCII, the Latin-1 letters and the code page's own signs (€, œ,
// ’, —, …); "?" for every character it has no place for, one per character
// (control characters included, so a string never ends early).
QByteArray to_cp1252(const QString& text);

// The standard fonts the page uses.
enum class PdfFont { Helvetica, HelveticaBold };

// One document with one page. Coordinates are points from the page's
// lower-left corner, y upwards. Every call that libharu refuses throws
// std::runtime_error naming the step and libharu's error code; the
// document is then of no further use.
class PdfPage {
 public:
  PdfPage(double width, double height);
  ~PdfPage();
  PdfPage(const PdfPage&) = delete;
  PdfPage& operator=(const PdfPage&) = delete;

  // Colour components from 0 to 1.
  void set_fill_colour(double red, double green, double blue);
  void set_line_width(double width);
  void stroke_rectangle(double x, double y, double width, double height);
  void fill_rectangle(double x, double y, double width, double height);

  void set_font(PdfFont font, double size);
  // A string in the current font, its baseline starting at (x, y).
  void text(double x, double y, const QString& text);
  // The same, centred on x.
  void centred_text(double x, double y, const QString& text);

  // Reads the PNG file now (the file may go once this returns) and draws it
  // stretched to the box whose lower-left corner is (x, y).
  void draw_png(const QString& path, double x, double y, double width, double height);

  // The whole document as the bytes of a PDF file.
  QByteArray bytes();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qv
