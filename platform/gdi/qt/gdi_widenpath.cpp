// Widening through Qt's stroker with the pen a stroke is drawn with, so a
// widened path covers what a line of the pen paints.
#include <QPainterPath>
#include <QTransform>

#include <cmath>

#include "platform/gdi/qt/gdi_internal.h"
#include "platform/gdi/widenpath.h"

using namespace gdi;

std::vector<PathFigure> WidenFigures(HDC dc, const std::vector<PathFigure>& figures, const PenShaping& world) {
    DeviceContext* context = FindDC(dc);
    const Pen* pen = context ? FindPen(context->state.pen) : nullptr;
    if (!pen || pen->Style() == PS_NULL) return {};
    // The figures are stroked where they were before the transform, and
    // the outline taken through it with them.
    const QTransform shaping(world.m11, world.m12, world.m21, world.m22, 0, 0);
    bool invertible = false;
    const QTransform before = shaping.inverted(&invertible);
    if (!invertible) return {};
    QPainterPath path;
    for (const PathFigure& figure : figures) {
        if (figure.points.size() < 2) continue;
        path.moveTo(before.map(QPointF(figure.points[0].x, figure.points[0].y)));
        for (std::size_t i = 1; i < figure.points.size(); ++i)
            path.lineTo(before.map(QPointF(figure.points[i].x, figure.points[i].y)));
        if (figure.closed) path.closeSubpath();
    }
    const QPen qpen = QtPen(*pen, std::abs(double(pen->width)));
    QPainterPathStroker stroker(qpen);
    // Not simplified into one outline: the union of lines that cross each
    // other costs as their crossings, some million for a thousand lines,
    // where filling by the winding rule covers the same area in a pass.
    const QPainterPath outline = shaping.map(stroker.createStroke(path));
    std::vector<PathFigure> widened;
    for (const QPolygonF& polygon : outline.toSubpathPolygons()) {
        PathFigure figure{{}, true};
        for (const QPointF& p : polygon) {
            const POINT point{LONG(std::lround(p.x())), LONG(std::lround(p.y()))};
            if (figure.points.empty() || point.x != figure.points.back().x || point.y != figure.points.back().y)
                figure.points.push_back(point);
        }
        if (figure.points.size() >= 3) widened.push_back(std::move(figure));
    }
    return widened;
}
