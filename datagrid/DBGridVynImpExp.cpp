// The export framework (the walk over the records, footer totals, entry
// points) and the text, CSV and XLS formats.
#include "datagrid/DBGridVynImpExp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "datagrid/DBGridVynSelection.h"
#include "datagrid/DBGridVynTitleTree.h"
#include "platform/data/field.h"
#include "platform/rtl/biffstrings.h"
#include "platform/rtl/byteorder.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/replacementfilestream.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"

char ExportCsvSeparator = ';';

namespace {

// The visible columns of a grid in display order, from `first` to `last`.
void AddVisibleColumns(TCustomDBGridVyn* grid, TColumnsVynList* into, int first = 0, int last = -1) {
    TColumnsVynList* visible = grid->VisibleColumns();
    if (last < 0) last = visible->Count() - 1;
    for (int i = std::max(first, 0); i <= last && i < visible->Count(); ++i) into->Add(visible->Items(i));
}

// The field value as a number with four decimals, rounded half to even.
std::int64_t ScaledValue(TField* field) { return Currency(field->AsFloat()).Scaled(); }

bool IsIntegerType(TFieldType type) {
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc || type == ftLargeint;
}

}  // namespace

// ---- The framework --------------------------------------------------------------------------------

TDBGridVynExport::TDBGridVynExport()
    : exportedColumns_(std::make_unique<TColumnsVynList>()), cellParams_(std::make_unique<TColCellParamsVyn>()) {}

TDBGridVynExport::~TDBGridVynExport() = default;

void TDBGridVynExport::Put(const AnsiString& text) { PutBytes(text.data(), text.size()); }

void TDBGridVynExport::PutBytes(const void* bytes, std::size_t count) {
    stream_->WriteBuffer(bytes, static_cast<Integer>(count));
}

void TDBGridVynExport::SaveToFile(const AnsiString& fileName, bool allRows) {
    CheckFits(allRows);
    // A file the clerk agreed to replace goes only when the new one is whole.
    TReplacementFileStream file(fileName);
    SaveToStream(&file, allRows);
    file.Commit();
}

TDBGridVynSelectionType TDBGridVynExport::ExportKind(bool allRows) const {
    if (allRows) return gstAll;
    TDBGridVynSelection* selection = grid_->Selection();
    if (selection->Kind() == gstRectangle &&
        !(selection->Rect()->AnchorCell().IsSet() && selection->Rect()->EndCell().IsSet()))
        return gstNon;
    return selection->Kind();
}

int TDBGridVynExport::ExportedRowCount(bool allRows) const {
    int records = 0;
    switch (ExportKind(allRows)) {
        case gstNon: return 0;
        case gstRectangle: return -1;
        case gstRecordBookmarks: records = grid_->SelectedRows()->Count(); break;
        case gstColumns:
        case gstAll: records = grid_->DataLink()->DataSet()->RecordCount(); break;
    }
    return (grid_->Options().Contains(dgTitles) ? 1 : 0) + records + grid_->FooterRowCount();
}

void TDBGridVynExport::SaveToStream(TStream* stream, bool allRows) {
    const TDBGridVynSelectionType kind = ExportKind(allRows);
    if (kind == gstNon) return;
    CheckFits(allRows);
    TBufferedWriteStream buffered(stream);
    stream_ = &buffered;
    TDataSet* dataSet = grid_->DataLink()->DataSet();
    dataSet->DisableControls();
    try {
        grid_->SaveViewPosition();
        try {
            ExportRecords(kind);
        } catch (...) {
            grid_->RestoreViewPosition();
            throw;
        }
        grid_->RestoreViewPosition();
    } catch (...) {
        dataSet->EnableControls();
        stream_ = stream;
        throw;
    }
    dataSet->EnableControls();
    buffered.Flush();
    stream_ = stream;
}

void TDBGridVynExport::Prepare() {
    footerTotals_.assign(static_cast<std::size_t>(grid_->FooterRowCount() * exportedColumns_->Count()), 0);
    BeginExport();
    if (grid_->Options().Contains(dgTitles)) PutTitleRow(exportedColumns_.get());
}

