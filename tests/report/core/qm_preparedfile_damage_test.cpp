// A compressed prepared-report file damaged at random, from a seeded
// sequence: bits flipped, four bytes overwritten with extreme counts, the
// file cut short; either in its packed bytes or in the objects it packs.
// Each file opens and its pages draw and save again, or it is refused in
// the clerk's words; nothing runs away or ends the program.
#include <gtest/gtest.h>

#include <random>

#include "build_fixtures.h"
#include "platform/ui/graphics.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_shapeview.h"
#include "view_fixtures.h"

namespace {

std::string Saved(TQmReport* report) {
    TMemoryStream file;
    report->EndPages()->SaveToStream(&file);
    return std::string(static_cast<const char*>(file.Memory()), static_cast<std::size_t>(file.Size()));
}

// The file's pages packed as a report that keeps them so saves them; empty
// when the file does not open.
std::string Packed(const std::string& bytes) {
    BuildFixture t;
    t.report->SetCompressLevel(qmzcDefault);
    TStringStream in(bytes);
    try {
        t.report->EndPages()->LoadFromStream(&in);
        return Saved(t.report);
    } catch (const Exception&) {
        return {};
    }
}

// A built report of texts, frames, a shape and a picture over three pages,
// with a script, an outline and a background picture, saved compressed or
// raw.
std::string SavedReport(bool compressed) {
    BuildFixture t;
    t.report->SetCompressLevel(compressed ? qmzcDefault : qmzcNone);
    t.AddBand<TQmBandReportTitle>(0, 12, "Title");
    t.AddText(0, "维修记录 [Shown]")->SetAllFramesVisible(true);
    auto* shape = TQmShapeView::Create();
    shape->SetParentPage(t.page);
    shape->Left = Mm(60);
    shape->Width = Mm(20);
    shape->Height = Mm(10);
    const std::unique_ptr<TBitmap> logo = WhiteBitmap(24, 16);
    auto* picture = TQmPictureView::Create();
    picture->SetParentPage(t.page);
    picture->Left = Mm(90);
    picture->Width = Mm(24);
    picture->Height = Mm(10);
    picture->Picture()->SetGraphic(logo.get());
    t.AddSource("Rows", Numbered(120));
    t.AddBand<TQmBandMasterData>(20, 6, "Data")->SetDataSetName("Rows");
    t.AddText(20, "屏幕更换 [Rows.\"N\"]", 0, 6)->SetAllFramesVisible(true);
    t.AddText(20, "[Rows.\"G\"]", 50, 6);
    t.report->Variables()->SetVariable("Shown", "'取机凭证'");
    t.page->SetOutlineText("'第 ' + IntToStr(1) + ' 页'");
    t.report->Script()->SetText(
        "unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nvar Count: Integer;\r\n\r\n"
        "procedure Main;\r\nbegin\r\n  Count := 0;\r\nend;\r\n\r\nend.\r\n");
    EXPECT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
    EXPECT_GE(t.PageCount(), 3);
    const std::unique_ptr<TPicture> background(TPicture::Create());
    background->SetGraphic(logo.get());
    t.report->EndPages()->AddBkPicture(0, 0, 24, 16, background.get());
    return Saved(t.report);
}

enum class Opened { whole, pageRefused, fileRefused };

// Opens the bytes in a report that keeps its pages compressed (or raw),
// draws every page and saves them again.
Opened OpenDrawAndSave(const std::string& bytes, bool keepsCompressed) {
    BuildFixture t;
    t.report->SetCompressLevel(keepsCompressed ? qmzcDefault : qmzcNone);
    TStringStream in(bytes);
    try {
        t.report->EndPages()->LoadFromStream(&in);
    } catch (const Exception& e) {
        // A damaged script is told as the script's error at its line.
        EXPECT_TRUE(e.Message().starts_with("报表文件") || e.Message().starts_with("Error in unit 'Report' on line"))
            << e.Message();
        return Opened::fileRefused;
    }
    Opened opened = Opened::whole;
    TBitmap canvas;
    canvas.SetSize(200, 280);
    for (int i = 0; i < t.PageCount(); ++i) {
        TQmEndPage* page = t.report->EndPages()->GetPage(i);
        try {
            page->Draw(t.report, canvas.Canvas(), TRect{0, 0, 200, 280});
        } catch (const Exception&) {
            opened = Opened::pageRefused;
        }
        page->FreeObjects();
    }
    t.report->EndPages()->ReadFromFile = true;
    try {
        Saved(t.report);
    } catch (const Exception&) {
        opened = Opened::pageRefused;
    }
    return opened;
}

TEST(DamagedPreparedFile, EveryDamagedCompressedFileOpensOrIsRefused) {
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects damaged, then packed" : "packed bytes damaged");
        const std::string good = SavedReport(!objects);
        ASSERT_EQ(OpenDrawAndSave(Packed(good), true), Opened::whole);
        std::mt19937 random(20261216);
        // Half the damage falls in the file's head (pictures, texts,
        // script, outline), half anywhere past the signature.
        const std::size_t head = std::min(good.find("Page 1") == std::string::npos ? 400 : good.find("Page 1") + 200,
                                          good.size() - 1);
        const auto at = [&] {
            return std::uniform_int_distribution<std::size_t>(40, random() % 2 ? head : good.size() - 1)(random);
        };
        const auto flip = [&](std::string& bytes) { bytes[at()] ^= static_cast<char>(1 << (random() % 8)); };
        int counted[3] = {};
        for (int round = 0; round < 300; ++round) {
            std::string damaged = good;
            switch (round % 4) {
            case 0: flip(damaged); break;
            case 1:
                for (int flips = 0; flips < 4; ++flips) flip(damaged);
                break;
            case 2: {
                const char extremes[][4] = {{'\xff', '\xff', '\xff', '\x7f'}, {0, 0, 0, '\x80'},
                                            {'\xff', '\xff', '\xff', '\xff'}, {0, 0, 1, 0}, {'\x10', '\x27', 0, 0}};
                const char* extreme = extremes[random() % 5];
                const std::size_t from = at();
                for (std::size_t k = 0; k < 4 && from + k < damaged.size(); ++k) damaged[from + k] = extreme[k];
                break;
            }
            default: damaged.resize(at()); break;
            }
            damaged = objects ? Packed(damaged) : damaged;
            if (damaged.empty()) continue;
            for (const bool keepsCompressed : {true, false}) {
                SCOPED_TRACE("round " + std::to_string(round) + (keepsCompressed ? ", kept packed" : ", inflated"));
                ++counted[static_cast<int>(OpenDrawAndSave(damaged, keepsCompressed))];
            }
        }
        EXPECT_GT(counted[static_cast<int>(Opened::whole)], 0);
        EXPECT_GT(counted[static_cast<int>(Opened::fileRefused)] + counted[static_cast<int>(Opened::pageRefused)], 0);
    }
}

}  // namespace
