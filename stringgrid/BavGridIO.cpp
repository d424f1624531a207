// What each cell-object record publishes.
#include "stringgrid/BavGridIO.h"

// The grid-level record carries the column and row counts, their widths and heights, FullGrid and
// ID. Like every record in this file, it sets no default on its properties.
void TGridPropIO::Published(TPublished<TGridPropIO>& p) {
    p.Property("ColCount", &TGridPropIO::ColCount, &TGridPropIO::SetColCount);
    p.Property("RowCount", &TGridPropIO::RowCount, &TGridPropIO::SetRowCount);
    p.Property("ColWidths", &TGridPropIO::ColWidths, &TGridPropIO::SetColWidths);
    p.Property("RowHeights", &TGridPropIO::RowHeights, &TGridPropIO::SetRowHeights);
    p.Property("FullGrid", &TGridPropIO::FullGrid, &TGridPropIO::SetFullGrid);
    p.Property("ID", &TGridPropIO::ID, &TGridPropIO::SetID);
}

// Locates one cell by Col and Row and carries its Cell property and the HasProp flag.
void TGridCellIO::Published(TPublished<TGridCellIO>& p) {
    p.Property("Col", &TGridCellIO::Col, &TGridCellIO::SetCol);
    p.Property("Row", &TGridCellIO::Row, &TGridCellIO::SetRow);
    p.Property("Cell", &TGridCellIO::Cell, &TGridCellIO::SetCell);
    p.Property("HasProp", &TGridCellIO::HasProp, &TGridCellIO::SetHasProp);
}

// The properties are the grid's kind; the record is nobody's component: a
// paste holds one for every cell it reads, and each freed from the grid's
// list of components would walk that list.
TGridCellPropIO::TGridCellPropIO(TBaseGrid* grid)
    : TComponent(nullptr), properties_(std::make_unique<TCellProperties>(grid, 0, 0)) {}

// The CellProperties published here are the ones the constructor made for the grid, owned by this
// record through its unique pointer.
void TGridCellPropIO::Published(TPublished<TGridCellPropIO>& p) {
    p.Property("CellProperties", &TGridCellPropIO::CellProperties, &TGridCellPropIO::SetCellProperties);
    p.Property("HasGraphic", &TGridCellPropIO::HasGraphic, &TGridCellPropIO::SetHasGraphic);
}

// Carries a single CellGraphic property.
void TGridGraphicIO::Published(TPublished<TGridGraphicIO>& p) {
    p.Property("CellGraphic", &TGridGraphicIO::CellGraphic, &TGridGraphicIO::SetCellGraphic);
}

// Each of these wrappers publishes one object through its Get and Set under a single name. The
// picture and file-picture records both use the name "Picture".
void TGridBMPIO::Published(TPublished<TGridBMPIO>& p) { p.Property("Bitmap", &TGridBMPIO::Get, &TGridBMPIO::Set); }
void TGridIconIO::Published(TPublished<TGridIconIO>& p) { p.Property("Icon", &TGridIconIO::Get, &TGridIconIO::Set); }
void TGridPicIO::Published(TPublished<TGridPicIO>& p) { p.Property("Picture", &TGridPicIO::Get, &TGridPicIO::Set); }
void TGridFilePicIO::Published(TPublished<TGridFilePicIO>& p) {
    p.Property("Picture", &TGridFilePicIO::Get, &TGridFilePicIO::Set);
}
void TGridSLIO::Published(TPublished<TGridSLIO>& p) { p.Property("Strings", &TGridSLIO::Get, &TGridSLIO::Set); }
