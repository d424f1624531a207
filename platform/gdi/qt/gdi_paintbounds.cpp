/*
 * Measures the device-pixel area a drawing would paint by playing it through a QPainter onto a
 * device whose engine draws nothing and only keeps a growing rectangle. Each primitive the painter
 * forwards reaches BoundsEngine, which widens stroked shapes by the current pen, maps the
 * rectangle through the transform last handed to updateState, and unites it into `bounds`.
 * PaintedBounds owns the device for one call: it lets the painter finish inside an inner scope
 * before reading the engine's rectangle and rounding it outward to whole pixels.
 */
#include "platform/gdi/qt/gdi_paintbounds.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>

namespace gdi {
namespace {

class BoundsEngine : public QPaintEngine {
public:
    // Declaring every feature tells QPainter the engine handles transforms and pens itself, so
    // primitives arrive in their own coordinates with the transform sent through updateState.
    BoundsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override {
        // Only the transform and the pen matter to the bounds; every other piece of state is
        // ignored.
        if (state.state() & DirtyTransform) transform_ = state.transform();
        if (state.state() & DirtyPen) pen_ = state.pen();
    }
    void drawPath(const QPainterPath& path) override { Add(path.controlPointRect(), true); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        Add(QPolygonF(QList<QPointF>(points, points + count)).boundingRect(), true);
    }
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override { Add(rect, false); }
    void drawImage(const QRectF& rect, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        Add(rect, false);
    }
    void drawTiledPixmap(const QRectF& rect, const QPixmap&, const QPointF&) override { Add(rect, false); }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // The line box, widened by a letter's height each way for slanted
        // and overhanging glyphs.
        const qreal height = item.ascent() + item.descent();
        Add(QRectF(at.x() - height, at.y() - item.ascent(), item.width() + 2 * height, height), false);
    }

    QRectF bounds;

private:
    // A stroked shape grows by the full pen width on each side, and a zero-width pen counts as one
    // pixel. Example: a pen 3 wide turns the rectangle (0,0) 10x10 into (-3,-3) 16x16. Pictures
    // and text are passed unstroked and keep their rectangle.
    void Add(QRectF rect, bool stroked) {
        if (stroked && pen_.style() != Qt::NoPen) {
            const qreal reach = std::max<qreal>(pen_.widthF(), 1);
            rect.adjust(-reach, -reach, reach, reach);
        }
        // mapRect returns the axis-aligned box of the mapped rectangle, so a rotation widens it;
        // uniting with the empty starting rectangle gives the first rectangle itself.
        bounds |= transform_.mapRect(rect);
    }

    QTransform transform_;
    QPen pen_;
};

// Large enough for any page, at the resolution of the pictures a raster
// operation works on.
class BoundsDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable BoundsEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: case PdmHeight: return 1 << 20;
            // Millimetres for the pixel size at 96 dpi, since 25.4 / 96 = 254 / 960: 1048576 * 254
            // / 960 gives 277435 in integer arithmetic.
            case PdmWidthMM: case PdmHeightMM: return (1 << 20) * 254 / 960;
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            case PdmNumColors: return INT_MAX;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
            default: return 0;
        }
    }
};

}  // namespace

QRect PaintedBounds(const std::function<void(QPainter&)>& drawing) {
    BoundsDevice device;
    {
        // The painter is destroyed at the end of this block, so the drawing has ended before the
        // bounds are read.
        QPainter painter(&device);
        drawing(painter);
    }
    // toAlignedRect rounds outward, so a primitive covering part of a pixel still counts the whole
    // pixel; nothing drawn gives a null QRect.
    return device.engine.bounds.isEmpty() ? QRect() : device.engine.bounds.toAlignedRect();
}

}  // namespace gdi