void TDBGridVynExport::ExportRecords(TDBGridVynSelectionType kind) {
    TDataSet* dataSet = grid_->DataLink()->DataSet();
    TDBGridVynSelection* selection = grid_->Selection();
    exportedColumns_->Clear();
    switch (kind) {
        case gstRecordBookmarks:
            AddVisibleColumns(grid_, exportedColumns_.get());
            Prepare();
            ForEachSelectedRow(grid_, [this] {
                AccumulateFooters();
                PutDataRow(exportedColumns_.get());
            });
            break;
        case gstRectangle:
            AddRectangleColumns(grid_, exportedColumns_.get());
            Prepare();
            ForEachRectangleRecord(grid_, [this] {
                PutDataRow(exportedColumns_.get());
                AccumulateFooters();
            });
            break;
        case gstColumns:
        case gstAll:
            if (kind == gstColumns) {
                TDBGridVynSelectionCols* columns = selection->Columns();
                for (int i = 0; i < columns->Count(); ++i) exportedColumns_->Add(columns->Items(i));
            } else {
                AddVisibleColumns(grid_, exportedColumns_.get());
            }
            Prepare();
            ForEachRecord(dataSet, [this] {
                PutDataRow(exportedColumns_.get());
                AccumulateFooters();
            });
            break;
        case gstNon:
            return;
    }
    for (int row = 0; row < grid_->FooterRowCount(); ++row) PutFooterRow(exportedColumns_.get(), row);
    EndExport();
}

void TDBGridVynExport::PutDataRow(TColumnsVynList* columns) {
    TFont font;
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnVyn* column = columns->Items(i);
        // Formatting every cell's look and text is most of an export's time:
        // only what the format or an event reads is filled. The handlers get
        // a scratch copy of the column's font to change; without them the
        // column's own font serves, unchanged, to a format that reads looks.
        const bool hooked = grid_->OnGetCellParams() || column->OnGetCellParams();
        const bool readsLook = hooked || ReadsCellLook();
        TColCellParamsVyn* params = cellParams_.get();
        params->Row = -1;
        params->Col = -1;
        params->State = {};
        params->Font = hooked ? &font : readsLook ? column->Font() : nullptr;
        if (readsLook) {
            if (hooked) font.Assign(column->Font());
            params->Background = column->Color();
            params->Alignment = column->Alignment();
            params->ImageIndex = column->CellImageIndex();
            params->CheckboxState = column->CheckState();
        }
        params->Text = hooked || ReadsCellText(column) ? column->CellDisplayText() : AnsiString();
        // As the grid paints a cell: the column's handler sees the colour the
        // grid's handler chose and has the last word on it.
        TColor background = params->Background;
        if (grid_->OnGetCellParams()) grid_->OnGetCellParams()(grid_, column, &font, background, params->State);
        params->Background = background;
        column->FireGetCellParams(false, params);
        PutDataCell(column, params);
    }
}

void TDBGridVynExport::PutFooterRow(TColumnsVynList* columns, int footerRow) {
    TFont font;
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnVyn* column = columns->Items(i);
        TColumnFooterVyn* footer = column->FooterForRow(footerRow);
        font.Assign(footer->Font());
        TColor background = footer->Color();
        TAlignment alignment = footer->Alignment();
        const TFooterValueType type = footer->ValueType();
        AnsiString text = type == fvtSum || type == fvtCount ? FooterTotalText(footerRow, i)
                                                             : grid_->FooterCellText(footerRow, column);
        if (grid_->OnGetFooterParams())
            grid_->OnGetFooterParams()(grid_, column->Index(), footerRow, column, &font, background, alignment,
                                       TGridDrawState{}, text);
        PutFooterCell(i, footerRow, text, alignment, background, &font, column);
    }
}

