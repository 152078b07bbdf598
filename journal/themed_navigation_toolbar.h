// The equity chart's navigation toolbar with its icons tinted once in the chosen theme's toolbar icon colour, and the tinting of an image.
#pragma once

#include "navigation_toolbar.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace qv::chart {
class ChartCanvas;
}

// Every visible pixel of the picture takes the colour's red, green and blue
// and keeps its own alpha; pixels of alpha 0 stay as they are (on the
// unpremultiplied image) and the colour's own alpha plays no part.
QImage recolor_image(const QImage& image, const QColor& new_color);
QPixmap recolor_pixmap(const QPixmap& pixmap, const QColor& new_color);

class ThemedNavigationToolbar : public qv::chart::NavigationToolbar {
  Q_OBJECT

 public:
  ThemedNavigationToolbar(qv::chart::ChartCanvas* canvas, QWidget* parent);

  // Recolours every action's icon from a size x size pixmap in the theme's
  // "toolbar_icon" colour ("#007ACC" when missing, empty or "auto"); the size
  // is the theme's "toolbar_icon_size" (24 when missing or unusable).
  void apply_theme_icons();
};
