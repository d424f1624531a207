// Fonts and text: the face substitution table, the classic text metrics of
// substituted faces, and TextOut/ExtTextOut drawn glyph by glyph into cells
// of those metrics, so widths computed from the metrics hold on screen.
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/rtl/codepage.h"
#include "platform/gdi/qt/gdi_glyphfit.h"
#include "platform/gdi/qt/gdi_internal.h"
#include "platform/gdi/qt/gdi_storedmasks.h"
#include "platform/gdi/qt/gdi_textcache.h"
#include "platform/gdi/symbolchart.h"

namespace gdi {
namespace {

// The face whose Latin letters and digits are designed for half-width
// cells; every face draws its single-byte characters from it.
const char* const halfWidthFace = "Noto Sans Mono CJK SC";

// Windows face names resolved to the CJK faces of the machine: the classic
// Song-style and sans faces have half-width Latin letters and full-width
// hanzi, which the monospaced Noto face matches; the Kai faces come from the
// Kai face Debian ships.
QString SubstituteFace(const char* face) {
    const std::string name = face;
    if (name == "黑体" || name == "SimHei" || name == "微软雅黑" || name == "Microsoft YaHei") return "Noto Sans CJK SC";
    if (name == "楷体_GB2312" || name == "楷体" || name == "KaiTi") return "AR PL UKai CN";
    if (name == "仿宋_GB2312" || name == "FangSong") return "Noto Serif CJK SC";
    if (name.rfind("Noto ", 0) == 0) return QString::fromStdString(name);
    return halfWidthFace;
}

// How far a classic face's cell reaches above and below the baseline, in
// ems. The Song-style and CJK faces fill exactly one em; the Latin UI faces
// reach beyond it, so their cells are taller than the em by an internal
// leading (an 11-pixel em of MS Sans Serif sets 13-pixel lines).
struct FaceExtent {
    double ascent, descent;
};

FaceExtent FaceExtentOf(const char* face) {
    const std::string name = face;
    if (name == "MS Sans Serif" || name == "Microsoft Sans Serif" || name == "Tahoma")
        return {2049.0 / 2048, 423.0 / 2048};
    if (name == "Arial") return {1854.0 / 2048, 434.0 / 2048};
    return {0.86, 0.14};
}

}  // namespace

// A positive height asks for the cell's height, a negative one for the em's.
int FontEmHeight(const LOGFONTA& log) {
    if (log.lfHeight >= 0) {
        const FaceExtent extent = FaceExtentOf(log.lfFaceName);
        const int cell = log.lfHeight ? log.lfHeight : 12;
        return std::max(1, int(std::lround(cell / (extent.ascent + extent.descent))));
    }
    return -log.lfHeight;
}

QFont QtFontFor(const LOGFONTA& log) {
    QFont font(SubstituteFace(log.lfFaceName));
    font.setPixelSize(std::max(1, FontEmHeight(log)));
    font.setWeight(QFont::Weight(std::clamp(log.lfWeight ? int(log.lfWeight) : 400, 100, 900)));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace gdi

using namespace gdi;

namespace {

// The selected font's metrics in device pixels: the em, the cell's height
// (the em and the internal leading) and ascent, and the advances of
// single-byte and double-byte characters.
struct Metrics {
    int em, height, ascent, half, full;
    LOGFONTA log;
};

Metrics MetricsOf(DeviceContext& dc) {
    Font* f = FindFont(dc.state.font);
    if (!f) f = FindFont(GetStockObject(SYSTEM_FONT));
    Metrics m;
    m.log = f->log;
    m.em = std::max(1, int(std::lround(std::abs(ScaleY(dc.state, FontEmHeight(f->log))))));
    const FaceExtent extent = FaceExtentOf(f->log.lfFaceName);
    m.ascent = int(std::lround(m.em * extent.ascent));
    m.height = std::max(m.em, int(std::lround(m.em * (extent.ascent + extent.descent))));
    m.half = f->log.lfWidth ? std::max(1, int(std::lround(std::abs(ScaleX(dc.state, f->log.lfWidth)))))
                            : std::max(1, m.em / 2);
    // The classic faces advance an ideograph by the em, and a single-byte
    // character by half of it rounded down, so at odd heights two Latin
    // letters are a pixel narrower than one hanzi (6 and 13 at 13 pixels):
    // the layouts' column widths are made for fifteen-digit numbers at 13
    // pixels taking 90. A given character width stretches both alike.
    m.full = f->log.lfWidth ? 2 * m.half : m.em;
    return m;
}

// One character of a text: its first byte and its size in the ANSI text.
struct Glyph {
    size_t offset;
    size_t bytes;
};

// Glyphs of a line and where each starts along the baseline, in device
// pixels from `origin`, the start of the first.
struct LaidOutGlyphs {
    std::vector<Glyph> glyphs;
    std::vector<int> offsets;
    int origin = 0;
    // From `origin` to the end of the last glyph's advance.
    int extent = 0;
};

QString GlyphText(std::string_view text, const Glyph& glyph, const Metrics& m) {
    if (IsChartFace(m.log.lfFaceName))
        return QString(QChar(ChartCharToUnicode(m.log.lfFaceName, static_cast<unsigned char>(text[glyph.offset]))));
    std::string utf8 = AnsiToUtf8(text.substr(glyph.offset, glyph.bytes));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// How a line's glyphs follow each other: each glyph's bytes (in the symbol
// and Marlett faces every byte is one glyph of its chart), and its advance
// in device pixels, a single-byte or a double-byte character's cell plus
// the character extra, or the caller's advances, given per byte of the
// ANSI text. The glyphs are walked, not kept: a long line costs a pass
// over its bytes, and only the glyphs that can be seen are laid out.
// The cell faces have no bold design: a bold font is the regular face
// emboldened, which widens every character by one pixel (bold 宋体 at 14
// pixels advances 15 per hanzi).
class GlyphWalk {
public:
    GlyphWalk(DeviceContext& dc, const Metrics& m, std::string_view text, const int* dx)
        : state_(dc.state), text_(text), dx_(dx), symbols_(IsChartFace(m.log.lfFaceName)) {
        const int emboldening = m.log.lfWeight >= FW_SEMIBOLD ? 1 : 0;
        const int extra = SaturatedSum(SaturatedInt(ScaleX(dc.state, dc.state.charExtra)), emboldening);
        half_ = SaturatedSum(m.half, extra);
        full_ = SaturatedSum(m.full, extra);
    }

    // Calls visit(glyph, offset, advance) for each glyph from the one at
    // byte `from`, placed at `offset`, while it answers true; answers where
    // the walk ended (the line's extent when it ran to the end).
    template <class Visit>
    int Walk(Visit visit, size_t from = 0, int offset = 0) const {
        for (size_t i = from; i < text_.size();) {
            const Glyph glyph{i, symbols_ ? 1 : AnsiCharSize(text_, i)};
            const int advance = AdvanceOf(glyph);
            if (!visit(glyph, offset, advance)) break;
            offset = SaturatedSum(offset, advance);
            i += glyph.bytes;
        }
        return offset;
    }
    int Extent() const {
        return Walk([](const Glyph&, int, int) { return true; });
    }
    // Every glyph, placed from the line's start.
    LaidOutGlyphs All() const {
        LaidOutGlyphs line;
        line.extent = Walk([&](const Glyph& glyph, int offset, int) {
            line.glyphs.push_back(glyph);
            line.offsets.push_back(offset);
            return true;
        });
        return line;
    }
    // The glyphs whose cells, widened by `pad` on each side, meet the span
    // [from, to] along the baseline, with those between them; empty when
    // none does.
    LaidOutGlyphs Meeting(double pad, double from, double to) const {
        std::optional<size_t> firstByte;
        size_t endByte = 0;
        int firstOffset = 0;
        Walk([&](const Glyph& glyph, int offset, int advance) {
            const int end = SaturatedSum(offset, advance);
            if (std::max(offset, end) + pad <= from || std::min(offset, end) - pad >= to) return true;
            if (!firstByte) {
                firstByte = glyph.offset;
                firstOffset = offset;
            }
            endByte = glyph.offset + glyph.bytes;
            return true;
        });
        LaidOutGlyphs run;
        if (!firstByte) return run;
        run.origin = firstOffset;
        run.extent = Walk(
                         [&](const Glyph& glyph, int offset, int) {
                             if (glyph.offset >= endByte) return false;
                             run.glyphs.push_back(glyph);
                             run.offsets.push_back(offset - firstOffset);
                             return true;
                         },
                         *firstByte, firstOffset) -
                     firstOffset;
        return run;
    }
    // Each glyph's advance, in order.
    std::vector<int> Advances() const {
        std::vector<int> advances;
        Walk([&](const Glyph&, int, int advance) {
            advances.push_back(advance);
            return true;
        });
        return advances;
    }

private:
    int AdvanceOf(const Glyph& glyph) const {
        if (!dx_) return glyph.bytes == 1 ? half_ : full_;
        int sum = 0;
        for (size_t b = 0; b < glyph.bytes; ++b) sum = SaturatedSum(sum, dx_[glyph.offset + b]);
        return SaturatedInt(ScaleX(state_, sum));
    }

    const DCState& state_;
    std::string_view text_;
    const int* dx_;
    bool symbols_;
    int half_ = 0, full_ = 0;
};

TEXTMETRICA TextMetricsOf(const Metrics& m) {
    TEXTMETRICA tm;
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.height - m.ascent;
    tm.tmInternalLeading = m.height - m.em;
    tm.tmAveCharWidth = m.half;
    tm.tmMaxCharWidth = std::max(m.full, m.half);
    tm.tmWeight = m.log.lfWeight ? m.log.lfWeight : FW_NORMAL;
    tm.tmItalic = m.log.lfItalic ? 1 : 0;
    tm.tmUnderlined = m.log.lfUnderline ? 1 : 0;
    tm.tmStruckOut = m.log.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | FF_MODERN;
    tm.tmCharSet = m.log.lfCharSet == DEFAULT_CHARSET ? GB2312_CHARSET : m.log.lfCharSet;
    tm.tmFirstChar = 0x1F;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    return tm;
}

// Where the underline and the strike-out run, in pixels from the baseline
// (upwards), and how thick they are.
struct Decorations {
    int underline, strikeOut, thickness;
};

Decorations DecorationsOf(const Metrics& m) {
    return {-1, m.ascent * 2 / 5, std::max(1, m.em / 12)};
}

// The part of a line's `box` (device pixels, before mirroring) whose
// pixels land where the DC may draw. A mirrored layout moves the box across
// the device without flipping what it holds, so the box's column x lands
// at device column x + width - 1 - (left + right) of the surface's.
QRect PartWithin(DeviceContext& dc, const QRect& box, const QRegion& clipOnSurface) {
    QRect clip = clipOnSurface.boundingRect().translated(-dc.origin);
    if (Mirrored(dc.state)) clip.translate(box.left() + box.right() + 1 - DeviceSize(dc).width(), 0);
    return box & clip;
}

QRect VisiblePart(DeviceContext& dc, const QRect& box) { return PartWithin(dc, box, EffectiveClip(dc)); }

// Where a mask cut from a line's `box` at `at` (`width` pixels wide) is
// painted: a mirrored layout moves the box without flipping what it holds.
QPoint CutMaskPosition(const DeviceContext& dc, const QRect& box, QPoint at, int width) {
    if (!Mirrored(dc.state)) return at;
    return {box.left() + box.right() + 1 - at.x() - width, at.y()};
}

// How a line's glyphs reach the painter. A picture of the line (a mask of
// pixels) takes each character's glyph straight from its face's character
// map and draws the glyphs of one face in one run: shaping a string of one
// character finds the same glyph at many times the cost. A character the
// face lacks is left to the painter's text drawing, which finds it in a
// fallback face. A vector page keeps the line as text, so that what it
// writes can be read and searched.
enum class GlyphsAs { pixels, text };

// The glyphs of one font on a line, drawn together.
class GlyphRunOf {
public:
    explicit GlyphRunOf(const QFont& font) : font_(font) {}

    // Whether the font's face draws `text` as one glyph, then kept to be
    // drawn at `at`.
    bool Add(const QString& text, QPointF at) {
        if (!raw_) raw_ = QRawFont::fromFont(font_);
        const QList<quint32> indexes = raw_->glyphIndexesForString(text);
        if (indexes.size() != 1 || indexes.front() == 0) return false;
        indexes_.push_back(indexes.front());
        positions_.push_back(at);
        return true;
    }

    void Draw(QPainter& p) const {
        if (indexes_.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(*raw_);
        run.setGlyphIndexes(indexes_);
        run.setPositions(positions_);
        p.drawGlyphRun(QPointF(0, 0), run);
    }

private:
    QFont font_;
    std::optional<QRawFont> raw_;
    QList<quint32> indexes_;
    QList<QPointF> positions_;
};

// The fonts a run of a line's glyphs is drawn in: its single-byte glyphs'
// face and its double-byte glyphs', each at its fitted size, with the face
// each resolves to where fits are kept (empty where the run has no glyph of
// that width or the face is not known).
struct RunFonts {
    QFont half, full;
    bool anyHalf = false, anyFull = false;
    GlyphFit halfFit, fullFit;
    std::string halfFace, fullFace;
};

// Whether a glyph is a space, which on pixels has no ink to draw in the cell
// faces; a vector page keeps it, as text.
bool Blank(const Metrics& m, std::string_view text, const Glyph& g, GlyphsAs as) {
    return as == GlyphsAs::pixels && !IsChartFace(m.log.lfFaceName) && g.bytes == 1 && text[g.offset] == ' ';
}

RunFonts FontsOfRun(const Metrics& m, std::string_view text, const std::vector<Glyph>& glyphs, GlyphsAs as) {
    QFont font = QtFontFor(m.log);
    font.setPixelSize(m.em);
    font.setUnderline(false);
    font.setStrikeOut(false);
    if (m.log.lfWidth) font.setStretch(std::clamp(int(std::lround(200.0 * m.half / m.em)), 1, 4000));
    // Fitting measures a font's glyphs of a width once, which costs enough
    // that a line without glyphs of that width skips it.
    RunFonts fonts{font, font, false, false, {}, {}, {}, {}};
    fonts.anyHalf = std::any_of(glyphs.begin(), glyphs.end(),
                                [&](const Glyph& g) { return g.bytes == 1 && !Blank(m, text, g, as); });
    fonts.anyFull = std::any_of(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.bytes != 1; });
    fonts.half.setFamily(halfWidthFace);
    if (fonts.anyHalf) {
        // The symbol charts' pictures are not letters: they keep the em.
        if (IsChartFace(m.log.lfFaceName)) {
            fonts.halfFit = GlyphFit{m.em, m.ascent, 0};
        } else {
            const FittedGlyphs& fitted = FitAndFace(fonts.half, GlyphWidth::half, m.em, m.height, m.ascent, m.half);
            fonts.halfFit = fitted.fit;
            fonts.halfFace = fitted.face;
        }
        fonts.half.setPixelSize(fonts.halfFit.pixelSize);
    }
    if (fonts.anyFull) {
        const FittedGlyphs& fitted = FitAndFace(font, GlyphWidth::full, m.em, m.height, m.ascent, m.full);
        fonts.fullFit = fitted.fit;
        fonts.fullFace = fitted.face;
        fonts.full.setPixelSize(fonts.fullFit.pixelSize);
    }
    return fonts;
}

// Draws glyphs of a text line in `fonts` with the painter's pen, the cell
// of the glyphs' origin at the painter's origin. The underline and
// strike-out run unbroken along the line from `ruleFrom` to `ruleTo`,
// however its glyphs are placed in their advances. Answers whether every
// glyph came from the run's own faces (none from a fallback face).
bool DrawGlyphs(QPainter& p, const Metrics& m, std::string_view text, const LaidOutGlyphs& laidOut, int ruleFrom,
                int ruleTo, GlyphsAs as, const RunFonts& fonts) {
    const std::vector<Glyph>& glyphs = laidOut.glyphs;
    GlyphRunOf halfRun(fonts.half), fullRun(fonts.full);
    bool ownFaces = true;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (Blank(m, text, glyphs[i], as)) continue;
        const bool half = glyphs[i].bytes == 1;
        const GlyphFit& fit = half ? fonts.halfFit : fonts.fullFit;
        const QPointF at(laidOut.offsets[i] + fit.indent, fit.baseline);
        const QString glyphText = GlyphText(text, glyphs[i], m);
        if (as == GlyphsAs::pixels && (half ? halfRun : fullRun).Add(glyphText, at)) continue;
        ownFaces = false;
        p.setFont(half ? fonts.half : fonts.full);
        p.drawText(at, glyphText);
    }
    halfRun.Draw(p);
    fullRun.Draw(p);
    const Decorations lines = DecorationsOf(m);
    const auto rule = [&](int aboveBaseline) {
        const int top = std::min(m.ascent - aboveBaseline, m.height - lines.thickness);
        p.fillRect(QRect(ruleFrom, top, ruleTo - ruleFrom, lines.thickness), p.pen().color());
    };
    if (m.log.lfUnderline) rule(lines.underline);
    if (m.log.lfStrikeOut) rule(lines.strikeOut);
    return ownFaces;
}

// The coverage of a run of a text line's glyphs, drawn in `fonts` through
// `toMask` (from the run's cell) into a mask of `size`; `ownFaces` tells
// whether every glyph came from the run's own faces.
QImage DrawGlyphMask(const Metrics& m, std::string_view text, const LaidOutGlyphs& run, int ruleFrom, int ruleTo,
                     const QTransform& toMask, QSize size, const RunFonts& fonts, bool& ownFaces) {
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setTransform(toMask);
        p.setPen(Qt::black);
        ownFaces = DrawGlyphs(p, m, text, run, ruleFrom, ruleTo, GlyphsAs::pixels, fonts);
    }
    return mask.convertToFormat(QImage::Format_Alpha8);
}

// The name a large text's mask is kept under across runs: everything its
// in-process key holds, with the faces and fits its glyphs are drawn by;
// empty when a face is not known, so the mask is not kept.
std::string StoredMaskKey(const TextMaskKey& key, const RunFonts& fonts) {
    if ((fonts.anyHalf && fonts.halfFace.empty()) || (fonts.anyFull && fonts.fullFace.empty())) return {};
    std::string name;
    const auto bytes = [&](const void* data, std::size_t count) {
        name.append(static_cast<const char*>(data), count);
    };
    const auto number = [&](double v) { bytes(&v, sizeof v); };
    const auto text = [&](const std::string& s) {
        number(double(s.size()));
        name += s;
    };
    bytes(&key.font, sizeof key.font);
    for (const int v : {key.height, key.half, key.ascent, key.ruleFrom, key.ruleTo, key.size.width(),
                        key.size.height()})
        number(v);
    for (const double v : {key.toMask.m11(), key.toMask.m12(), key.toMask.m21(), key.toMask.m22(), key.toMask.dx(),
                           key.toMask.dy()})
        number(v);
    number(double(key.offsets.size()));
    for (const int offset : key.offsets) number(offset);
    text(key.text);
    for (const GlyphFit& fit : {fonts.halfFit, fonts.fullFit})
        for (const int v : {fit.pixelSize, fit.baseline, fit.indent}) number(v);
    text(fonts.halfFace);
    text(fonts.fullFace);
    return name;
}

// The mask of a run, from the program's cache, else from the masks kept by
// earlier runs (large text only), else drawn (and kept for the next runs
// when large).
TextMask MaskOfRun(const Metrics& m, std::string_view text, const LaidOutGlyphs& run, int ruleFrom, int ruleTo,
                   const TextMaskKey& key) {
    if (std::optional<TextMask> cached = TextMasks().Find(key)) return *cached;
    const RunFonts fonts = FontsOfRun(m, text, run.glyphs, GlyphsAs::pixels);
    const std::string stored = KeepsMasksOf(m.em) ? StoredMaskKey(key, fonts) : std::string();
    if (!stored.empty())
        if (std::optional<TextMask> kept = StoredMask(stored)) return TextMasks().Insert(key, std::move(*kept));
    bool ownFaces = false;
    const QImage drawn = DrawGlyphMask(m, text, run, ruleFrom, ruleTo, key.toMask, key.size, fonts, ownFaces);
    const TextMask mask = TextMasks().Insert(key, drawn);
    // A glyph from a fallback face depends on the machine's other fonts.
    if (!stored.empty() && ownFaces) StoreMask(stored, mask);
    return mask;
}

}  // namespace

namespace gdi {

// A line of text laid out for drawing: its font's metrics, its ANSI text
// and glyphs, the transform from its cell to device pixels (before
// mirroring), and its extent along the baseline.
struct TextLine {
    const Metrics& m;
    std::string_view text;
    const GlyphWalk& glyphs;
    QTransform toDevice;
    int extent;
};

// Paints a line's glyphs along its baseline, its cell placed on the device
// by the line's transform. Only the glyphs that can reach where the DC
// draws are laid out and rasterised, into a mask no larger than that place
// (a line of huge glyphs on a small bitmap costs what the bitmap holds),
// and the mask is cached under those glyphs and their place within the
// mask's pixel. A repaint of part of the line (its window's update area is
// left out of that place) or of the line moved by whole pixels finds the
// mask again, and a long line costs the cache only what can be seen of it.
void RasterDrawing::Glyphs(DeviceContext& dc, const TextLine& line) const {
    const Metrics& m = line.m;
    const std::string_view text = line.text;
    const QTransform& t = line.toDevice;
    const int extent = line.extent;
    const double pad = m.height;
    const QRect box = t.mapRect(QRectF(-pad, -pad, extent + 2 * pad, 3 * pad)).toAlignedRect();
    if (VisiblePart(dc, box).isEmpty()) return;
    const QRect reach = PartWithin(dc, box, DrawableClip(dc));
    const QRectF along = t.inverted().mapRect(QRectF(reach));
    const LaidOutGlyphs run = line.glyphs.Meeting(pad, along.left(), along.right());
    if (run.glyphs.empty()) return;
    const int origin = run.origin, runExtent = run.extent;
    const QTransform fromRun = QTransform::fromTranslate(origin, 0) * t;
    const QRect drawn =
        fromRun.mapRect(QRectF(-pad, -pad, std::abs(runExtent) + 2 * pad, 3 * pad)).toAlignedRect() & reach;
    if (drawn.isEmpty()) return;
    const size_t firstByte = run.glyphs.front().offset;
    const size_t endByte = run.glyphs.back().offset + run.glyphs.back().bytes;
    // The underline and strike-out reach past the run's cells only where
    // the line goes on.
    const int lowest = int(-pad), highest = std::max(lowest, int(runExtent + pad));
    const int ruleFrom = std::clamp(-origin, lowest, highest), ruleTo = std::clamp(extent - origin, lowest, highest);
    TextMaskKey key(m.log, m.height, m.half, m.ascent, std::string(text.substr(firstByte, endByte - firstByte)),
                    run.offsets, ruleFrom, ruleTo,
                    fromRun * QTransform::fromTranslate(-drawn.left(), -drawn.top()), drawn.size());
    const TextMask mask = MaskOfRun(m, text, run, -origin, extent - origin, key);
    if (mask.coverage.isNull()) return;
    PaintMask(dc, mask.coverage, CutMaskPosition(dc, box, drawn.topLeft() + mask.offset, mask.coverage.width()),
              SolidSource(dc.state.textColor), R2_COPYPEN, true);
}

// A vector DC keeps the line as text: glyphs of the same fonts in the same
// cells as on pixels.
void VectorDrawing::Glyphs(DeviceContext& dc, const TextLine& line) const {
    if (!Expressible(dc, R2_COPYPEN)) return Raster().Glyphs(dc, line);
    Record(dc, [m = line.m, text = std::string(line.text), all = line.glyphs.All(), toDevice = line.toDevice,
                color = QtColor(dc, ToPixel(dc.state.textColor))](QPainter& p) {
        p.setTransform(toDevice, true);
        p.setPen(color);
        DrawGlyphs(p, m, text, all, 0, all.extent, GlyphsAs::text, FontsOfRun(m, text, all.glyphs, GlyphsAs::text));
    });
}

void RasterDrawing::TextBackground(DeviceContext& dc, const QPainterPath& path) const {
    const QRect box = path.boundingRect().toAlignedRect();
    const QRect drawn = VisiblePart(dc, box);
    if (drawn.isEmpty()) return;
    QPainterPath visible;
    visible.addRect(drawn);
    QPoint at;
    QImage mask = FillMask(path.intersected(visible), Qt::WindingFill, drawn, &at);
    PaintMask(dc, mask, CutMaskPosition(dc, box, at, mask.width()), SolidSource(dc.state.bkColor), R2_COPYPEN, true);
}

void VectorDrawing::TextBackground(DeviceContext& dc, const QPainterPath& path) const {
    if (!Expressible(dc, R2_COPYPEN)) return Raster().TextBackground(dc, path);
    Record(dc, [path, fill = QtColor(dc, ToPixel(dc.state.bkColor))](QPainter& p) { p.fillPath(path, fill); });
}

}  // namespace gdi

namespace {

// The transform from a text line's cell to device pixels: rotated by
// `angle` degrees about the reference point, the cell's top-left moved from
// it by `alignShift` as the text alignment says.
QTransform CellToDevice(QPointF reference, QPointF alignShift, double angle) {
    QTransform t;
    t.translate(reference.x(), reference.y());
    t.rotate(-angle);
    t.translate(alignShift.x(), alignShift.y());
    return t;
}

// Fills the rotated text cell with the background colour.
void PaintTextBackground(DeviceContext& dc, const QTransform& toDevice, int extent, int height) {
    QPainterPath path;
    path.addPolygon(toDevice.map(QPolygonF(QRectF(0, 0, extent, height))));
    path.closeSubpath();
    dc.drawing->TextBackground(dc, path);
}

BOOL DrawTextLine(HDC h, int x, int y, UINT options, const RECT* rect, std::string_view text, const int* dx) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    DCState& s = dc->state;
    std::optional<QRegion> savedClip = s.clip;
    QRect box;
    if (rect) box = ToDeviceRect(s, rect->left, rect->top, rect->right, rect->bottom);
    if (rect && (options & ETO_OPAQUE)) PaintRect(*dc, box, SolidSource(s.bkColor), R2_COPYPEN);
    if (rect && (options & ETO_CLIPPED)) s.clip = (s.clip ? *s.clip : QRegion(QRect(QPoint(0, 0), DeviceSize(*dc)))) & box;
    Metrics m = MetricsOf(*dc);
    const GlyphWalk glyphs(*dc, m, text, dx);
    const int extent = glyphs.Extent();
    POINT start = (s.textAlign & TA_UPDATECP) ? s.position : POINT{x, y};
    QPointF reference = ToDevice(s, start.x, start.y);
    double shiftX = 0, shiftY = 0;
    switch (s.textAlign & TA_CENTER) {
        case TA_RIGHT: shiftX = -extent; break;
        case TA_CENTER: shiftX = -extent / 2; break;
        default: break;
    }
    switch (s.textAlign & TA_BASELINE) {
        case TA_BOTTOM: shiftY = -m.height; break;
        case TA_BASELINE: shiftY = -m.ascent; break;
        default: break;
    }
    const QTransform toDevice = CellToDevice(reference, {shiftX, shiftY}, m.log.lfEscapement / 10.0);
    if (s.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE))) PaintTextBackground(*dc, toDevice, extent, m.height);
    if (!text.empty()) dc->drawing->Glyphs(*dc, TextLine{m, text, glyphs, toDevice, extent});
    s.clip = savedClip;
    if (dc->recording) {
        const LONG left = LONG(std::lround(reference.x() + shiftX)), top = LONG(std::lround(reference.y() + shiftY));
        RecordText(*dc->recording, RECT{left, top, left + std::max(extent, 1) - 1, top + m.height - 1}, start, options,
                   rect, text, glyphs.Advances());
    }
    if (s.textAlign & TA_UPDATECP) {
        double logicalExtent = extent * double(s.windowExt.cx) / s.viewportExt.cx;
        if ((s.textAlign & TA_CENTER) == TA_LEFT) s.position.x += LONG(std::lround(logicalExtent));
        if ((s.textAlign & TA_CENTER) == TA_RIGHT) s.position.x -= LONG(std::lround(logicalExtent));
    }
    return TRUE;
}

