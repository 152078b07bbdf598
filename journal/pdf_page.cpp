/*
 * Draws a one-page PDF in memory through libharu. The constructor makes the document, its page and
 * two fonts, the drawing methods add to the page, and bytes() returns the finished file. Calls
 * into the library are followed by a check that turns a recorded or returned error into an
 * exception, so a failure surfaces at the step that caused it. A font has to be set before text is
 * drawn or measured.
 */
#include "pdf_page.h"

#include <hpdf.h>

#include <QFile>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace qv {

namespace {

// The signs that code page 1252 puts at 0x80 to 0x9F, by Unicode code point.
constexpr std::array<std::pair<char32_t, unsigned char>, 27> CP1252_EXTRA = {{
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
}};

// Printable ASCII and 0xA0 to 0xFF have the same numbers in Unicode and the code page; the rest
// goes through the table, so U+20AC becomes 0x80. Anything else, control characters included,
// becomes a question mark. The result thus holds no zero byte that would cut the text short when
// it is passed as a C string.
unsigned char cp1252_byte(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<unsigned char>(c);
  if (c >= 0xA0 && c <= 0xFF) return static_cast<unsigned char>(c);
  for (const auto& [code_point, byte] : CP1252_EXTRA) {
    if (code_point == c) return byte;
  }
  return '?';
}

// Writes the low 16 bits as four digits, highest first: 0x1015 gives "0x1015".
std::string hex_code(HPDF_STATUS code) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) text += digits[(code >> shift) & 0xF];
  return text;
}

}  // namespace

QByteArray to_cp1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  // UCS-4 joins surrogate pairs, so a sign outside the basic plane gives one question mark, not
  // two.
  for (const char32_t c : text.toUcs4()) out.append(static_cast<char>(cp1252_byte(c)));
  return out;
}

// The library's handles and the error it last reported. libharu keeps the address of this object
// for its callback, so it lives on the heap and must stay in place as long as the document does.
struct PdfPage::State {
  // libharu reports through this C callback; it only records, so that no
  // exception ever crosses the library's frames.
  static void on_error(HPDF_STATUS error, HPDF_STATUS detail, void* user_data) noexcept {
    auto* state = static_cast<State*>(user_data);
    // Only the first error is kept; later ones may merely follow from it.
    if (state->error == HPDF_OK) {
      state->error = error;
      state->detail = detail;
    }
  }

  // Throws when libharu reported an error since the last check.
  void check(const char* step, HPDF_STATUS status = HPDF_OK) {
    if (error == HPDF_OK && status == HPDF_OK) return;
    // A recorded error goes before the returned status, since its detail was stored with it.
    const HPDF_STATUS code = error != HPDF_OK ? error : status;
    const HPDF_STATUS code_detail = detail;
    // Both our record and the library's own error state are cleared before the throw, or the next
    // call would report this failure again.
    error = HPDF_OK;
    detail = 0;
    if (doc != nullptr) HPDF_ResetError(doc);
    throw std::runtime_error(std::string("PDF: ") + step + " failed (libharu error " + hex_code(code) +
                             ", detail " + std::to_string(code_detail) + ")");
  }

  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  HPDF_Font helvetica = nullptr;
  HPDF_Font helvetica_bold = nullptr;
  HPDF_STATUS error = HPDF_OK;
  HPDF_STATUS detail = 0;
};

PdfPage::PdfPage(double width, double height) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.doc = HPDF_New(&State::on_error, &s);
  // Tested separately, because check has no document to reset at this point.
  if (s.doc == nullptr) throw std::runtime_error("PDF: the document could not be created");
  s.check("compression", HPDF_SetCompressionMode(s.doc, HPDF_COMP_ALL));
  s.page = HPDF_AddPage(s.doc);
  // Calls that return a handle give no status, so this check relies on what the callback recorded.
  s.check("adding the page");
  s.check("page width", HPDF_Page_SetWidth(s.page, static_cast<HPDF_REAL>(width)));
  s.check("page height", HPDF_Page_SetHeight(s.page, static_cast<HPDF_REAL>(height)));
  // The encoding must match the bytes to_cp1252 makes, or accented letters and the euro sign would
  // come out wrong.
  s.helvetica = HPDF_GetFont(s.doc, "Helvetica", "WinAnsiEncoding");
  s.check("font Helvetica");
  s.helvetica_bold = HPDF_GetFont(s.doc, "Helvetica-Bold", "WinAnsiEncoding");
  s.check("font Helvetica-Bold");
}

