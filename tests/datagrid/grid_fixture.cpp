/*
 * Starts the data grid library once around the whole test program and gives each test a fresh
 * phones dataset with a data source pointing at it. Grids made by a test are owned by the fixture
 * and released in TearDown, grids first, then forms, then the source and the dataset. The
 * screenshot helpers capture windows into bitmaps, join them, and write the result as a PNG.
 */
#include "tests/datagrid/grid_fixture.h"

#include <algorithm>
#include <fstream>

#include "platform/gdi/imagecodecs.h"
#include "platform/rtl/format.h"
#include "support/temp_dir.h"

namespace {

// SetUp runs once before the first test and TearDown once after the last, so every test shares one
// started library.
class DataGridEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitializeDataGridLibrary(); }
    void TearDown() override { FinalizeDataGridLibrary(); }
};

// Registering at static initialisation puts the environment in place before any test runs; gtest
// takes ownership of the pointer.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new DataGridEnvironment);

}  // namespace

std::unique_ptr<TMemoryDataSet> GridTest::NewPhones() {
    auto phones = std::make_unique<TMemoryDataSet>(nullptr);
    phones->AddColumn("编号", ftString, 10);
    phones->AddColumn("价格", ftFloat);
    phones->AddColumn("已返厂", ftBoolean);
    return phones;
}

void GridTest::SetUp() {
    phones_ = NewPhones();
    source_ = std::make_unique<TDataSource>(nullptr);
    source_->SetDataSet(phones_.get());
}

// The source goes before the dataset it points at, so no data source is left referring to a freed
// dataset.
void GridTest::TearDown() {
    grids_.clear();
    forms_.clear();
    source_.reset();
    phones_.reset();
}

void GridTest::FillPhones(int count) {
    // "%.10d" pads to ten digits, matching the column width: row 3 is "0000000003", price 300.0,
    // flag false; even rows get true.
    for (int i = 1; i <= count; ++i) phones_->AddRow({Format("%.10d", {i}), 100.0 * i, i % 2 == 0});
}

TProbeGrid* GridTest::NewGrid() {
    grids_.emplace_back(TProbeGrid::Create(nullptr));
    return grids_.back().get();
}

TProbeGrid* GridTest::NewShownGrid(int width, int height, const std::function<void(TProbeGrid*)>& prepare) {
    forms_.emplace_back(TForm::Create(nullptr));
    TForm* form = forms_.back().get();
    // Owned by the form, not put in grids_.
    TProbeGrid* grid = TProbeGrid::Create(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, width, height);
    if (prepare) prepare(grid);
    form->Show();
    Application->ProcessMessages();
    return grid;
}

namespace {

// Copies the captured pixels of `control` to (x, y) of `canvas`.
void PasteCapture(TCanvas* canvas, TWinControl* control, int x, int y) {
    const HBITMAP shot = CaptureWindow(control->Handle());
    // With no capture nothing is drawn and the white fill shows there.
    if (!shot) return;
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, shot);
    BitBlt(canvas->Handle(), x, y, control->Width(), control->Height(), dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
}

}  // namespace

std::unique_ptr<TBitmap> PictureWithDropDown(TWinControl* window, TWinControl* dropDown) {
    RECT outer{}, popup{};
    GetWindowRect(window->Handle(), &outer);
    GetWindowRect(dropDown->Handle(), &popup);
    // The bounding box of both windows: window (100,100,500,320) and popup (150,300,350,450) give
    // a 400 by 350 picture, with the window at (0,0) and the popup at (50,200).
    const int left = std::min(outer.left, popup.left), top = std::min(outer.top, popup.top);
    const int right = std::max(outer.right, popup.right), bottom = std::max(outer.bottom, popup.bottom);
    auto picture = std::make_unique<TBitmap>();
    picture->SetWidth(right - left);
    picture->SetHeight(bottom - top);
    picture->Canvas()->Brush()->SetColor(clWhite);
    picture->Canvas()->FillRect(TRect{0, 0, right - left, bottom - top});
    PasteCapture(picture->Canvas(), window, outer.left - left, outer.top - top);
    PasteCapture(picture->Canvas(), dropDown, popup.left - left, popup.top - top);
    return picture;
}

bool SaveStackedPictures(const std::vector<TBitmap*>& pictures, const std::string& name) {
    int width = 0, height = 0;
    for (TBitmap* picture : pictures) {
        width = std::max(width, picture->Width());
        // Each picture adds an 8-pixel gap below it, the last one included.
        height += picture->Height() + 8;
    }
    TBitmap sheet;
    sheet.SetWidth(width);
    sheet.SetHeight(height);
    sheet.Canvas()->Brush()->SetColor(clWhite);
    sheet.Canvas()->FillRect(TRect{0, 0, width, height});
    int y = 0;
    for (TBitmap* picture : pictures) {
        sheet.Canvas()->Draw(0, y, picture);
        y += picture->Height() + 8;
    }
    const std::string png = EncodePng(sheet.Handle());
    // If encoding gives nothing, no file is written.
    if (png.empty()) return false;
    std::ofstream(ScreenshotDir() + name, std::ios::binary) << png;
    return true;
}