// The extent of the text in logical units, and the extent after each byte.
SIZE MeasureText(DeviceContext& dc, std::string_view text, std::vector<int>* perByte) {
    Metrics m = MetricsOf(dc);
    double toLogical = double(dc.state.windowExt.cx) / dc.state.viewportExt.cx;
    const int total = GlyphWalk(dc, m, text, nullptr).Walk([&](const Glyph& glyph, int offset, int advance) {
        if (perByte)
            for (size_t b = 0; b < glyph.bytes; ++b)
                perByte->push_back(int(std::lround(std::abs((offset + advance) * toLogical))));
        return true;
    });
    double toLogicalY = double(dc.state.windowExt.cy) / dc.state.viewportExt.cy;
    return {LONG(std::lround(std::abs(total * toLogical))), LONG(std::lround(std::abs(m.height * toLogicalY)))};
}

std::string_view Span(const char* text, int length) {
    if (!text) return {};
    return std::string_view(text, length < 0 ? std::strlen(text) : size_t(length));
}

AnsiString WideText(const WCHAR* text, int length) {
    if (!text) return {};
    size_t n = length < 0 ? std::char_traits<char16_t>::length(text) : size_t(length);
    return WideToAnsi(std::u16string_view(text, n));
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int* dx) {
    return DrawTextLine(dc, x, y, options, rect, Span(text, int(length)), dx);
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
    return DrawTextLine(dc, x, y, 0, nullptr, Span(text, length), nullptr);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT length, const int* dx) {
    AnsiString ansi = WideText(text, int(length));
    std::vector<int> perByte;
    if (dx) {
        // One advance per UTF-16 unit becomes one per ANSI byte (the whole
        // advance on the character's first byte).
        size_t unit = 0;
        for (size_t i = 0; i < ansi.size();) {
            size_t n = AnsiCharSize(ansi, i);
            WideString w = AnsiToWide(std::string_view(ansi).substr(i, n));
            int sum = 0;
            for (size_t k = 0; k < w.size() && unit < length; ++k) sum += dx[unit++];
            perByte.push_back(sum);
            for (size_t k = 1; k < n; ++k) perByte.push_back(0);
            i += n;
        }
    }
    return DrawTextLine(dc, x, y, options, rect, ansi, dx ? perByte.data() : nullptr);
}

BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int length) {
    return ExtTextOutW(dc, x, y, 0, nullptr, text, UINT(length < 0 ? std::char_traits<char16_t>::length(text) : length), nullptr);
}

BOOL GetTextExtentPoint32(HDC h, const char* text, int length, SIZE* size) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !size || length < 0) return FALSE;
    *size = MeasureText(*dc, Span(text, length), nullptr);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC h, const WCHAR* text, int length, SIZE* size) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !size || length < 0) return FALSE;
    *size = MeasureText(*dc, WideText(text, length), nullptr);
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC h, const char* text, int length, int maxExtent, int* fit, int* dx, SIZE* size) {
    DeviceContext* dc = FindDC(h);
    if (!dc || length < 0) return FALSE;
    std::string_view s = Span(text, length);
    std::vector<int> perByte;
    SIZE total = MeasureText(*dc, s, &perByte);
    if (size) *size = total;
    if (dx) std::copy(perByte.begin(), perByte.end(), dx);
    if (fit) {
        // Whole characters only: a character's bytes fit together or not at all.
        int n = 0;
        for (size_t i = 0; i < s.size();) {
            size_t bytes = AnsiCharSize(s, i);
            if (perByte[i + bytes - 1] > maxExtent) break;
            i += bytes;
            n = int(i);
        }
        *fit = n;
    }
    return TRUE;
}

