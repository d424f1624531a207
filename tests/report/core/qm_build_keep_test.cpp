// Groups kept together while page events begin pages or show bands: every
// row reaches the prepared pages once, in order, between its group's header
// and footer, and the saved file reopens with the same pages.
#include <gtest/gtest.h>

#include "build_fixtures.h"

namespace {

AnsiString PageScript(const AnsiString& handler) {
    return "unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nvar Calls: Integer;\r\n\r\n"
           "procedure Began(PageNo: Integer);\r\nbegin\r\nCalls := Calls + 1;\r\n" + handler +
           "\r\nend;\r\n\r\nprocedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n";
}

struct KeptGroups : BuildFixture {
    KeptGroups(int rows, int perGroup, double title, bool footer, bool pageFooter = true) {
        AddBand<TQmBandReportTitle>(0, title, "Title");
        AddText(0, "title", 0, title);
        // The other bands lie below the title on the template.
        const double below = title + 10;
        auto* header = AddBand<TQmBandGroupHeader>(below, 10, "Group");
        header->SetPrintCondition("[Rows.\"G\"]");
        header->SetKeepFlag(QmKeepFlag::KeepTogether, true);
        AddText(below, "H[Rows.\"G\"]", 0, 10);
        AddBand<TQmBandMasterData>(below + 12, 10, "Data")->SetDataSetName("Rows");
        AddText(below + 12, "R[Rows.\"N\"] [Rows.\"X\"]", 0, 10);
        if (pageFooter) {
            AddBand<TQmBandPageFooter>(below + 24, 5, "Footer");
            AddText(below + 24, "foot [Rows.\"X\"]");
        }
        AddBand<TQmBandChild>(below + 31, 5, "Child");
        AddText(below + 31, "child");
        if (footer) {
            AddBand<TQmBandGroupFooter>(below + 38, 5, "GroupEnd");
            AddText(below + 38, "F[Rows.\"G\"]");
        }
        std::vector<std::map<AnsiString, Variant>> data;
        // Each row carries text that packs badly, as IMEIs and notes do.
        unsigned seed = 1;
        for (int i = 1; i <= rows; ++i) {
            AnsiString noise;
            for (int c = 0; c < 80; ++c) noise += char('!' + (seed = seed * 1103515245u + 12345u) / 65536u % 90u);
            data.push_back({{"N", i}, {"G", (i - 1) / perGroup + 1}, {"X", noise}});
        }
        AddSource("Rows", std::move(data));
        report->OnBeginPage = [this](Integer) {
            if (++begun > 300) report->SetTerminated(true);
        };
    }
    int begun = 0;
    // Group headers, rows and group footers in the order they were printed
    // across the pages.
    std::vector<AnsiString> Printed() const {
        std::vector<AnsiString> seen;
        for (int i = 0; i < PageCount(); ++i) try {
            for (const AnsiString& line : Lines(i))
                if (line.starts_with("R") || line.starts_with("H") || line.starts_with("F"))
                    seen.push_back(line.substr(0, line.find(' ')));
        } catch (const std::exception& e) {
            seen.push_back("page " + IntToStr(i + 1) + " unreadable: " + e.what());
        }
        return seen;
    }
};

// The pages' own text (the footer's) packs badly, so a finished page's
// packed bytes can pass the place a kept group began on it.
TEST(KeptGroups, EveryRowOnceInOrderWhenAPageEventBeginsAPage) {
    enum class Packing { Raw, AtOnce, InWorkers };
    const int rows = 90;
    for (const Packing packing : {Packing::Raw, Packing::AtOnce, Packing::InWorkers})
        for (const bool footer : {true, false})
            for (const char* call : {"NewPage", "ShowBand('Child')"})
                for (int every = 2; every <= 4; ++every)
                    for (int perGroup : {2, 5, 12, 30})
                        for (double title : {5.0, 120.0, 250.0}) {
                            const AnsiString handler = "if Calls mod " + IntToStr(every) + " = 0 then " + call + ";";
                            SCOPED_TRACE(AnsiString(packing == Packing::Raw ? "raw " : "packed ") + handler +
                                         " groups of " + IntToStr(perGroup) + ", title " + FloatToStr(title) +
                                         (footer ? ", group footer" : ""));
                            KeptGroups t(rows, perGroup, title, footer);
                            if (packing == Packing::Raw) t.report->SetCompressLevel(qmzcNone);
                            t.report->SetCompressThread(packing == Packing::InWorkers);
                            t.report->Script()->SetText(PageScript(handler));
                            t.page->GetEventBindings()->SetVariable("OnBeginPage", "Began");
                            ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
                            std::vector<AnsiString> expected;
                            for (int i = 1; i <= rows; ++i) {
                                const AnsiString group = IntToStr((i - 1) / perGroup + 1);
                                if ((i - 1) % perGroup == 0) expected.push_back("H" + group);
                                expected.push_back("R" + IntToStr(i));
                                if (footer && (i % perGroup == 0 || i == rows)) expected.push_back("F" + group);
                            }
                            EXPECT_EQ(t.Printed(), expected);
                            t.ExpectReopensWhole();
                        }
}

// A group that fits on a page is printed whole on one page, and a page
// takes every whole group that fits on it: the groups fill the pages as a
// clerk stacking them by hand would, with or without a group footer.
TEST(KeptGroups, EachGroupThatFitsIsPrintedWholeOnOnePage) {
    // The room of an A4 page between the default margins, in millimetres.
    const int room = 267;
    for (const bool footer : {false, true})
        for (int perGroup : {1, 2, 3, 7, 12}) {
            SCOPED_TRACE("groups of " + std::to_string(perGroup) + (footer ? ", group footer" : ""));
            const int rows = 60;
            KeptGroups t(rows, perGroup, 5, footer, false);
            ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
            // Where each group should go: on the page begun for it when it
            // no longer fits below the groups before it.
            std::vector<std::vector<int>> model(1);
            int used = 5;
            const int height = 10 + perGroup * 10 + (footer ? 5 : 0);
            for (int group = 1; group <= (rows + perGroup - 1) / perGroup; ++group) {
                const int h = std::min(height, 10 + (rows - (group - 1) * perGroup) * 10 + (footer ? 5 : 0));
                if (used + h > room) {
                    model.emplace_back();
                    used = 0;
                }
                model.back().push_back(group);
                used += h;
            }
            // The group of every header, row and footer on each page.
            std::vector<std::vector<int>> built;
            for (int i = 0; i < t.PageCount(); ++i) {
                std::vector<int>& groups = built.emplace_back();
                for (const AnsiString& line : t.Lines(i)) {
                    if (line == "title") continue;
                    const int n = StrToInt(line.substr(1, line.find(' ') - 1));
                    const int group = line.starts_with("R") ? (n - 1) / perGroup + 1 : n;
                    if (groups.empty() || groups.back() != group) groups.push_back(group);
                }
            }
            EXPECT_EQ(built, model);
            std::vector<AnsiString> expected;
            for (int i = 1; i <= rows; ++i) {
                const AnsiString group = IntToStr((i - 1) / perGroup + 1);
                if ((i - 1) % perGroup == 0) expected.push_back("H" + group);
                expected.push_back("R" + IntToStr(i));
                if (footer && (i % perGroup == 0 || i == rows)) expected.push_back("F" + group);
            }
            EXPECT_EQ(t.Printed(), expected);
        }
}

// A kept group taller than a page moves once to a page of its own and then
// runs on over the pages; a header that reprints on a new page heads each
// of them once, never again in the middle of the rows.
TEST(KeptGroups, AGroupTallerThanAPageRunsOnWithItsHeaderOncePerPage) {
    const int rows = 60;
    KeptGroups t(rows, 30, 5, true);
    t.Object<TQmBand>("Group")->SetFlag(QmBandFlag::ReprintOnNewPage, true);
    ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
    auto run = [](const char* header, int first, int last, const char* footer) {
        std::vector<AnsiString> lines = {header};
        for (int i = first; i <= last; ++i) lines.push_back("R" + IntToStr(i));
        if (footer) lines.push_back(footer);
        return lines;
    };
    const std::vector<std::vector<AnsiString>> expected = {
        run("H1", 1, 24, nullptr), run("H1", 25, 30, "F1"), run("H2", 31, 55, nullptr), run("H2", 56, 60, "F2")};
    std::vector<std::vector<AnsiString>> built;
    for (int i = 0; i < t.PageCount(); ++i) {
        std::vector<AnsiString>& page = built.emplace_back();
        for (const AnsiString& line : t.Lines(i))
            if (line.starts_with("R") || line.starts_with("H") || line.starts_with("F"))
                page.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(built, expected);
}

}  // namespace