void TDBGridVynExport::PutFooterCell(int, int, const AnsiString&, TAlignment, TColor, TFont*, TColumnVyn*) {}

std::int64_t& TDBGridVynExport::FooterTotal(int footerRow, int colIndex) {
    return footerTotals_[static_cast<std::size_t>(colIndex + footerRow * exportedColumns_->Count())];
}

TField* TDBGridVynExport::FooterField(TColumnFooterVyn* footer, TColumnVyn* column) const {
    const AnsiString& name = footer->FieldName().empty() ? column->FieldName() : footer->FieldName();
    return grid_->DataLink()->DataSet()->FindField(name);
}

void TDBGridVynExport::AccumulateFooters() {
    for (int row = 0; row < grid_->FooterRowCount(); ++row)
        for (int i = 0; i < exportedColumns_->Count(); ++i) {
            TColumnVyn* column = exportedColumns_->Items(i);
            TColumnFooterVyn* footer = column->FooterForRow(row);
            TField* field = FooterField(footer, column);
            if (!field) continue;
            if (footer->ValueType() == fvtSum && !field->IsNull())
                FooterTotal(row, i) += ScaledValue(field);
            else if (footer->ValueType() == fvtCount)
                FooterTotal(row, i) += Currency::Scale;
        }
}

AnsiString TDBGridVynExport::FooterTotalText(int footerRow, int colIndex) {
    TColumnVyn* column = exportedColumns_->Items(colIndex);
    TColumnFooterVyn* footer = column->FooterForRow(footerRow);
    const Currency total = Currency::FromScaled(FooterTotal(footerRow, colIndex));
    if (footer->ValueType() == fvtCount) return FloatToStr(total.ToDouble());
    TField* field = FooterField(footer, column);
    if (!field) return {};
    auto* numeric = dynamic_cast<TNumericField*>(field);
    const AnsiString format = numeric ? numeric->DisplayFormat() : AnsiString();
    const TFieldType type = field->DataType();
    if (IsIntegerType(type)) {
        if (!format.empty()) return FormatFloat(format, total.ToDouble());
        return IntToStr(static_cast<Int64>(std::nearbyint(total.ToDouble())));
    }
    const auto* floatField = dynamic_cast<TFloatField*>(field);
    const auto* bcdField = dynamic_cast<TBCDField*>(field);
    const bool currency = floatField ? floatField->Currency() : bcdField && bcdField->Currency();
    const TFloatFormat kind = currency ? ffCurrency : ffGeneral;
    const int digits = currency ? CurrencyDecimals : 0;
    if (type == ftFloat || type == ftCurrency) {
        if (!format.empty()) return FormatFloat(format, total.ToDouble());
        return FloatToStrF(total.ToDouble(), kind, floatField ? floatField->Precision() : 15, digits);
    }
    if (type == ftBCD || type == ftFMTBcd) {
        if (!format.empty()) return FormatCurr(format, total);
        return CurrToStrF(total, kind, digits);
    }
    return {};
}

TField* ExchangedField(TField* field) {
    if (!field || !field->Lookup()) return field;
    TDataSet* dataSet = field->DataSet();
    return dataSet && !field->KeyFields().empty() ? dataSet->FindField(field->KeyFields()) : nullptr;
}

TField* ExchangedField(TColumnVyn* column) { return ExchangedField(column->BoundField()); }

TField* WritableExchangedField(TColumnVyn* column) {
    if (!column->CanEditValue(false)) return nullptr;
    TField* field = ExchangedField(column);
    if (!field || !field->DataSet()->CanModify()) return nullptr;
    TDataSet* dataSet = field->DataSet();
    dataSet->Edit();
    return dataSet->State() == dsEdit || dataSet->State() == dsInsert ? field : nullptr;
}

void AddRectangleColumns(TCustomDBGridVyn* grid, TColumnsVynList* into) {
    TDBGridVynSelectionRect* rect = grid->Selection()->Rect();
    TColumnsVynList* visible = grid->VisibleColumns();
    const int a = visible->IndexOf(grid->Columns()->Items(rect->AnchorCell().Col));
    const int b = visible->IndexOf(grid->Columns()->Items(rect->EndCell().Col));
    AddVisibleColumns(grid, into, std::min(a, b), std::max(a, b));
}

