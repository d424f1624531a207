// The area a drawing of a vector page paints: the drawing played onto a
// device that paints nothing and only widens a rectangle by what each
// primitive would cover (its shape, the pen's reach, a picture's rectangle,
// a run of text's line box), through the painter's transformation.
#pragma once

#include <QRect>
#include <functional>

class QPainter;

namespace gdi {

// Device pixels, before any clip; empty when the drawing paints nothing.
QRect PaintedBounds(const std::function<void(QPainter&)>& drawing);

}  // namespace gdi