BOOL GetTextMetrics(HDC h, TEXTMETRICA* metrics) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !metrics) return FALSE;
    TEXTMETRICA tm = TextMetricsOf(MetricsOf(*dc));
    double sy = std::abs(double(dc->state.windowExt.cy) / dc->state.viewportExt.cy);
    double sx = std::abs(double(dc->state.windowExt.cx) / dc->state.viewportExt.cx);
    if (sx != 1 || sy != 1) {
        auto y = [&](LONG v) { return LONG(std::lround(v * sy)); };
        auto x = [&](LONG v) { return LONG(std::lround(v * sx)); };
        tm.tmHeight = y(tm.tmHeight);
        tm.tmAscent = y(tm.tmAscent);
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
        tm.tmInternalLeading = y(tm.tmInternalLeading);
        tm.tmAveCharWidth = x(tm.tmAveCharWidth);
        tm.tmMaxCharWidth = x(tm.tmMaxCharWidth);
    }
    *metrics = tm;
    return TRUE;
}

UINT GetOutlineTextMetrics(HDC h, UINT size, OUTLINETEXTMETRICA* metrics) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return 0;
    if (!metrics) return sizeof(OUTLINETEXTMETRICA);
    if (size < sizeof(OUTLINETEXTMETRICA)) return 0;
    Metrics m = MetricsOf(*dc);
    OUTLINETEXTMETRICA o;
    GetTextMetrics(h, &o.otmTextMetrics);
    o.otmEMSquare = UINT(m.em);
    o.otmAscent = m.ascent;
    o.otmDescent = -(m.height - m.ascent);
    o.otmsCharSlopeRise = m.log.lfItalic ? 100 : 1;
    o.otmsCharSlopeRun = m.log.lfItalic ? 21 : 0;
    o.otmItalicAngle = m.log.lfItalic ? -120 : 0;
    o.otmsCapEmHeight = UINT(std::lround(m.em * 0.7));
    o.otmsXHeight = UINT(std::lround(m.em * 0.5));
    o.otmrcFontBox = {0, m.ascent, std::max(m.full, m.half), -(m.height - m.ascent)};
    const Decorations lines = DecorationsOf(m);
    o.otmsUnderscoreSize = UINT(lines.thickness);
    o.otmsUnderscorePosition = lines.underline;
    o.otmsStrikeoutSize = UINT(lines.thickness);
    o.otmsStrikeoutPosition = lines.strikeOut;
    *metrics = o;
    return sizeof(OUTLINETEXTMETRICA);
}

BOOL GetCharWidth(HDC h, UINT first, UINT last, int* widths) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !widths || last < first) return FALSE;
    for (UINT c = first; c <= last; ++c) {
        char ch = char(c);
        widths[c - first] = MeasureText(*dc, std::string_view(&ch, 1), nullptr).cx;
    }
    return TRUE;
}

BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths) { return GetCharWidth(dc, first, last, widths); }

int GetTextFace(HDC h, int size, char* face) {
    DeviceContext* dc = FindDC(h);
    Font* f = dc ? FindFont(dc->state.font) : nullptr;
    if (!f) return 0;
    int n = int(std::strlen(f->log.lfFaceName));
    if (!face) return n + 1;
    if (size <= 0) return 0;
    n = std::min(n, size - 1);
    std::memcpy(face, f->log.lfFaceName, size_t(n));
    face[n] = 0;
    return n;
}

DWORD GetFontLanguageInfo(HDC h) { return FindDC(h) ? 0x00000002 /* GCP_DBCS */ : 0x8000 /* GCP_ERROR */; }
