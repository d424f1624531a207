// Fitting glyphs into the classic text cell: the rows that a sample of each
// width covers as drawn (the everyday hanzi and full-width brackets, the
// Latin letters and digits) are measured, and the largest size whose ink
// fits the cell's height is placed inside it.
#include "platform/gdi/qt/gdi_glyphfit.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/gdi/glyphfitstore.h"
#include "platform/gdi/qt/gdi_cachefile.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/programlong.h"

namespace gdi {
namespace {

// The hanzi of everyday text (the first level of the national character
// set) and the full-width brackets and quotes, which reach the top and
// bottom of the faces' ideographic box. Hand-drawn faces place their
// glyphs unevenly, so no short list finds the tallest.
const QString& FullWidthSample() {
    static const QString sample = [] {
        std::string ansi = "（）《》【】“”‘’";
        for (int lead = 0xB0; lead <= 0xD7; ++lead)
            for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) ansi += {char(lead), char(trail)};
        const std::string utf8 = AnsiToUtf8(ansi);
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }();
    return sample;
}

// The letters and digits of Latin text.
const QString& HalfWidthSample() {
    static const QString sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return sample;
}

// The rows the sample's ink covers, counted from the baseline (row 0 is
// the first row below it), or nothing when the face draws none of it.
struct Ink {
    int top, bottom;
};

std::atomic<std::size_t> inkMeasurements{0};

std::optional<Ink> MeasureInk(QFont font, GlyphWidth width, int pixelSize) {
    ++inkMeasurements;
    font.setPixelSize(pixelSize);
    const int baseline = pixelSize + 2;
    QImage mask(2 * pixelSize + 4, 3 * pixelSize + 4, QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setPen(Qt::black);
        // All glyphs drawn on one spot: only the rows they cover count.
        const QRawFont raw = QRawFont::fromFont(font);
        QGlyphRun run;
        run.setRawFont(raw);
        const QString& sample = width == GlyphWidth::full ? FullWidthSample() : HalfWidthSample();
        run.setGlyphIndexes(raw.glyphIndexesForString(sample));
        run.setPositions(QList<QPointF>(run.glyphIndexes().size(), QPointF(0, 0)));
        p.drawGlyphRun(QPointF(2, baseline), run);
    }
    std::optional<Ink> ink;
    for (int y = 0; y < mask.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            if (qAlpha(row[x]) < 128) continue;
            if (!ink) ink = Ink{y - baseline, y - baseline};
            ink->bottom = y - baseline;
            break;
        }
    }
    return ink;
}

// The smallest size Fit may choose below `em`: at most two sizes smaller,
// one below 12 pixels, none below 9 (past that the glyphs would look
// shrunk, and tiny digits would lose their shape).
int SmallestFitted(int em) { return em < 9 ? em : em - (em < 12 ? 1 : 2); }

// The rows the glyphs may use, tried in turn: ideographs leave the cell's
// last row free where they can.
std::vector<int> Rooms(GlyphWidth width, int height) {
    if (width == GlyphWidth::full && height > 1) return {height - 1, height};
    return {height};
}

// The glyphs of `size`, whose ink is `ink`, placed inside `room` rows of a
// cell with its baseline `ascent` rows down and centred in `advance`;
// nothing when the ink is taller than the room.
std::optional<GlyphFit> PlaceInRoom(const QFont& font, GlyphWidth width, int size, const Ink& ink, int room,
                                    int ascent, int advance) {
    if (ink.bottom - ink.top + 1 > room) return std::nullopt;
    const int top = ascent + ink.top, bottom = ascent + ink.bottom;
    const int shift = top < 0 ? -top : bottom >= room ? room - 1 - bottom : 0;
    // A smaller glyph is centred in the cell's advance.
    QFont sized = font;
    sized.setPixelSize(size);
    const qreal own = QFontMetricsF(sized).horizontalAdvance(width == GlyphWidth::full ? QChar(0x4E00) : QChar('0'));
    return GlyphFit{size, ascent + shift, std::max(0, int(std::lround((advance - own) / 2)))};
}

// The largest size whose ink fits the cell (from `em` down to
// SmallestFitted), placed inside it; the font as drawn when none does or
// the face draws none of the sample. Each size is measured once.
GlyphFit Fit(const QFont& font, GlyphWidth width, int em, int height, int ascent, int advance) {
    const GlyphFit asDrawn{em, ascent, 0};
    if (em > LargestFittedEm) return asDrawn;
    std::map<int, std::optional<Ink>> measured;
    const auto inkAt = [&](int size) -> const std::optional<Ink>& {
        auto found = measured.find(size);
        if (found == measured.end()) found = measured.emplace(size, MeasureInk(font, width, size)).first;
        return found->second;
    };
    for (const int room : Rooms(width, height))
        for (int size = em; size >= SmallestFitted(em); --size) {
            const std::optional<Ink>& ink = inkAt(size);
            if (!ink) return asDrawn;
            if (const std::optional<GlyphFit> fit = PlaceInRoom(font, width, size, *ink, room, ascent, advance))
                return *fit;
        }
    return asDrawn;
}