PdfPage::~PdfPage() {
  // Frees the page, the fonts and the images along with the document; none of them is released
  // singly.
  if (state_->doc != nullptr) HPDF_Free(state_->doc);
}

// The components run from 0 to 1. Text is painted with the fill colour as well.
void PdfPage::set_fill_colour(double red, double green, double blue) {
  state_->check("fill colour", HPDF_Page_SetRGBFill(state_->page, static_cast<HPDF_REAL>(red),
                                                    static_cast<HPDF_REAL>(green), static_cast<HPDF_REAL>(blue)));
}

void PdfPage::set_line_width(double width) {
  state_->check("line width", HPDF_Page_SetLineWidth(state_->page, static_cast<HPDF_REAL>(width)));
}

void PdfPage::stroke_rectangle(double x, double y, double width, double height) {
  State& s = *state_;
  s.check("rectangle", HPDF_Page_Rectangle(s.page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                                           static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height)));
  // Painting ends the path begun by the rectangle; until then the page accepts no other settings.
  s.check("rectangle outline", HPDF_Page_Stroke(s.page));
}

void PdfPage::fill_rectangle(double x, double y, double width, double height) {
  State& s = *state_;
  s.check("rectangle", HPDF_Page_Rectangle(s.page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                                           static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height)));
  s.check("rectangle fill", HPDF_Page_Fill(s.page));
}

void PdfPage::set_font(PdfFont font, double size) {
  State& s = *state_;
  s.check("font", HPDF_Page_SetFontAndSize(s.page, font == PdfFont::HelveticaBold ? s.helvetica_bold : s.helvetica,
                                           static_cast<HPDF_REAL>(size)));
}

void PdfPage::text(double x, double y, const QString& text) {
  State& s = *state_;
  const QByteArray encoded = to_cp1252(text);
  // Text output is allowed only between the begin and end calls.
  s.check("text", HPDF_Page_BeginText(s.page));
  s.check("text", HPDF_Page_TextOut(s.page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), encoded.constData()));
  s.check("text", HPDF_Page_EndText(s.page));
}

void PdfPage::centred_text(double x, double y, const QString& text) {
  State& s = *state_;
  const QByteArray encoded = to_cp1252(text);
  // Measured in the font set last, so set_font must come first. A text 80 wide centred on 300
  // starts at 260.
  const HPDF_REAL width = HPDF_Page_TextWidth(s.page, encoded.constData());
  s.check("text width");
  this->text(x - width / 2.0, y, text);
}

void PdfPage::draw_png(const QString& path, double x, double y, double width, double height) {
  State& s = *state_;
  // libharu opens the file by a C string, so the name is put into the encoding Qt uses for file
  // names.
  const QByteArray name = QFile::encodeName(path);
  // This form reads the whole file at once; the deferred form would read it
  // only when the document is written, after a temporary image is gone.
  HPDF_Image image = HPDF_LoadPngImageFromFile(s.doc, name.constData());
  s.check(("reading the image " + path.toStdString()).c_str());
  // Covers a null image for which nothing was recorded: the status given here makes check throw,
  // so `image` is valid below.
  if (image == nullptr) s.check("reading the image", HPDF_INVALID_IMAGE);
  s.check("drawing the image", HPDF_Page_DrawImage(s.page, image, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                                                   static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height)));
}

QByteArray PdfPage::bytes() {
  State& s = *state_;
  s.check("writing the document", HPDF_SaveToStream(s.doc));
  QByteArray out;
  out.resize(static_cast<qsizetype>(HPDF_GetStreamSize(s.doc)));
  // Goes in as the room available and comes back as the number of bytes read.
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(out.size());
  const HPDF_STATUS status = HPDF_ReadFromStream(s.doc, reinterpret_cast<HPDF_BYTE*>(out.data()), &size);
  // The end of the stream is how libharu reports a complete read.
  if (status == HPDF_STREAM_EOF) {
    HPDF_ResetError(s.doc);
    // If the callback recorded the end of the stream as an error, the check below would throw on a
    // complete read.
    s.error = HPDF_OK;
  }
  s.check("reading the document", status == HPDF_STREAM_EOF ? HPDF_OK : status);
  // Cuts the buffer to what was really read.
  out.resize(static_cast<qsizetype>(size));
  HPDF_ResetStream(s.doc);
  return out;
}

}  // namespace qv