void ForEachRectangleRecord(TCustomDBGridVyn* grid, const std::function<void()>& visit) {
    TDataSet* dataSet = grid->DataLink()->DataSet();
    const TDBCell& anchor = grid->Selection()->Rect()->AnchorCell();
    const TDBCell& end = grid->Selection()->Rect()->EndCell();
    const bool anchorFirst = dataSet->CompareBookmarks(anchor.Row, end.Row) <= 0;
    const TBookmarkStr bottom = anchorFirst ? end.Row : anchor.Row;
    dataSet->SetBookmark(anchorFirst ? anchor.Row : end.Row);
    while (!dataSet->Eof()) {
        visit();
        if (dataSet->CompareBookmarks(dataSet->Bookmark(), bottom) == 0) break;
        dataSet->Next();
    }
}

void ForEachSelectedRow(TCustomDBGridVyn* grid, const std::function<void()>& visit) {
    TDataSet* dataSet = grid->DataLink()->DataSet();
    TBookmarkListVyn* rows = grid->SelectedRows();
    for (int i = 0; i < rows->Count(); ++i) {
        dataSet->SetBookmark(rows->Items(i));
        visit();
    }
}

void ForEachRecord(TDataSet* dataSet, const std::function<void()>& visit) {
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) visit();
}

void ExportDBGridVynToStream(TDBGridVynExportClass exportClass, TCustomDBGridVyn* grid, TStream* stream,
                             bool allRows) {
    std::unique_ptr<TDBGridVynExport> exporter(exportClass->Create());
    exporter->SetGrid(grid);
    exporter->SaveToStream(stream, allRows);
}

void ExportDBGridVynToFile(TDBGridVynExportClass exportClass, TCustomDBGridVyn* grid, const AnsiString& fileName,
                           bool allRows) {
    std::unique_ptr<TDBGridVynExport> exporter(exportClass->Create());
    exporter->SetGrid(grid);
    exporter->SaveToFile(fileName, allRows);
}

// ---- Multi-level titles ---------------------------------------------------------------------------

std::unique_ptr<TTitleLevelsVyn> TTitleLevelsVyn::Build(TCustomDBGridVyn* grid, TColumnsVynList* columns) {
    if (!grid->UseMultiTitle() || !grid->TitleRoot() || columns->Count() == 0) return nullptr;
    std::vector<THeadTreeNode*> nodes;
    std::vector<int> heights;
    for (int i = 0; i < columns->Count(); ++i) {
        THeadTreeNode* leaf = grid->LeafNode(columns->Items(i)->Index());
        if (!leaf) return nullptr;
        nodes.push_back(leaf);
        heights.push_back(leaf->NodeHeight);
    }
    auto levels = std::make_unique<TTitleLevelsVyn>();
    levels->levels_.push_back(nodes);
    for (;;) {
        const int lowest = *std::min_element(heights.begin(), heights.end());
        bool moved = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            THeadTreeNode* parent = nodes[i]->ParentNode;
            if (heights[i] != lowest || !parent || parent == grid->TitleRoot()) continue;
            nodes[i] = parent;
            heights[i] += parent->NodeHeight;
            moved = true;
        }
        if (!moved) break;
        levels->levels_.push_back(nodes);
    }
    return levels;
}

THeadTreeNode* TTitleLevelsVyn::Entry(int level, int column) const {
    return levels_[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)];
}

