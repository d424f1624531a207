// The cell-object clipboard format: a copied range as a run of records
// (range, then per cell its text, properties, graphic and the graphic's
// object), each a component in the streaming's resource form so that every
// read is bounded by its record. A paste reads and checks every record
// before the grid changes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "stringgrid/BavDataRows.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavGridIO.h"

namespace {

AnsiString JoinSizes(int first, int last, const std::function<int(int)>& size) {
    AnsiString text;
    for (int i = first; i <= last; ++i) text += (i > first ? "," : "") + IntToStr(size(i));
    return text;
}

// The sizes of a comma list, exactly `count` of them, or EReadError.
std::vector<int> SplitSizes(const AnsiString& text, int count) {
    std::vector<int> sizes;
    std::size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        const std::size_t comma = text.find(',', pos);
        int value = 0;
        if (!TryStrToInt(text.substr(pos, comma == AnsiString::npos ? AnsiString::npos : comma - pos), value) ||
            value < 0)
            throw EReadError("Invalid stream format");
        sizes.push_back(value);
        if (comma == AnsiString::npos) break;
        pos = comma + 1;
    }
    if (int(sizes.size()) != count) throw EReadError("Invalid stream format");
    return sizes;
}

// Whether the graphic's object travels with it: only an object the graphic
// owns (an image index list always is).
bool CarriesObject(const TCellGraphic& graphic) {
    switch (graphic.CellType()) {
    case ctBitmap:
    case ctBitButton:
    case ctIcon:
    case ctRadio:
    case ctPicture:
    case ctFilePicture:
        return graphic.CellCreated();
    default:
        return true;
    }
}

bool IsGroupFrameGraphic(TCellType type) { return type == ctNode || type == ctSummary; }

template <typename Record>
std::unique_ptr<Record> ReadRecord(TStream* stream, std::unique_ptr<Record> record) {
    stream->ReadComponentRes(record.get());
    return record;
}

// One cell as read, before it goes into the grid.
struct TCellRecord {
    std::unique_ptr<TGridCellIO> cell;
    std::unique_ptr<TGridCellPropIO> properties;
    std::unique_ptr<TGridGraphicIO> graphic;
    std::unique_ptr<TComponent> object;
};

}  // namespace

void TBavStringGrid::WriteCellsToStream(const TGridRect& range, TStream* stream) {
    TGridPropIO header(nullptr);
    header.SetColCount(range.Right - range.Left + 1);
    header.SetRowCount(range.Bottom - range.Top + 1);
    header.SetColWidths(JoinSizes(range.Left, range.Right, [this](int i) { return ColWidths(i); }));
    header.SetRowHeights(JoinSizes(range.Top, range.Bottom, [this](int i) { return RowHeights(i); }));
    header.SetFullGrid(range.Left == FirstSaveCol() && range.Top == FirstSaveRow() && range.Right == LastSaveCol() &&
                       range.Bottom == LastSaveRow());
    header.SetID(HandleAllocated() ? Integer(Handle()) : 0);
    stream->WriteComponentRes(header.ClassName(), &header);

    ProgressHook(0, 0);
    int lastProgress = -1;
    for (int row = range.Top; row <= range.Bottom; ++row) {
        ProgressHook(1, row);
        if (onFileProgress_) {
            const int progress = int(std::lround(double(row - range.Top) / std::max(1, range.Bottom - range.Top) * 100));
            if (progress != lastProgress) onFileProgress_(this, progress);
            lastProgress = progress;
        }
        // A group's header and summary rows go as their texts: their look,
        // merged area and node are the grouping's, which would make a
        // header of the data row the block lands on.
        const bool frame = HasNodes() && IsGroupFrameRow(row);
        for (int col = range.Left; col <= range.Right; ++col) {
            const AnsiString text = GetDisplayText(col, row);
            TCellProperties* properties = !frame && HasCellProperties(col, row) ? GetCellProperties(col, row) : nullptr;
            // The top-left cell always goes first, empty or not: the reader
            // takes the first cell as the block's origin.
            if (text.empty() && !properties && (col != range.Left || row != range.Top)) continue;
            TGridCellIO cell(nullptr);
            cell.SetCol(col);
            cell.SetRow(row);
            cell.SetCell(text);
            cell.SetHasProp(properties != nullptr);
            stream->WriteComponentRes(cell.ClassName(), &cell);
            if (!properties) continue;
            TCellGraphic* graphic = properties->GraphicObject();
            TGridCellPropIO propIO(this);
            propIO.CellProperties()->Assign(properties);
            propIO.SetHasGraphic(graphic && graphic->CellType() != ctEmpty && CarriesObject(*graphic));
            stream->WriteComponentRes(propIO.ClassName(), &propIO);
            if (!propIO.HasGraphic()) continue;
            TGridGraphicIO graphicIO(nullptr);
            graphicIO.CellGraphic()->Assign(graphic);
            stream->WriteComponentRes(graphicIO.ClassName(), &graphicIO);
            auto write = [&]<typename IO>(IO& io) { stream->WriteComponentRes(io.ClassName(), &io); };
            switch (graphic->CellType()) {
            case ctBitmap:
            case ctBitButton: {
                TGridBMPIO io(nullptr);
                io.Set(static_cast<TBitmap*>(graphic->CellContent()));
                write(io);
                break;
            }
            case ctIcon: {
                TGridIconIO io(nullptr);
                io.Set(static_cast<TIcon*>(graphic->CellExtra()));
                write(io);
                break;
            }
            case ctRadio: {
                TGridSLIO io(nullptr);
                io.Get()->Assign(static_cast<TStrings*>(graphic->CellContent()));
                write(io);
                break;
            }
            case ctImages: {
                TGridSLIO io(nullptr);
                io.Get()->SetCommaText(static_cast<TIntList*>(graphic->CellContent())->GetCommaText());
                write(io);
                break;
            }
            case ctPicture: {
                TGridPicIO io(nullptr);
                io.Set(static_cast<TPicture*>(graphic->CellContent()));
                write(io);
                break;
            }
            case ctFilePicture: {
                TGridFilePicIO io(nullptr);
                auto* source = static_cast<TFilePicture*>(graphic->CellContent());
                io.Get()->SetFilename(source->Filename());
                write(io);
                break;
            }
            default:
                break;
            }
        }
    }
    ProgressHook(2, 0);
}