// Whether a stored fit is one Fit could have chosen for this cell: the font
// as drawn, or a size from the em down to SmallestFitted placed inside the
// cell. The store hands back only lines whose check matches what it wrote,
// so a damaged file is measured again; measuring the ink here as well would
// cost every start what the store is there to save.
bool Holds(const GlyphFit& stored, int em, int height, int ascent, int advance) {
    if (stored == GlyphFit{em, ascent, 0}) return true;
    return em <= LargestFittedEm && stored.pixelSize <= em && stored.pixelSize >= SmallestFitted(em) &&
           stored.baseline >= 0 && stored.baseline <= height && stored.indent >= 0 && stored.indent <= advance;
}

// What produced the stored fits: the fitting rules here (count up when
// they change) and the Qt that rasterises.
std::string FitVersion() { return std::string("5 Qt ") + qVersion(); }

// The fits of earlier runs, in the user's cache folder; none when the
// platform names no such folder.
GlyphFitStore* StoredFits() { return ProgramCacheStore<GlyphFitStore>("glyphfits", FitVersion); }

// The stored fit's key: the font as asked for, the glyph width and the cell.
std::string StoredKey(const QFont& font, GlyphWidth width, int em, int height, int ascent, int advance) {
    return font.key().toStdString() + (width == GlyphWidth::full ? "|full|" : "|half|") + std::to_string(em) + ',' +
           std::to_string(height) + ',' + std::to_string(ascent) + ',' + std::to_string(advance);
}

// The face `font` resolves to at `pixelSize`: its family and style, and its
// file's revision, checksum and date from the "head" table.
std::string ResolvedFace(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray head = raw.fontTable("head");
    return (raw.familyName() + ' ' + raw.styleName() + ' ' + QString::fromLatin1(head.mid(4, 8).toHex()) +
            QString::fromLatin1(head.mid(20, 16).toHex()))
        .toStdString();
}

// A fit measured now, or read from the fits of earlier runs while the font
// resolves, at the fitted size, to the face it was measured on (so a font
// replaced on the machine is measured again) and the fit Holds. A fit that
// fails either is measured again and stored over the old one. Fonts too
// large to be fitted cost nothing to place. The face comes with the fit
// wherever fits are stored.
FittedGlyphs MeasuredOrStored(const QFont& font, GlyphWidth width, int em, int height, int ascent, int advance) {
    GlyphFitStore* store = em > LargestFittedEm ? nullptr : StoredFits();
    const std::string key = store ? StoredKey(font, width, em, height, ascent, advance) : std::string();
    if (store)
        if (std::optional<StoredGlyphFit> stored = store->Find(key);
            stored && stored->face == ResolvedFace(font, stored->pixelSize)) {
            const GlyphFit fit{stored->pixelSize, stored->baseline, stored->indent};
            if (Holds(fit, em, height, ascent, advance)) return {fit, std::move(stored->face)};
        }
    const GlyphFit fit = Fit(font, width, em, height, ascent, advance);
    if (!store) return {fit, {}};
    std::string face = ResolvedFace(font, fit.pixelSize);
    store->Add(key, {fit.pixelSize, fit.baseline, fit.indent, face});
    return {fit, std::move(face)};
}

// The fits found so far, per font, glyph width, em, cell height, baseline
// and advance; safe to use from several threads, as the GDI's handle tables
// are.
struct FitTable {
    using Key = std::tuple<QString, GlyphWidth, int, int, int, int>;
    std::mutex mutex;
    std::map<Key, FittedGlyphs> fits;
};

}  // namespace

const FittedGlyphs& FitAndFace(const QFont& font, GlyphWidth width, int em, int height, int ascent, int advance) {
    static ProgramLong<FitTable> table;
    QFont sized = font;
    sized.setPixelSize(std::max(1, em));
    const FitTable::Key key{sized.key(), width, em, height, ascent, advance};
    {
        std::lock_guard lock(table->mutex);
        if (auto found = table->fits.find(key); found != table->fits.end()) return found->second;
    }
    FittedGlyphs fitted = MeasuredOrStored(sized, width, em, height, ascent, advance);
    // Entries are never removed, so the reference stays good.
    std::lock_guard lock(table->mutex);
    return table->fits.emplace(key, std::move(fitted)).first->second;
}

GlyphFit FitGlyphs(const QFont& font, GlyphWidth width, int em, int height, int ascent, int advance) {
    return FitAndFace(font, width, em, height, ascent, advance).fit;
}

std::size_t InkMeasurements() { return inkMeasurements; }

}  // namespace gdi