void TTitleLevelsVyn::TitleCellSpan(int level, int column, int& colSpan, int& rowSpan) {
    auto at = [this](int l, int c) -> THeadTreeNode*& {
        return levels_[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
    };
    THeadTreeNode* node = at(level, column);
    rowSpan = 1;
    while (level - rowSpan >= 0 && at(level - rowSpan, column) == node) at(level - rowSpan++, column) = nullptr;
    colSpan = 1;
    while (column + colSpan < ColumnCount() && at(level, column + colSpan) == node) {
        for (int l = level; l > level - rowSpan; --l) at(l, column + colSpan) = nullptr;
        ++colSpan;
    }
}

// ---- Text and CSV ---------------------------------------------------------------------------------

void TDBGridVynExportAsText::SaveToStream(TStream* stream, bool allRows) {
    AtLineStart = true;
    line_.clear();
    TDBGridVynExport::SaveToStream(stream, allRows);
}

void TDBGridVynExportAsText::EndExport() { PutGatheredLine(); }

void TDBGridVynExportAsText::PutGatheredLine() {
    PutBytes(line_.data(), line_.size());
    line_.clear();
}

void TDBGridVynExportAsText::StartLine() {
    PutGatheredLine();
    if (AtLineStart)
        AtLineStart = false;
    else
        line_ += "\r\n";
}

void TDBGridVynExportAsText::StartCell() {
    if (AtCellStart)
        AtCellStart = false;
    else
        line_ += SeparatorChar();
}

void TDBGridVynExportAsText::PutTitleRow(TColumnsVynList* columns) {
    StartLine();
    AtCellStart = true;
    for (int i = 0; i < columns->Count(); ++i) {
        StartCell();
        PutCellText(columns->Items(i)->Title()->Caption());
    }
}

void TDBGridVynExportAsText::PutDataRow(TColumnsVynList* columns) {
    StartLine();
    AtCellStart = true;
    TDBGridVynExport::PutDataRow(columns);
}

void TDBGridVynExportAsText::PutDataCell(TColumnVyn*, TColCellParamsVyn* params) {
    StartCell();
    PutCellText(params->Text);
}

void TDBGridVynExportAsText::PutFooterRow(TColumnsVynList* columns, int footerRow) {
    StartLine();
    AtCellStart = true;
    TDBGridVynExport::PutFooterRow(columns, footerRow);
}

void TDBGridVynExportAsText::PutFooterCell(int, int, const AnsiString& text, TAlignment, TColor, TFont*,
                                           TColumnVyn*) {
    StartCell();
    PutCellText(text);
}

void TDBGridVynExportAsCSV::PutCellText(const AnsiString& text) {
    // The bytes of AnsiQuotedStr(text, '"') without a string of its own: no
    // byte of a multi-byte character is a quote, so each quote byte is doubled.
    line_ += '"';
    std::size_t start = 0;
    for (std::size_t quote; (quote = text.find('"', start)) != AnsiString::npos; start = quote + 1) {
        line_.append(text, start, quote + 1 - start);
        line_ += '"';
    }
    line_.append(text, start);
    line_ += '"';
}

// ---- XLS ------------------------------------------------------------------------------------------

namespace {

constexpr std::uint16_t kBof = 0x0809, kCodePage = 0x0042, kBoundSheet = 0x0085, kDimensions = 0x0200,
                        kLabel = 0x0204, kLabelSst = 0x00FD, kNumber = 0x0203, kRk = 0x027E, kBlank = 0x0201,
                        kEof = 0x000A;
// BIFF8 substreams. Readers take an older version's sheet for one of
// 16,384 rows and its labels for code-page bytes; BIFF8 numbers 65,536 rows
// and holds labels as Unicode strings, so no name falls outside what the
// file can say.
constexpr std::uint16_t kBiff8 = 0x0600, kGlobals = 0x0005, kWorksheet = 0x0010, kUtf16CodePage = 1200;
// The sheet's name as a BIFF8 short string: length, flags (8-bit
// characters), characters.
constexpr std::string_view kSheetName("\x06\x00Sheet1", 8);
// The RK record holds a 30-bit integer.
constexpr std::int64_t kRkMin = -(std::int64_t{1} << 29), kRkMax = (std::int64_t{1} << 29) - 1;
// Rows are numbered in 16 bits.
constexpr int kXlsRows = 65536;
// A label's place, XF, length and flags take 9 of a record's bytes, its
// characters the rest. A longer text goes to the shared string table.
constexpr std::size_t kLabelBytes = kBiffRecordData - 9;

// Said to the clerk as the list exports' other messages are.
void RaiseTooManyRows() { throw EWriteError("导出数据失败！XLS 工作表最多只能有 65536 行。"); }

}  // namespace

void TDBGridVynExportAsXLS::SaveToStream(TStream* stream, bool allRows) {
    Row = 0;
    Col = 0;
    records_.clear();
    sharedStrings_.clear();
    cutTexts_.Clear();
    // A rectangle's rows are known only once walked: an empty range of rows
    // leaves them to the cells.
    sheetRows_ = std::max(0, ExportedRowCount(allRows));
    TDBGridVynExport::SaveToStream(stream, allRows);
    // The file holds what a cell can; the clerk learns where it held less.
    if (!cutTexts_.Empty()) MessageDlg(cutTexts_.Message(), mtWarning, TMsgDlgButtons{mbOK});
}

void TDBGridVynExportAsXLS::CheckFits(bool allRows) const {
    if (ExportedRowCount(allRows) > kXlsRows) RaiseTooManyRows();
}

void TDBGridVynExportAsXLS::PutRecord(std::uint16_t type, std::initializer_list<std::uint16_t> words,
                                      std::string_view data) {
    const std::size_t start = records_.size();
    records_.resize(start + 4 + 2 * words.size() + data.size());
    std::uint8_t* at = records_.data() + start;
    auto add = [&at](std::uint16_t word) {
        le::Store(at, word);
        at += 2;
    };
    add(type);
    add(static_cast<std::uint16_t>(2 * words.size() + data.size()));
    for (std::uint16_t word : words) add(word);
    if (!data.empty()) std::memcpy(at, data.data(), data.size());
}

void TDBGridVynExportAsXLS::PutGatheredRecords() {
    PutBytes(records_.data(), records_.size());
    records_.clear();
}

void TDBGridVynExportAsXLS::PutCellRecord(std::uint16_t type, std::uint16_t xf, std::optional<std::uint16_t> word,
                                          std::string_view data, std::string_view moreData) {
    // A row the format cannot number would overwrite the sheet's first rows.
    if (Row >= kXlsRows) RaiseTooManyRows();
    // Every cell of the sheet passes here: its head is put together on the
    // stack and added with its data, where growing the records zeroed and
    // filling them after cost more than the cell's text.
    std::uint8_t head[12 + 8];
    std::uint8_t* at = head;
    auto add = [&at](std::uint16_t value) {
        le::Store(at, value);
        at += 2;
    };
    add(type);
    add(static_cast<std::uint16_t>((word ? 8 : 6) + data.size() + moreData.size()));
    add(static_cast<std::uint16_t>(Row));
    add(static_cast<std::uint16_t>(Col));
    add(xf);
    if (word) add(*word);
    // A number's or a flag's few bytes go in with the head.
    if (data.size() <= 8) {
        if (!data.empty()) std::memcpy(at, data.data(), data.size());
        at += data.size();
        data = {};
    }
    // Room for the whole record is made at once, doubling as one append of
    // it would: the sheet's memory grows by the same steps, to the same
    // peak, as when each record went in as one copy.
    const std::size_t size = static_cast<std::size_t>(at - head) + data.size() + moreData.size();
    if (records_.capacity() - records_.size() < size)
        records_.reserve(records_.size() + std::max(records_.size(), size));
    records_.insert(records_.end(), head, at);
    for (std::string_view part : {data, moreData}) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(part.data());
        if (!part.empty()) records_.insert(records_.end(), bytes, bytes + part.size());
    }
    if (Col + 1 == ExportedColumns()->Count()) {
        ++Row;
        Col = 0;
    } else {
        ++Col;
    }
}

