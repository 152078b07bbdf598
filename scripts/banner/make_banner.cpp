// Draws the reports' banner, journal/images/banner.png (1560 x 380 pixels): a
// dark gradient with a faint grid, a rising equity line in gold and the name.
// Rebuild it with:
//   g++ -std=c++20 -fPIC make_banner.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_banner
//   QT_QPA_PLATFORM=offscreen ./make_banner ../../journal/images/banner.png
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

// Paints the layers from back to front, so the order of the blocks decides what covers what. The
// application object comes first because Qt needs it to draw text. The exit code is 1 when the
// image cannot be saved.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("banner.png");
  constexpr int W = 1560, H = 380;
  QImage image(W, H, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // A new QImage holds undefined pixels, so this opaque fill over the whole area has to come
  // before the translucent layers.
  QLinearGradient sky(0, 0, W, H);
  sky.setColorAt(0.0, QColor(0x0b, 0x16, 0x2c));
  sky.setColorAt(0.55, QColor(0x12, 0x2b, 0x4a));
  sky.setColorAt(1.0, QColor(0x0e, 0x3d, 0x4f));
  p.fillRect(image.rect(), sky);

  QRadialGradient glow(QPointF(W * 0.78, H * 0.35), W * 0.45);
  glow.setColorAt(0.0, QColor(255, 200, 90, 60));
  glow.setColorAt(1.0, QColor(255, 200, 90, 0));
  p.fillRect(image.rect(), glow);

  p.setPen(QPen(QColor(255, 255, 255, 22), 1));
  for (int x = 0; x <= W; x += 60) p.drawLine(x, 0, x, H);
  for (int y = 20; y <= H; y += 60) p.drawLine(0, y, W, y);

  // Candles along the right half, drifting upwards.
  unsigned seed = 7;
  // The fixed seed and the wrapping unsigned arithmetic give the same candles on every run. The
  // low 8 bits are dropped because they repeat quickly in such a generator; results run from 0.0
  // to 0.999.
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 1000) / 1000.0;
  };
  double level = H * 0.78;
  for (int i = 0; i < 34; ++i) {
    const double x = W * 0.42 + i * 26.0;
    const double open = level;
    // Smaller y is higher on the image. Subtracting 0.38 rather than 0.5 makes the steps favour
    // rising: they range from about 13 pixels down to 21 up, roughly 4 up on average.
    const double close = level - (next() - 0.38) * 34.0;
    const double high = std::min(open, close) - next() * 16.0;
    const double low = std::max(open, close) + next() * 16.0;
    const bool up = close < open;
    const QColor colour = up ? QColor(0x3c, 0xc8, 0x8c, 150) : QColor(0xe0, 0x5a, 0x5a, 130);
    p.setPen(QPen(colour, 2));
    p.drawLine(QPointF(x, high), QPointF(x, low));
    // The body is at least 2 pixels high, so a candle that barely moves stays visible.
    p.fillRect(QRectF(x - 7, std::min(open, close), 14, std::max(2.0, std::fabs(close - open))), colour);
    level = close;
  }

  // The equity line with a soft band under it.
  QPainterPath curve;
  QPainterPath band;
  const int steps = 120;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double x = W * 0.05 + t * W * 0.92;
    // The squared term lifts the line ever faster and the two sines add ripples: y goes from 326.8
    // at t = 0 to about 107 at t = 1.
    const double y = H * 0.86 - t * t * H * 0.55 - std::sin(t * 19.0) * 10.0 - std::sin(t * 7.0) * 14.0;
    if (i == 0) {
      curve.moveTo(x, y);
      // The band starts and ends on the bottom edge, so closing it encloses the area under the
      // curve.
      band.moveTo(x, H);
      band.lineTo(x, y);
    } else {
      curve.lineTo(x, y);
      band.lineTo(x, y);
    }
    if (i == steps) band.lineTo(x, H);
  }
  band.closeSubpath();
  QLinearGradient fill(0, H * 0.3, 0, H);
  fill.setColorAt(0.0, QColor(0xf2, 0xc1, 0x4e, 70));
  fill.setColorAt(1.0, QColor(0xf2, 0xc1, 0x4e, 0));
  p.fillPath(band, fill);
  p.setPen(QPen(QColor(0xf2, 0xc1, 0x4e, 90), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(curve);
  p.setPen(QPen(QColor(0xf7, 0xd0, 0x6a), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(curve);

  QFont name(QStringLiteral("DejaVu Sans"));
  name.setPixelSize(104);
  name.setBold(true);
  name.setLetterSpacing(QFont::AbsoluteSpacing, 10);
  p.setFont(name);
  // The shadow is drawn first, 4 pixels right of and below the name, so the name covers it.
  p.setPen(QColor(0, 0, 0, 110));
  p.drawText(QPointF(84, 178), QStringLiteral("QUORVANE"));
  p.setPen(QColor(0xf5, 0xf7, 0xfa));
  p.drawText(QPointF(80, 174), QStringLiteral("QUORVANE"));
  p.fillRect(QRectF(84, 202, 300, 6), QColor(0xf2, 0xc1, 0x4e));
  // Painting has to be finished before the image is saved.
  p.end();
  return image.save(out, "PNG") ? 0 : 1;
}
