// The text of a page found by playing it onto a device that keeps nothing
// but the text items it is given; the glyphs of each character found
// through the fonts a text layout picks for it, as the printer's painter
// does.
#include "platform/print/qt/drawncharacters.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi/qt/gdi_vectorpage.h"

namespace {

// Keeps the text items it is asked to draw; draws nothing.
class TextEngine : public QPaintEngine {
public:
    explicit TextEngine(DrawnCharacters& into) : QPaintEngine(AllFeatures), into_(into) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { into_.Add(item.font(), item.text()); }
    Type type() const override { return User; }

private:
    DrawnCharacters& into_;
};

class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(DrawnCharacters& into) : engine_(into) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM: return 1 << 12;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 600;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    mutable TextEngine engine_;
};

// The PostScript name in a font's naming table (name 6), "" without one.
// Every offset and count is checked against the table's bytes.
QString PostScriptName(const QRawFont& font) {
    const QByteArray table = font.fontTable("name");
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= table.size() ? unsigned(quint8(table[at])) << 8 | quint8(table[at + 1]) : 0u;
    };
    const unsigned count = u16(2), strings = u16(4);
    for (unsigned i = 0; i < count && 6 + 12 * qsizetype(i + 1) <= table.size(); ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        const unsigned platform = u16(record), nameId = u16(record + 6), length = u16(record + 8);
        const qsizetype at = qsizetype(strings) + u16(record + 10);
        if (nameId != 6 || at + qsizetype(length) > table.size()) continue;
        if (platform == 1) return QString::fromLatin1(table.constData() + at, qsizetype(length));
        if (platform == 3 || platform == 0) {
            QString name;
            for (unsigned k = 0; k + 1 < length; k += 2) name += QChar(char16_t(u16(at + k)));
            return name;
        }
    }
    return {};
}

// For each glyph of `wanted`, the lowest code of the Basic Multilingual
// Plane the font draws with it.
std::unordered_map<quint32, char16_t> LowestCharacters(const QRawFont& font, const std::unordered_set<quint32>& wanted) {
    std::vector<QChar> plane;
    plane.reserve(0x10000);
    for (unsigned code = 1; code < 0x10000; ++code)
        if (code < 0xD800 || code > 0xDFFF) plane.push_back(QChar(char16_t(code)));
    std::vector<quint32> glyphs(plane.size());
    int count = int(glyphs.size());
    if (!font.glyphIndexesForChars(plane.data(), int(plane.size()), glyphs.data(), &count)) return {};
    std::unordered_map<quint32, char16_t> lowest;
    for (std::size_t i = 0; i < std::size_t(count) && i < plane.size(); ++i)
        if (wanted.count(glyphs[i])) lowest.emplace(glyphs[i], plane[i].unicode());
    return lowest;
}

}  // namespace

void DrawnCharacters::Record(const gdi::VectorPage& page) {
    TextDevice device(*this);
    QPainter painter(&device);
    page.Play(painter);
}

void DrawnCharacters::Add(const QFont& font, const QString& text) {
    const QString key = font.key();
    std::set<char32_t>& characters = byFont_.try_emplace(key, font, std::set<char32_t>()).first->second.second;
    for (char32_t c : text.toUcs4())
        if (characters.insert(c).second) firstDrawn_.emplace_back(key, c);
}

DrawnText DrawnCharacters::Characters() const {
    // By font, the characters each glyph was drawn for; then by the
    // character a writer names for the glyph.
    struct Drawn {
        QRawFont font;
        std::unordered_map<quint32, std::vector<char32_t>> byGlyph;
    };
    std::map<QString, Drawn> fonts;  // by PostScript name
    // Where each character of a font (by key) was drawn: font and glyph.
    std::map<std::pair<QString, char32_t>, std::pair<QString, quint32>> glyphOf;
    for (const auto& [key, entry] : byFont_) {
        const auto& [font, characters] = entry;
        QString text;
        for (char32_t c : characters) text += QString::fromUcs4(&c, 1);
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> used = run.glyphIndexes();
            const std::unordered_set<quint32> inRun(used.begin(), used.end());
            const QString name = PostScriptName(raw);
            Drawn& drawn = fonts.try_emplace(name, Drawn{raw, {}}).first->second;
            for (char32_t c : characters) {
                const QList<quint32> glyph = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
                if (glyph.size() != 1 || glyph[0] == 0 || !inRun.count(glyph[0])) continue;
                drawn.byGlyph[glyph[0]].push_back(c);
                glyphOf.try_emplace({key, c}, name, glyph[0]);
            }
        }
    }
    auto named = std::make_shared<std::map<std::string, std::unordered_map<char16_t, char32_t>>>();
    auto unmapped = std::make_shared<std::map<std::string, std::vector<char32_t>>>();
    std::map<QString, std::unordered_map<quint32, char16_t>> lowestOf;
    for (auto& [name, drawn] : fonts) {
        std::unordered_set<quint32> glyphs;
        for (const auto& [glyph, characters] : drawn.byGlyph) glyphs.insert(glyph);
        const std::unordered_map<quint32, char16_t>& lowest = lowestOf[name] = LowestCharacters(drawn.font, glyphs);
        auto& map = (*named)[name.toStdString()];
        for (const auto& [glyph, characters] : drawn.byGlyph) {
            const auto writer = lowest.find(glyph);
            if (writer == lowest.end()) continue;
            // The named character was drawn itself: it stays, as it must for
            // one glyph drawn for two characters.
            if (std::find(characters.begin(), characters.end(), char32_t(writer->second)) != characters.end()) continue;
            map.emplace(writer->second, characters.front());
        }
    }
    // The glyphs without a character of the plane, in the order drawn: the
    // first character drawn with each.
    std::map<QString, std::unordered_set<quint32>> listed;
    for (const auto& key : firstDrawn_) {
        const auto place = glyphOf.find(key);
        if (place == glyphOf.end()) continue;
        const auto& [name, glyph] = place->second;
        if (lowestOf[name].count(glyph) || !listed[name].insert(glyph).second) continue;
        (*unmapped)[name.toStdString()].push_back(key.second);
    }
    return {[named](std::string_view font, char16_t mapped) -> char32_t {
                const auto map = named->find(std::string(font));
                if (map == named->end()) return 0;
                const auto found = map->second.find(mapped);
                return found == map->second.end() ? 0 : found->second;
            },
            [unmapped](std::string_view font) {
                const auto found = unmapped->find(std::string(font));
                return found == unmapped->end() ? std::vector<char32_t>() : found->second;
            }};
}