void TDBGridVynExportAsXLS::PutBof(std::uint16_t substream) {
    // Build and year of the first BIFF8 writers; no history flags; lowest
    // version BIFF8.
    PutRecord(kBof, {kBiff8, substream, 0x0DBB, 0x07CC, 0, 0, 0x0006, 0});
}

void TDBGridVynExportAsXLS::BeginExport() {
    columnCells_.clear();
    for (int i = 0; i < ExportedColumns()->Count(); ++i) columnCells_.push_back(ColumnCellsOf(ExportedColumns()->Items(i)));
    PutBof(kWorksheet);
    // The sheet's used rectangle: rows and columns from 0, their ends past
    // the last. LibreOffice drops a cell record that follows the sheet's BOF
    // directly.
    const auto columns = static_cast<std::uint16_t>(ExportedColumns()->Count());
    const auto rows = static_cast<std::uint32_t>(sheetRows_);
    PutRecord(kDimensions, {0, 0, static_cast<std::uint16_t>(rows), static_cast<std::uint16_t>(rows >> 16), 0, columns, 0});
}

void TDBGridVynExportAsXLS::EndExport() {
    PutRecord(kEof, {});
    // The globals come first and hold the texts the sheet's cells share, so
    // the sheet is gathered whole before.
    std::vector<std::uint8_t> sheet;
    sheet.swap(records_);
    PutBof(kGlobals);
    PutRecord(kCodePage, {kUtf16CodePage});
    std::size_t next = 0;
    WriteBiffStringTable(
        sharedStrings_.size(), [&](WideString& text) { text = std::move(sharedStrings_[next++]); },
        [&](std::string_view record) { records_.insert(records_.end(), record.begin(), record.end()); });
    // The sheet's BOF follows this record and the globals' EOF.
    const auto sheetAt = static_cast<std::uint32_t>(records_.size() + 4 + 6 + kSheetName.size() + 4);
    PutRecord(kBoundSheet, {static_cast<std::uint16_t>(sheetAt), static_cast<std::uint16_t>(sheetAt >> 16), 0x0000},
              kSheetName);
    PutRecord(kEof, {});
    PutGatheredRecords();
    PutBytes(sheet.data(), sheet.size());
}

