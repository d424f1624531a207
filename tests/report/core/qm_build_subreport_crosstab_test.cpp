// A cross-tab inside a sub-report of each record: its rows run onto more
// pages down and its columns onto more pages across, and the next record
// still starts below the last row of the one before, never over it.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "build_fixtures.h"
#include "report/core/qm_structureviews.h"
#include "support/command_output.h"
#include "support/temp_dir.h"
#include "tests/platform/print/pdf_tools.h"

namespace {

struct Placed {
    AnsiString text;
    Integer left, top, right, bottom;
};

// Every prepared page's objects with their rectangles.
std::vector<std::vector<Placed>> PlacedObjects(TQmReport* report) {
    std::vector<std::vector<Placed>> pages;
    for (int i = 0; i < report->EndPages()->GetCount(); ++i) {
        TQmEndPage* prepared = report->EndPages()->GetPage(i);
        prepared->CreateObjects(report, false);
        std::vector<Placed> objects;
        for (const TQmView* view : prepared->Page()->GetObjects()) {
            AnsiString text = view->Memo->Text();
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            objects.push_back({text, view->Left, view->Top, view->Left + view->Width, view->Top + view->Height});
        }
        prepared->FreeObjects();
        pages.push_back(std::move(objects));
    }
    return pages;
}

// The words of every page of a PDF file with their boxes, as poppler's
// pdftotext reads them (points).
std::vector<std::vector<Placed>> PdfWords(const std::string& file) {
    const std::string html = CommandOutput("pdftotext -bbox '" + file + "' -");
    std::vector<std::vector<Placed>> pages;
    const std::regex tag(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (!m[1].matched) {
            pages.emplace_back();
            continue;
        }
        // Hundredths of a point, a quarter point in from each side: letters
        // of neighbouring lines may touch.
        const auto at = [&](int i, int inward) { return Integer(std::stod(m[i].str()) * 100) + inward * 25; };
        if (!pages.empty()) pages.back().push_back({AnsiString(m[5].str()), at(1, 1), at(2, 1), at(3, -1), at(4, -1)});
    }
    return pages;
}

bool Overlap(const Placed& a, const Placed& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every pair of a page's objects that cover each other.
void ExpectNoOverlap(const std::vector<std::vector<Placed>>& pages, const char* what) {
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (std::size_t i = 0; i < pages[p].size(); ++i)
            for (std::size_t j = i + 1; j < pages[p].size(); ++j)
                EXPECT_FALSE(Overlap(pages[p][i], pages[p][j]))
                    << what << " page " << p + 1 << ": \"" << pages[p][i].text << "\" and \"" << pages[p][j].text
                    << "\"";
}

class SubReportCrossTab : public testing::Test, public BuildFixture {
protected:
    // Each record: its caption, then a sub-report of `rows` rows of 10 mm,
    // each row its caption column and `columns` columns of 40 mm. Every
    // text starts with the record's number; no two objects of the template
    // overlap.
    void LayOut(int records, int rows, int columns) {
        AddBand<TQmBandMasterData>(0, 10)->SetDataSetName("Records");
        AddText(0, "record [Records.\"N\"]", 0, 5);
        auto* sub = TQmSubReportView::Create();
        sub->SetParentPage(page);
        sub->SubReportType = qmstChild;
        sub->SubPage = 1;
        sub->Top = Mm(5);
        sub->Width = Mm(180);
        sub->Height = Mm(5);

        TQmReportPage* inner = report->Pages()->AddReportPage();
        const auto onInner = [inner](TQmCustomBandView* band) {
            band->SetParentPage(inner);
            return band;
        };
        onInner(AddBand<TQmBandMasterData>(0, 10))->SetDataSetName("Rows");
        auto* header = onInner(AddBand<TQmBandCrossHeader>(0, 20));
        header->Width = Mm(30);
        header->SetFlag(QmBandFlag::ReprintOnNewPage, true);
        auto* data = onInner(AddBand<TQmBandCrossData>(0, 20));
        data->Left = Mm(30);
        data->Width = Mm(40);
        data->SetDataSetName("Cols");
        AddText(0, "[Records.\"N\"] r[Rows.\"N\"]", 0, 10, inner)->Width = Mm(30);
        AddText(0, "[Records.\"N\"] r[Rows.\"N\"] c[Cols.\"N\"]", 30, 10, inner);

        AddSource("Records", Numbered(records));
        AddSource("Rows", Numbered(rows));
        AddSource("Cols", Numbered(columns));
    }
};

// Thirty rows of nine columns: each record takes two pages down and three
// across. Every cell prints once, each record follows the first columns of
// the one before on their page (its own further columns then go on the
// pages beside it), and no object of a built page covers another, in the
// prepared pages and in the PDF file they print to.
TEST_F(SubReportCrossTab, TheNextRecordStartsBelowTheRowsOfTheOneBefore) {
    ASSERT_TRUE(PopplerInstalled());
    LayOut(3, 30, 9);
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    const auto pages = PlacedObjects(report);
    ExpectNoOverlap(pages, "prepared");
    // Where each text printed: page and top.
    std::map<AnsiString, int> printed;
    std::map<AnsiString, std::pair<std::size_t, Integer>> at;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const Placed& object : pages[p]) {
            ++printed[object.text];
            at[object.text] = {p, object.top};
        }
    for (int record = 2; record <= 3; ++record) {
        const auto& last = at[IntToStr(record - 1) + " r30 c1"];
        const auto& caption = at["record " + IntToStr(record)];
        EXPECT_EQ(caption.first, last.first) << "record " << record << " follows on the page of the rows before";
        EXPECT_GT(caption.second, last.second) << record;
    }
    for (int record = 1; record <= 3; ++record) {
        EXPECT_EQ(printed["record " + IntToStr(record)], 1) << record;
        for (int row = 1; row <= 30; ++row)
            for (int column = 1; column <= 9; ++column) {
                const AnsiString cell = IntToStr(record) + " r" + IntToStr(row) + " c" + IntToStr(column);
                EXPECT_EQ(printed[cell], 1) << cell;
            }
    }

    const TempDir dir;
    report->GetPrinter()->FileName = dir.file("records.pdf");
    report->PrintPreparedPages("", 1, 0, true);
    const auto words = PdfWords(dir.file("records.pdf"));
    ASSERT_EQ(words.size(), pages.size());
    ExpectNoOverlap(words, "printed");
}

}  // namespace
