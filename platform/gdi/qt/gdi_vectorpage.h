// A vector DC: a printer's device context that keeps the drawing made on it
// as QPainter drawings in device pixels, to be played onto the printer's
// painter at whatever resolution it has, in place of painting a page bitmap.
// Lines, shapes, fills and text stay lines, shapes, fills and text; pictures
// stay lossless pictures; only raster operations a painter cannot express
// become a picture of the pixels they changed.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gdi/surfacedc.h"

class QPainter;

namespace gdi {

class VectorPage {
public:
    // A grey page turns every colour it is given to its grey.
    explicit VectorPage(bool grey) : grey_(grey) {}

    using Drawing = std::function<void(QPainter&)>;
    // Keeps a drawing made under `clip` (device pixels).
    void Add(const QRegion& clip, Drawing drawing);
    // Plays the drawings in order onto a painter whose transformation takes
    // device pixels where they belong.
    void Play(QPainter& painter) const;
    // The same for the drawings that may meet `area` (device pixels) only:
    // a raster operation needs the pixels of its area, and playing the
    // whole page for each one would cost the page's drawings per operation.
    void PlayArea(QPainter& painter, const QRect& area);
    void Clear() {
        drawings_.clear();
        bounds_.clear();
        rows_.clear();
    }
    bool Empty() const { return drawings_.empty(); }

    QColor Color(std::uint32_t pixel) const;
    QImage Image(const QImage& image) const;

private:
    struct Entry {
        QRegion clip;
        Drawing draw;
    };
    // Measures the drawings not yet measured, once each, and files them
    // under the rows of kRowHeight pixels their bounds cross.
    void MeasureAll();
    static constexpr int kRowHeight = 64;

    std::vector<Entry> drawings_;
    // The area each measured drawing may touch (its clip and what it paints),
    // in the order of the drawings; empty for one that paints nothing.
    std::vector<QRect> bounds_;
    std::unordered_map<int, std::vector<std::size_t>> rows_;
    bool grey_;
};

}  // namespace gdi

// A DC that records onto `page`; `options.size` is its device size. Nothing
// is read back from it: it is no source of blits and has no pixels.
HDC CreateVectorDC(const SurfaceDCOptions& options, std::shared_ptr<gdi::VectorPage> page);
