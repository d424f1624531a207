// Workbook files imported into the grid through the platform's own
// workbook server: written by the report's BIFF8 writer, saved by
// LibreOffice, and dropped on the grid from another program.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/oledragdrop.h"
#include "report/ui/qm_buzwriters.h"
#include "stringgrid/BavOptions.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace {

AnsiString Ansi(const char8_t* text) { return Utf8ToAnsi(Utf8(text)); }

// The rows of the LibreOffice workbook, as the CSV it was made from.
const char8_t kRepairCsv[] = u8"客户,机型,金额\n张三,华为 Mate 60,1299.5\n李四,\"小米 14, 白色\",-42\n王五,维修单号,2026\n";

class WorkbookFileImport : public StringGridTest {
protected:
    // A workbook LibreOffice saves from the CSV (once for all the tests, in
    // a folder and profile of their own); each test needing it fails when
    // LibreOffice is missing.
    static void SetUpTestSuite() {
        if (!LibreOfficeInstalled()) return;
        suiteDir = std::make_unique<TempDir>();
        const std::string& at = suiteDir->path();
        std::ofstream(suiteDir->file("repair.csv"), std::ios::binary) << Utf8(kRepairCsv);
        LibreOfficeConvert(at, {"repair.csv"}, "--infilter=CSV:44,34,76,1 --convert-to xls");
        libreOfficeBook = suiteDir->file("repair.xls");
    }
    static void TearDownTestSuite() { suiteDir.reset(); }
    void ExpectRepairRows() {
        const std::vector<std::vector<const char8_t*>> rows = {{u8"客户", u8"机型", u8"金额"},
                                                               {u8"张三", u8"华为 Mate 60", u8"1299.5"},
                                                               {u8"李四", u8"小米 14, 白色", u8"-42"},
                                                               {u8"王五", u8"维修单号", u8"2026"}};
        ASSERT_EQ(grid->ColCount(), 3);
        ASSERT_EQ(grid->RowCount(), 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c, r), Ansi(rows[r][c])) << c << "," << r;
    }
    TempDir dir;
    static inline std::unique_ptr<TempDir> suiteDir;
    static inline std::string libreOfficeBook;
};

// Enough long texts that the writer's shared strings run over several
// CONTINUE records, cut inside the characters.
TEST_F(WorkbookFileImport, FromTheReportWriter) {
    TbuzXLSWorkbook book;
    book.AddSheet()->SetName(Ansi(u8"封面"));
    TbuzXLSWorksheet* sheet = book.AddSheet();
    sheet->SetName(Ansi(u8"维修记录"));
    const int rows = 400;
    for (int r = 0; r < rows; ++r) {
        sheet->GetRange(1, r + 1, 1, r + 1)->SetValue(Ansi(u8"华为 Mate 60 屏幕更换，单号 ") + IntToStr(r));
        sheet->GetRange(2, r + 1, 2, r + 1)->SetValue(r * 1.25 - 3);
    }
    const std::string file = dir.file("records.xls");
    TbuzExcelWriter().Save(&book, file);

    grid->ImportExcelSheet(file, Ansi(u8"维修记录"));
    ASSERT_EQ(grid->ColCount(), 2);
    ASSERT_EQ(grid->RowCount(), rows);
    for (int r = 0; r < rows; ++r) {
        ASSERT_EQ(grid->Cells(0, r), Ansi(u8"华为 Mate 60 屏幕更换，单号 ") + IntToStr(r)) << r;
        ASSERT_EQ(grid->Cells(1, r), FloatToStr(r * 1.25 - 3)) << r;
    }
}

TEST_F(WorkbookFileImport, FromLibreOffice) {
    ASSERT_TRUE(LibreOfficeInstalled());
    grid->ImportExcelFile(libreOfficeBook);
    ExpectRepairRows();
}

TEST_F(WorkbookFileImport, DroppedFromAnotherProgram) {
    ASSERT_TRUE(LibreOfficeInstalled());
    grid->SetBounds(0, 0, 400, 300);
    grid->DragDropSettings()->SetOleDropTarget(true);
    form->Show();
    ProcessMessages();
    RECT r;
    GetWindowRect(grid->Handle(), &r);
    EXPECT_EQ(DropFromOtherProgram({r.left + 100, r.top + 60}, {{"text/uri-list", "file://" + libreOfficeBook + "\r\n"}}),
              DROPEFFECT_COPY);
    ExpectRepairRows();
}

}  // namespace