void TDBGridVynExportAsXLS::PutLabel(const AnsiString& text) {
    // Most texts of a list are ASCII (numbers, codes, dates, names of
    // machines): their bytes are the cell's narrow characters as they stand.
    const bool ascii = text.size() <= kLabelBytes &&
                       std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return PutCellRecord(kLabel, 0, static_cast<std::uint16_t>(text.size()), std::string_view("", 1), text);
    WideString wide = AnsiToWide(text);
    cutTexts_.Cut(wide, "", Row + 1);
    const bool narrow = std::all_of(wide.begin(), wide.end(), [](char16_t c) { return c < 0x100; });
    const std::size_t width = narrow ? 1 : 2;
    if (wide.size() * width > kLabelBytes) {
        const auto index = static_cast<std::uint32_t>(sharedStrings_.size());
        sharedStrings_.push_back(std::move(wide));
        return PutCellRecord(kLabelSst, 0, std::nullopt, std::string_view(reinterpret_cast<const char*>(&index), 4));
    }
    labelData_.assign(1, narrow ? '\0' : '\1');
    for (char16_t c : wide) {
        if (narrow) labelData_ += static_cast<char>(c);
        else le::Put16(labelData_, c);
    }
    PutCellRecord(kLabel, 0, static_cast<std::uint16_t>(wide.size()), labelData_);
}