void TBavStringGrid::ReadCellsFromStream(TGridCoord target, TStream* stream) {
    auto header = ReadRecord(stream, std::make_unique<TGridPropIO>(nullptr));
    if (header->ColCount() < 1 || header->RowCount() < 1) throw EReadError("Invalid stream format");
    const std::vector<int> widths = SplitSizes(header->ColWidths(), header->ColCount());
    const std::vector<int> heights = SplitSizes(header->RowHeights(), header->RowCount());

    std::vector<TCellRecord> records;
    while (stream->Position() < stream->Size() - 1) {
        TCellRecord record;
        record.cell = ReadRecord(stream, std::make_unique<TGridCellIO>(nullptr));
        if (record.cell->HasProp()) {
            record.properties = ReadRecord(stream, std::make_unique<TGridCellPropIO>(this));
            if (record.properties->HasGraphic()) {
                record.graphic = ReadRecord(stream, std::make_unique<TGridGraphicIO>(nullptr));
                switch (record.graphic->CellGraphic()->CellType()) {
                case ctBitmap:
                case ctBitButton:
                    record.object = ReadRecord(stream, std::make_unique<TGridBMPIO>(nullptr));
                    break;
                case ctIcon:
                    record.object = ReadRecord(stream, std::make_unique<TGridIconIO>(nullptr));
                    break;
                case ctRadio:
                case ctImages:
                    record.object = ReadRecord(stream, std::make_unique<TGridSLIO>(nullptr));
                    break;
                case ctPicture:
                    record.object = ReadRecord(stream, std::make_unique<TGridPicIO>(nullptr));
                    break;
                case ctFilePicture:
                    record.object = ReadRecord(stream, std::make_unique<TGridFilePicIO>(nullptr));
                    break;
                default:
                    break;
                }
            }
        }
        records.push_back(std::move(record));
    }

    // A whole grid replaces the grid only where it lands at the grid's
    // origin; pasted anywhere else it is a block like any other, which
    // changes the cells it lands on and nothing more.
    const bool replacesGrid = header->FullGrid() && target.X == 0 && target.Y == 0;
    if (replacesGrid) {
        PrepareLoad();
        Clear();
        SetRowCount(header->RowCount());
        SetColCount(header->ColCount());
        for (int i = 0; i < header->ColCount(); ++i) SetColWidths(i, widths[std::size_t(i)]);
        for (int i = 0; i < header->RowCount(); ++i) SetRowHeights(i, heights[std::size_t(i)]);
    }
    TGridCoord origin{0, 0};
    if (!replacesGrid && !records.empty()) origin = {records[0].cell->Col(), records[0].cell->Row()};
    const int right = int(std::min<Int64>(ColCount() - 1, Int64(target.X) + header->ColCount() - 1));
    // The rows of the block land on the data rows from the target on: a
    // group's header and summary rows are passed over, as by a pasted text.
    const std::vector<int> landing = DataRowsFrom(*this, target.Y, header->RowCount());
    // For each landing row, the last of its run of adjacent rows: an area
    // of the block is merged again only as far as the run reaches.
    std::vector<std::size_t> runEnd(landing.size());
    for (std::size_t k = landing.size(); k-- > 0;)
        runEnd[k] = k + 1 < landing.size() && landing[k + 1] == landing[k] + 1 ? runEnd[k + 1] : k;
    // The block replaces what lies where it lands: the areas there are
    // split and the cells emptied first. A landing row stays where it
    // stood among the nodes: it keeps its own level, whatever level the
    // block's rows had where they were copied.
    std::vector<int> levels;
    for (const int row : landing) levels.push_back(RowLevel(TDisplayRow(row)));
    if (!replacesGrid && !records.empty() && target.X >= 0 && target.Y >= 0 && target.X <= right)
        for (std::size_t k = 0; k < landing.size(); k = runEnd[k] + 1)
            ClearRect(target.X, landing[k], right, landing[runEnd[k]]);
    std::vector<TGridRect> areas;
    for (TCellRecord& record : records) {
        const Int64 col = Int64(target.X) + record.cell->Col() - origin.X;
        const Int64 offset = Int64(record.cell->Row()) - origin.Y;
        if (col < 0 || offset < 0 || col >= ColCount() || offset >= Int64(landing.size())) continue;
        const std::size_t k = std::size_t(offset);
        const int c = int(col), r = landing[k];
        if (r < 0) continue;
        SetCellText(c, r, record.cell->Cell());
        if (!record.properties) continue;
        TCellProperties* properties = GetCellProperties(c, r);
        properties->Assign(record.properties->CellProperties());
        properties->SetOwnerCol(c);
        properties->SetOwnerRow(r);
        // The block's areas are merged again where they land, as far as the
        // block and the grid reach; a cell of an area cut by the copy stands
        // alone.
        if (properties->IsBaseCell() && (properties->CellSpanX() > 0 || properties->CellSpanY() > 0)) {
            const std::size_t last = std::min(runEnd[k], k + std::size_t(std::max(0, properties->CellSpanY())));
            areas.push_back({c, r, std::min(right, c + properties->CellSpanX()), landing[last]});
        }
        properties->SetIsBaseCell(true);
        properties->SetCellSpanX(-1);
        properties->SetCellSpanY(-1);
        // A group's header or summary row copied with the block lands as
        // data: its node or summary mark belongs to the grouping, not to
        // the cell, and would make a header or summary of a data row.
        if (!record.graphic || IsGroupFrameGraphic(record.graphic->CellGraphic()->CellType())) continue;
        TCellGraphic* graphic = CreateCellGraphic(c, r);
        graphic->Assign(record.graphic->CellGraphic());
        switch (graphic->CellType()) {
        case ctBitmap:
        case ctBitButton:
            graphic->SetCellContent(static_cast<TGridBMPIO*>(record.object.get())->Release());
            break;
        case ctIcon:
            graphic->SetCellExtra(static_cast<TGridIconIO*>(record.object.get())->Release());
            break;
        case ctRadio:
            graphic->SetCellContent(static_cast<TGridSLIO*>(record.object.get())->Release());
            break;
        case ctImages: {
            auto* list = new TIntList(c, r);
            list->SetCommaText(static_cast<TGridSLIO*>(record.object.get())->Get()->CommaText());
            graphic->SetCellContent(list);
            break;
        }
        case ctPicture:
            graphic->SetCellContent(static_cast<TGridPicIO*>(record.object.get())->Release());
            break;
        case ctFilePicture:
            graphic->SetCellContent(static_cast<TGridFilePicIO*>(record.object.get())->Release());
            break;
        default:
            break;
        }
    }
    for (std::size_t k = 0; k < landing.size(); ++k)
        if (levels[k] > 0 || HasCellProperties(0, landing[k])) GetCellProperties(0, landing[k])->SetNodeLevel(levels[k]);
    MergeAreas(areas);
    Invalidate();
}

int TBavStringGrid::PasteCellsFormat(TGridCoord target, TStream* stream) {
    ReadCellsFromStream(target, stream);
    stream->SetPosition(0);
    TGridPropIO header(nullptr);
    stream->ReadComponentRes(&header);
    const bool fromHere = HandleAllocated() && header.ID() == Integer(Handle());
    // The last row the block reaches: rows past the grid's end count on
    // from its last landing row.
    const std::vector<int> landing = DataRowsFrom(*this, target.Y, header.RowCount());
    const int bottom = (landing.empty() ? target.Y - 1 : landing.back()) + header.RowCount() - int(landing.size());
    PasteHook(fromHere ? copyOrigin_ : TGridCoord{-1, -1},
              TGridRect{target.X, target.Y, target.X + header.ColCount() - 1, bottom}, copied_);
    return header.ColCount() * header.RowCount();
}
