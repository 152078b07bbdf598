/*
 * Tints the toolbar's icons in the theme's icon colour. The constructor does this once the base
 * class is built; a later call reads the settings file again and so follows a newly saved theme.
 */
#include "themed_navigation_toolbar.h"

#include "theme_manager.h"

#include <QAction>
#include <QIcon>

namespace {

constexpr char ICON_COLOUR_KEY[] = "toolbar_icon";
constexpr char ICON_COLOUR_FALLBACK[] = "#007ACC";
constexpr int ICON_SIZE_FALLBACK = 24;

}  // namespace

QImage recolor_image(const QImage& source, const QColor& new_color) {
  if (source.isNull()) return {};
  // Unpremultiplied 32-bit pixels let the loop cast rows to QRgb and write the colour unscaled by
  // alpha.
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const QRgb rgb = new_color.rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(line[x]);
      // A pixel of alpha 128 keeps 128, so smooth edges survive; the alpha of new_color is
      // ignored.
      if (alpha > 0) line[x] = qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha);
    }
  }
  return image;
}

QPixmap recolor_pixmap(const QPixmap& pixmap, const QColor& new_color) {
  if (pixmap.isNull()) return {};
  return QPixmap::fromImage(recolor_image(pixmap.toImage(), new_color));
}

ThemedNavigationToolbar::ThemedNavigationToolbar(qv::chart::ChartCanvas* canvas, QWidget* parent)
    : NavigationToolbar(canvas, parent) {
  apply_theme_icons();
}

void ThemedNavigationToolbar::apply_theme_icons() {
  // Loading comes first because it may install the stored custom theme that the lookup then finds.
  const qv::ThemeDefinition& theme = qv::theme_or(qv::load_theme_config(), qv::LIGHT_THEME);
  QColor colour(qv::fix_color(qv::theme_value(theme, ICON_COLOUR_KEY), QString::fromLatin1(ICON_COLOUR_FALLBACK)));
  // A text that names no colour at all gets the fallback too.
  if (!colour.isValid()) colour = QColor(QString::fromLatin1(ICON_COLOUR_FALLBACK));
  const int size = qv::toolbar_icon_size_of(theme, ICON_SIZE_FALLBACK);
  for (QAction* action : actions()) {
    const QIcon icon = action->icon();
    if (icon.isNull()) continue;
    const QPixmap pixmap = icon.pixmap(size, size, QIcon::Normal, QIcon::Off);
    // Recolouring an already tinted icon works, since only its alpha is reused.
    action->setIcon(QIcon(recolor_pixmap(pixmap, colour)));
  }
}