void TDBGridVynExportAsXLS::PutNumber(double value) {
    PutCellRecord(kNumber, 0, std::nullopt, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}

void TDBGridVynExportAsXLS::PutBlank() { PutCellRecord(kBlank, 0x17, std::nullopt); }

void TDBGridVynExportAsXLS::PutInteger(std::int64_t value) {
    if (value < kRkMin || value > kRkMax) return PutNumber(static_cast<double>(value));
    const auto rk = static_cast<std::uint32_t>(static_cast<std::int32_t>(value * 4 + 2));
    PutCellRecord(kRk, 0, std::nullopt, std::string_view(reinterpret_cast<const char*>(&rk), sizeof rk));
}

void TDBGridVynExportAsXLS::PutTitleRow(TColumnsVynList* columns) {
    for (int i = 0; i < columns->Count(); ++i) PutLabel(columns->Items(i)->Title()->Caption());
}

const TDBGridVynExportAsXLS::ColumnCells& TDBGridVynExportAsXLS::CellsOf(TColumnVyn* column) const {
    // Col is the place of the cell being written, its column's position.
    if (static_cast<std::size_t>(Col) < columnCells_.size()) return columnCells_[Col];
    otherCells_ = ColumnCellsOf(column);
    return otherCells_;
}

TDBGridVynExportAsXLS::ColumnCells TDBGridVynExportAsXLS::ColumnCellsOf(TColumnVyn* column) {
    TField* field = column->BoundField();
    if (!field) return {CellRecord::Blank, false};
    if (column->ValueKind() == cvkKeyList) return {CellRecord::Label, false};
    switch (field->DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
            return {CellRecord::Integer, true};
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd:
            return {CellRecord::Number, true};
        default:
            break;
    }
    // A column of no images, lookup or keys shows its field's text in its
    // display format (a check box column too, where it is text): what
    // the column would work out again for every cell is known here. A memo
    // may show its text whole, a blob or a field's own handler a text for
    // a null: those ask the column.
    const TColumnValueKindVyn kind = column->ValueKind();
    const bool fieldText = kind != cvkImageList && kind != cvkLookup && column->KeyList()->Count() == 0 &&
                           field->DataType() != ftMemo && !dynamic_cast<TBlobField*>(field) && !field->OnGetText();
    return {CellRecord::Label, true, fieldText, fieldText ? column->DisplayFormat() : AnsiString()};
}

bool TDBGridVynExportAsXLS::ReadsCellText(TColumnVyn* column) const {
    unhookedColumn_ = column;
    unhookedCells_ = &CellsOf(column);
    return unhookedCells_->record == CellRecord::Label && !unhookedCells_->fieldText;
}

void TDBGridVynExportAsXLS::PutDataCell(TColumnVyn* column, TColCellParamsVyn* params) {
    const bool unhooked = unhookedColumn_ == column;
    unhookedColumn_ = nullptr;
    const ColumnCells& cells = unhooked ? *unhookedCells_ : CellsOf(column);
    TField* field = column->BoundField();
    // The value is read once; a null reads as 0 or an empty text, so only
    // those are asked whether they are null.
    auto isNull = [&] { return cells.blankWhenNull && field->IsNull(); };
    switch (cells.record) {
        case CellRecord::Blank:
            return PutBlank();
        case CellRecord::Integer: {
            const Integer value = field->AsInteger();
            return value == 0 && isNull() ? PutBlank() : PutInteger(value);
        }
        case CellRecord::Number: {
            const double value = field->AsFloat();
            return value == 0 && isNull() ? PutBlank() : PutNumber(value);
        }
        case CellRecord::Label:
            if (unhooked && cells.fieldText) {
                const AnsiString text = FormatFieldValue(field, cells.format);
                return text.empty() && isNull() ? PutBlank() : PutLabel(text);
            }
            // A handler may have given a null's cell a text: the value decides.
            return isNull() ? PutBlank() : PutLabel(params->Text);
    }
}

void TDBGridVynExportAsXLS::PutFooterCell(int colIndex, int footerRow, const AnsiString& text, TAlignment, TColor,
                                          TFont*, TColumnVyn* column) {
    const TFooterValueType type = column->FooterForRow(footerRow)->ValueType();
    if (type == fvtSum || type == fvtCount)
        PutNumber(Currency::FromScaled(FooterTotal(footerRow, colIndex)).ToDouble());
    else
        PutLabel(text);
}
